// The window procedures of the standard controls, registered together. Internal to the
// platform layer.
#pragma once

#include "platform/win32/user/window.h"

namespace qvwin::controls {

WNDPROC ButtonProcedure();
WNDPROC StaticProcedure();
WNDPROC EditProcedure();
WNDPROC ComboBoxProcedure();
WNDPROC ComboListProcedure();
WNDPROC ListBoxProcedure();
WNDPROC DialogProcedure();
WNDPROC ProgressProcedure();

}  // namespace qvwin::controls
