// A hook on window creation, as the MFC subset needs to attach its window objects before a
// window's first message (Windows' WH_CBT hook with HCBT_CREATEWND plays this part).
#pragma once

#include "platform/win32/kernel/types.h"

namespace qvwin {

// Called on the creating thread with each new window, after it has its handle and before
// WM_NCCREATE. One hook per thread; null removes it.
using CreationHook = void (*)(HWND window);
void SetCreationHook(CreationHook hook);

namespace detail {
void RunCreationHook(HWND window);
}  // namespace detail

}  // namespace qvwin
