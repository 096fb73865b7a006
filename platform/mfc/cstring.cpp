// CString's formatting.
#include <cstdio>

#include "platform/mfc/afx_types.h"

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // This first call only measures the output. It consumes args, so the copy `again` feeds the
  // second, writing call; a negative length leaves the string empty.
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    text_.clear();
    return;
  }
  std::string out(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, again);
  va_end(again);
  out.resize(static_cast<size_t>(length));
  text_ = std::move(out);
}
