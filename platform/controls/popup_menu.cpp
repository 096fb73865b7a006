// The popup menu TrackPopupMenu shows on a display: a window of class "#32768" with its own
// modal loop.
#include <algorithm>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/win32/user/dialogs/menu.h"
#include "platform/win32/user/dialogs/menu_state.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {

namespace {

// Row heights and the text inset are shared by layout in PresentMenu, hit testing in ItemAt and
// drawing in Paint, so a change here moves all three together.
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kTextMargin = 20;
constexpr char16_t kClass[] = u"#32768";

// Lives on PresentMenu's stack and reaches MenuProc through GWLP_USERDATA only while the modal
// loop runs; tops runs parallel to items, hot -1 means no row is lit, done ends the loop and
// chosen stays 0 unless an item is picked.
struct Menu {
  std::vector<detail::MenuItemRecord> items;
  std::vector<int> tops;  // each item's top
  int hot = -1;
  bool done = false;
  UINT chosen = 0;
};

// Separators, grayed and disabled items can't be chosen, and Step skips them.
bool Pickable(const detail::MenuItemRecord& item) {
  return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// Scans tops linearly; a point left or right of the window, in the 2-pixel top or bottom border,
// or past the last row gives -1. A separator's index can come back, so callers check Pickable.
int ItemAt(const Menu& menu, int x, int y, int width) {
  if (x < 0 || x >= width) return -1;
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const int height = (menu.items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    if (y >= menu.tops[i] && y < menu.tops[i] + height) return static_cast<int>(i);
  }
  return -1;
}

// Only marks the state; PresentMenu's loop ends after the current message returns.
void Close(Menu& menu, UINT chosen) {
  menu.chosen = chosen;
  menu.done = true;
}

void Step(HWND window, Menu& menu, int direction) {
  const int count = static_cast<int>(menu.items.size());
  for (int n = 1; n <= count; ++n) {
    // With nothing lit, the start is -1 going down or count going up, so the first step lands on
    // the first or last row; adding count*2 keeps the operand of % non-negative. Example: count 3,
    // hot 0, direction -1, n 1 gives (0-1+6)%3 = 2. If no row is pickable, hot stays as it was.
    const int at = ((menu.hot < 0 ? (direction > 0 ? -1 : count) : menu.hot) + direction * n + count * 2) % count;
    if (Pickable(menu.items[static_cast<size_t>(at)])) {
      menu.hot = at;
      InvalidateRect(window, nullptr, FALSE);
      return;
    }
  }
}

// Fills the whole client because WM_ERASEBKGND does nothing; a separator is a 1-pixel line at the
// middle of its 8-pixel row, and the frame is drawn last over the row edges.
void Paint(HWND window, Menu& menu) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(window, &client);
  Fill(dc, client, GetSysColor(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const auto& item = menu.items[i];
    if (item.flags & MF_SEPARATOR) {
      const int y = menu.tops[i] + kSeparatorHeight / 2;
      Fill(dc, RECT{3, y, client.right - 3, y + 1}, RGB(160, 160, 160));
      continue;
    }
    RECT row{2, menu.tops[i], client.right - 2, menu.tops[i] + kItemHeight};
    const bool hot = static_cast<int>(i) == menu.hot && Pickable(item);
    if (hot) Fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, !Pickable(item) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    row.left += kTextMargin;
    DrawText16(dc, item.text, row, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  Frame(dc, client, RGB(128, 128, 128));
  EndPaint(window, &paint);
}

LRESULT CALLBACK MenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // State is null for messages sent during CreateWindowExW and after PresentMenu clears it; those
  // go to the default procedure.
  auto* menu = reinterpret_cast<Menu*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!menu) return DefWindowProcW(window, message, wParam, lParam);
  RECT client{};
  GetClientRect(window, &client);
  // The SHORT casts keep captured points left of or above the window negative, which the hit tests
  // rely on.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT:
      Paint(window, *menu);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE: {
      const int at = ItemAt(*menu, x, y, client.right);
      if (at != menu->hot) {
        menu->hot = at;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // A press outside the menu leaves it, as on Windows.
      if (ItemAt(*menu, x, y, client.right) < 0 && (x < 0 || y < 0 || x >= client.right || y >= client.bottom)) {
        Close(*menu, 0);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const int at = ItemAt(*menu, x, y, client.right);
      // A release over a separator, a disabled row or the border leaves the menu open.
      if (at >= 0 && Pickable(menu->items[static_cast<size_t>(at)])) Close(*menu, menu->items[static_cast<size_t>(at)].id);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) Close(*menu, 0);
      else if (wParam == VK_UP) Step(window, *menu, -1);
      else if (wParam == VK_DOWN) Step(window, *menu, 1);
      else if (wParam == VK_RETURN && menu->hot >= 0) Close(*menu, menu->items[static_cast<size_t>(menu->hot)].id);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the user went elsewhere. (The keyboard focus is no
      // sign: on a desktop where it follows the pointer it leaves as soon as the pointer does.)
      if (!menu->done) Close(*menu, 0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Rows start at y 2 to leave a border. Example: item, separator, item gives tops 2, 22, 30 and
// height 2+20+8+20+2 = 52. Width is at least 80, or the widest text plus kTextMargin on both
// sides. Returns 0 when nothing is picked or the window can't be made.
UINT PresentMenu(const std::vector<detail::MenuItemRecord>& items, POINT at, HWND) {
  if (items.empty()) return 0;
  Menu menu;
  menu.items = items;
  HDC measure = CreateCompatibleDC(nullptr);
  int width = 80, height = 2;
  for (const auto& item : items) {
    menu.tops.push_back(height);
    height += (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    width = std::max(width, TextWidth(measure, item.text) + 2 * kTextMargin);
  }
  DeleteDC(measure);
  height += 2;
  HWND window = CreateWindowExW(0, kClass, kClass, WS_POPUP, at.x, at.y, width, height, nullptr, nullptr, nullptr,
                                nullptr);
  if (!window) return 0;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&menu));
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetCapture(window);
  MSG msg{};
  bool quit = false;
  // Dispatches every message of the thread, not only the menu's, until Close; GetMessageW
  // returning 0 (WM_QUIT) or -1 also ends it.
  while (!menu.done) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  menu.done = true;
  if (GetCapture() == window) ReleaseCapture();
  // Cleared before DestroyWindow so messages sent during destruction can't reach the Menu on this
  // stack frame.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  // The program's own loop sees the quit the menu's loop took.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
  return menu.chosen;
}

// Runs during static initialisation: it registers the window class and hands PresentMenu to the
// menu layer.
const bool kPresenter = [] {
  WNDCLASSW windowClass{};
  windowClass.style = CS_GLOBALCLASS | CS_SAVEBITS;
  windowClass.lpfnWndProc = MenuProc;
  windowClass.lpszClassName = kClass;
  RegisterClassW(&windowClass);
  detail::SetMenuPresenter(PresentMenu);
  return true;
}();

}  // namespace

}  // namespace qvwin::controls
