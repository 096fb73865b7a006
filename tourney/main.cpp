// Tourney.exe: the match-hall program.
#include "tourney/app/circus_entry.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/display/window_display.h"

// Runs WinMain with this module's handle, the process command line and the default show state.
int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWDEFAULT); }
