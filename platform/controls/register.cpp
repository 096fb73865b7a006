// Registers the standard control classes and the dialog class when the layer loads, so any
// module can make them by name, as on Windows.
#include "platform/controls/control_classes.h"
#include "platform/controls/dialog.h"
#include "platform/gdi/wingdi.h"

namespace {

void Register(const char16_t* name, WNDPROC procedure, int extra) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = extra;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

const bool kRegistered = [] {
  Register(u"Button", qvwin::controls::ButtonProcedure(), 0);
  Register(u"Static", qvwin::controls::StaticProcedure(), 0);
  Register(u"Edit", qvwin::controls::EditProcedure(), 0);
  Register(u"ComboBox", qvwin::controls::ComboBoxProcedure(), 0);
  Register(u"ComboLBox", qvwin::controls::ComboListProcedure(), 0);
  Register(u"ListBox", qvwin::controls::ListBoxProcedure(), 0);
  Register(u"msctls_progress32", qvwin::controls::ProgressProcedure(), 0);
  Register(u"#32770", qvwin::controls::DialogProcedure(), DWLP_USER + static_cast<int>(sizeof(LONG_PTR)));
  return true;
}();

}  // namespace
