// The records behind window classes and windows, shared by window_class.cpp, window.cpp and
// window_data.cpp. Everything here is guarded by WindowState::mutex; window procedures are never
// called while it is held.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/kernel/types.h"
#include "platform/win32/user/window.h"

namespace qvwin::detail {

struct WindowClassRecord {
  ATOM atom = 0;
  std::u16string name;
  std::u16string foldedName;
  HINSTANCE instance = nullptr;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  bool unicode = false;  // registered with a W function: creation data comes as CREATESTRUCTW
  int classExtra = 0;
  int windowExtra = 0;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  int windows = 0;
};

struct WindowRecord {
  HWND handle = nullptr;
  DWORD threadId = 0;
  std::shared_ptr<WindowClassRecord> windowClass;
  WNDPROC procedure = nullptr;
  HWND parent = nullptr;  // child windows
  HWND owner = nullptr;   // owned top-level windows
  bool messageOnly = false;
  std::vector<HWND> children;  // top of the z-order first
  DWORD style = 0;
  DWORD exStyle = 0;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;  // the control id of a child window
  LONG_PTR userData = 0;
  std::vector<uint8_t> extra;
  std::u16string title;
  RECT rect{};
  // Given with WM_SETICON: they stand before the class's icon on the desktop.
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  void* backendWindow = nullptr;
  bool destroying = false;
};

struct WindowState {
  std::mutex mutex;
  std::vector<std::shared_ptr<WindowClassRecord>> classes;
  ATOM nextAtom = 0xC000;
  struct Slot {
    std::shared_ptr<WindowRecord> window;
    uint32_t generation = 0;
  };
  std::vector<Slot> slots;
  std::deque<uint32_t> freeSlots;
  std::vector<HWND> topLevel;     // top of the z-order first
  std::vector<HWND> messageOnly;  // children of HWND_MESSAGE
};

// Built on first use and never destroyed: windows are made and destroyed during static
// initialisation and destruction of other modules.
WindowState& GetWindowState();

// Under the mutex: the live record of a handle of this process, or null.
WindowRecord* FindWindowLocked(WindowState& state, HWND window);

// Under the mutex: the class a name (or an atom, when `atom` is not 0) names for an instance;
// CS_GLOBALCLASS classes match any instance.
std::shared_ptr<WindowClassRecord> FindClassLocked(WindowState& state, const std::u16string& foldedName,
                                                   ATOM atom, HINSTANCE instance);

// Class and window names: an atom (a "pointer" below 0x10000) or text in the ANSI code page.
bool IsAtomName(const void* name);
std::u16string AnsiToUtf16(const char* text);
std::u16string AnsiToUtf16(const char* text, size_t length);
std::string Utf16ToAnsi(const std::u16string& text);
std::u16string FoldCase(std::u16string text);

// Stores a window's text without WM_SETTEXT (DefWindowProc's WM_SETTEXT).
BOOL StoreWindowTitle(HWND window, const std::u16string& title);

// The executable's instance, for a null instance argument.
HINSTANCE DefaultInstance(HINSTANCE instance);

}  // namespace qvwin::detail
