// In-process message-box handler for tests: while one is installed, MessageBoxA and MessageBoxW
// call it instead of showing or logging anything, on the calling thread, and return what it
// returns. Text and caption are the GBK bytes as given (MessageBoxW's converted to GBK; a null
// caption arrives as the default caption "错误", a null text as "").
#pragma once

#include <functional>
#include <memory>

#include "platform/win32/kernel/types.h"

namespace qvwin::test {

using MessageBoxHandler = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;

void SetMessageBoxHandler(MessageBoxHandler handler);
void ClearMessageBoxHandler();

}  // namespace qvwin::test

namespace qvwin::detail {

// The installed handler, or null.
std::shared_ptr<const qvwin::test::MessageBoxHandler> CurrentMessageBoxHandler();

}  // namespace qvwin::detail
