// A dialog made from a template text for the control tests, with a dialog procedure that
// records the commands it gets and can answer WM_CTLCOLOR*, WM_DRAWITEM and WM_MEASUREITEM.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/test/input.h"
#include "platform/test/window_capture.h"
#include "platform/windows.h"

namespace qvtest {

struct Command {
  int id;
  int code;
  bool operator==(const Command& o) const { return id == o.id && code == o.code; }
};

// An edit box's selection, as EM_GETSEL gives it.
struct Selection {
  DWORD start;
  DWORD end;
};

inline Selection SelectionOf(HWND edit) {
  Selection s{};
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&s.start), reinterpret_cast<LPARAM>(&s.end));
  return s;
}

class TemplateDialog {
 public:
  explicit TemplateDialog(const std::string& text, bool show = true) {
    Current() = this;
    std::string error;
    EXPECT_TRUE(qvwin::ParseDialogTemplate(text.data(), text.size(), &template_, &error)) << error;
    window_ = qvwin::CreateDialogFromTemplate(nullptr, template_, nullptr, &TemplateDialog::Procedure, 0);
    EXPECT_NE(window_, nullptr);
    if (show) ShowWindow(window_, SW_SHOW);
    qvwin::test::PumpMessages();
    commands.clear();
  }
  ~TemplateDialog() {
    if (IsWindow(window_)) DestroyWindow(window_);
    qvwin::test::PumpMessages();
    Current() = nullptr;
  }

  HWND hwnd() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  // The control's rectangle in the dialog's client coordinates.
  RECT Place(int id) const {
    RECT r{};
    GetWindowRect(Item(id), &r);
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    OffsetRect(&r, -origin.x, -origin.y);
    return r;
  }
  // A left click at the centre of a control, as the display reports it to the dialog.
  void Click(int id) {
    const RECT r = Place(id);
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickAt(int x, int y) {
    qvwin::test::InjectMouse(window_, WM_MOUSEMOVE, x, y);
    qvwin::test::InjectMouse(window_, WM_LBUTTONDOWN, x, y);
    qvwin::test::InjectMouse(window_, WM_LBUTTONUP, x, y);
    qvwin::test::PumpMessages();
  }
  void Key(int vk) {
    qvwin::test::InjectKey(window_, vk, true);
    qvwin::test::InjectKey(window_, vk, false);
    Pump();
  }
  // The queue as the modal loop runs it: the dialog keys first.
  void Pump() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (!IsDialogMessageW(window_, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  std::u16string Text(int id) const {
    char16_t buffer[512] = {};
    GetWindowTextW(Item(id), buffer, 512);
    return buffer;
  }

  std::vector<Command> commands;
  std::function<INT_PTR(UINT, WPARAM, LPARAM)> handler;  // nonzero: handled

 private:
  static TemplateDialog*& Current() {
    static TemplateDialog* current = nullptr;
    return current;
  }
  static INT_PTR CALLBACK Procedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    TemplateDialog* self = Current();
    if (!self) return FALSE;
    if (message == WM_COMMAND) {
      self->commands.push_back({LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))});
    }
    if (self->handler) return self->handler(message, wParam, lParam);
    return message == WM_INITDIALOG;
  }

  DialogTemplate template_;
  HWND window_ = nullptr;
};

}  // namespace qvtest
