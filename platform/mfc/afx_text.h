// Text between MFC's narrow strings (ANSI code page) and the controls' UTF-16.
#pragma once

#include <string>

#include "platform/mfc/afx_types.h"

namespace qvwin::mfc {

std::u16string WideOf(const char* ansi);
CString AnsiOf(const std::u16string& wide);

}  // namespace qvwin::mfc
