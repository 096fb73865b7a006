// Parlor.exe: the lobby program.
#include "parlor/app/lobby_cursors.h"
#include "parlor/app/lobby_entry.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/display/window_display.h"

int main() {
  // The program's own resources: its cursors.
  RegisterLobbyCursors();
  return WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWDEFAULT);
}
