// Fuzz targets run headless and unattended: every message box a parser shows is answered at once.
#pragma once

#include "platform/test/msgbox_hook.h"

namespace qvfuzz {

// Call at the start of every input; installs the answering handler once per process.
inline void AnswerMessageBoxesAtOnce() {
  static const bool installed = [] {
    qvwin::test::SetMessageBoxHandler([](HWND, const char*, const char*, UINT) { return 1; });
    return true;
  }();
  (void)installed;
}

}  // namespace qvfuzz
