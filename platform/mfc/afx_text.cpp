// Text conversions of the MFC subset.
#include "platform/mfc/afx_text.h"

#include "platform/win32/user/window_state.h"

namespace qvwin::mfc {

std::u16string WideOf(const char* ansi) { return ansi ? detail::AnsiToUtf16(ansi) : std::u16string(); }

CString AnsiOf(const std::u16string& wide) { return CString(detail::Utf16ToAnsi(wide)); }

}  // namespace qvwin::mfc
