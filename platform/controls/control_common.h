// What the standard controls share: their state by window, notifications to the parent, the
// colours the parent gives, their font and text. Internal to the platform layer.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/wingdi.h"
#include "platform/win32/user/display/paint.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window_state.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {

// Each control keeps its state in a table by window, made on WM_NCCREATE and dropped on
// WM_NCDESTROY.
template <typename State>
class StateTable {
 public:
  State* Find(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = states_.find(window);
    return it == states_.end() ? nullptr : it->second.get();
  }
  State* Make(HWND window) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& slot = states_[window];
    slot = std::make_unique<State>();
    return slot.get();
  }
  void Drop(HWND window) {
    std::unique_ptr<State> gone;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = states_.find(window);
    if (it == states_.end()) return;
    gone = std::move(it->second);
    states_.erase(it);
  }

 private:
  std::mutex mutex_;
  std::map<HWND, std::unique_ptr<State>> states_;
};

// WM_COMMAND with the control's id and `code` to its parent.
void NotifyParent(HWND control, int code);
// Asks the parent for the control's colours (WM_CTLCOLOR*), with the DC set up for them; the
// brush to fill with (the dialog face brush when the parent gives none).
HBRUSH ControlBrush(HWND control, UINT message, HDC dc);
// The window's text and its style.
std::u16string TextOf(HWND window);
DWORD StyleOf(HWND window);
// Whether the control and its ancestors are enabled.
bool Enabled(HWND window);
// The width of `text` in the DC's font.
int TextWidth(HDC dc, const std::u16string& text);
// DrawText on UTF-16 text.
void DrawText16(HDC dc, const std::u16string& text, RECT rect, UINT format);
// The parent's order of two owner-drawn rows without strings (WM_COMPAREITEM): the row at
// `index` holding `existing` against a new one holding `added`.
int CompareOwnerItems(HWND control, UINT ctlType, UINT index, ULONG_PTR existing, ULONG_PTR added);
// Where a new row goes in a sorted list: before the first row that sorts after it, by text, or
// by the parent's order for rows without strings. Rows have `text` and `data`.
template <typename Row>
int SortedPlace(HWND control, UINT ctlType, bool byText, const std::vector<Row>& rows, const Row& row) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const int order = byText ? rows[i].text.compare(row.text)
                             : CompareOwnerItems(control, ctlType, static_cast<UINT>(i), rows[i].data, row.data);
    if (order > 0) return static_cast<int>(i);
  }
  return static_cast<int>(rows.size());
}
// A frame one pixel wide.
void Frame(HDC dc, const RECT& rect, COLORREF colour);
void Fill(HDC dc, const RECT& rect, COLORREF colour);

}  // namespace qvwin::controls
