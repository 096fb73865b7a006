// What Engine does when a process loads and unloads it: Windows Sockets is started once for
// every program that links Engine, so no socket starts it on its own, and the window class of
// the channel to Login is registered before any program code runs.
#include "engine/net/piping_socket.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/winsock/winsock.h"

namespace {

struct LibraryEntry {
  LibraryEntry() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) MessageBoxA(nullptr, "初始化网络失败", nullptr, MB_OK);
    // Unregistered with the other static objects when the library unloads.
    PipeWindowClass();
  }
  ~LibraryEntry() { WSACleanup(); }
};

// Built when the library loads, before the program's own static objects.
LibraryEntry g_libraryEntry;

}  // namespace
