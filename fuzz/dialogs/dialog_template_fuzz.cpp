// Fuzzes the dialog-template reader: any bytes are read; a template it accepts is read again to
// the same fields and made into a hidden dialog with every control, then destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/windows.h"

namespace {

bool SameItems(const DialogTemplate& a, const DialogTemplate& b) {
  if (a.items.size() != b.items.size()) return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    const DialogItemTemplate& x = a.items[i];
    const DialogItemTemplate& y = b.items[i];
    if (x.id != y.id || x.style != y.style || x.x != y.x || x.cy != y.cy || x.title != y.title ||
        x.className != y.className || x.classOrdinal != y.classOrdinal)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  DialogTemplate first, second;
  std::string error;
  if (!qvwin::ParseDialogTemplate(text, size, &first, &error)) {
    if (error.rfind("line ", 0) != 0 && error.rfind("the template", 0) != 0) std::abort();
    return 0;
  }
  if (!qvwin::ParseDialogTemplate(text, size, &second, &error) || !SameItems(first, second)) std::abort();
  // Hidden and never shown, so no display window is made for it.
  first.style &= ~(WS_VISIBLE | WS_CHILD | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  HWND dialog = qvwin::CreateDialogFromTemplate(nullptr, first, nullptr, nullptr, 0);
  if (dialog) DestroyWindow(dialog);
  return 0;
}
