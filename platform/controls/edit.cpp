// The "Edit" class: one line of text with caret, selection, clipboard and the input method.
#include <algorithm>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/gdi/text_extent.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/codepage.h"
#include "platform/win32/imm.h"
#include "platform/win32/input.h"
#include "platform/win32/window_display.h"
#include "platform/win32/window_tree.h"

namespace qvwin::controls {

namespace {

constexpr int kMargin = 2;

struct Edit {
  HFONT font = nullptr;
  size_t anchor = 0;  // selection: from anchor to caret, either way round
  size_t caret = 0;
  int scroll = 0;     // pixels of text scrolled out on the left
  size_t limit = 30000;
  char16_t password = 0;
  bool focused = false;
  bool dragging = false;
  std::u16string composition;  // the input method's text being composed
};

StateTable<Edit>& Edits() {
  static auto* table = new StateTable<Edit>;
  return *table;
}

size_t SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
size_t SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

// What is shown: the text, or the password character for each character.
std::u16string Shown(HWND window, const Edit& e) {
  std::u16string text = TextOf(window);
  if (e.password) text.assign(text.size(), e.password);
  return text;
}

// A DC with the edit's font for measuring.
struct MeasureDC {
  explicit MeasureDC(const Edit& e) : dc(CreateCompatibleDC(nullptr)) {
    if (e.font) SelectObject(dc, e.font);
  }
  ~MeasureDC() { DeleteDC(dc); }
  HDC dc;
};

int PrefixWidth(HDC dc, const std::u16string& text, size_t count) { return TextWidth(dc, text.substr(0, count)); }

// The text offset left of the first pixel of text, for the alignment styles.
int AlignOffset(HWND window, HDC dc, const std::u16string& shown) {
  RECT client{};
  GetClientRect(window, &client);
  const int room = client.right - 2 * kMargin;
  const int width = TextWidth(dc, shown);
  const DWORD align = StyleOf(window) & 0x3u;
  if (width >= room || align == ES_LEFT) return 0;
  return align == ES_CENTER ? (room - width) / 2 : room - width;
}

// Keeps the caret inside the visible part.
void ScrollToCaret(HWND window, Edit& e) {
  MeasureDC measure(e);
  RECT client{};
  GetClientRect(window, &client);
  const std::u16string shown = Shown(window, e);
  const int room = std::max<int>(client.right - 2 * kMargin - 1, 1);
  const int x = PrefixWidth(measure.dc, shown, e.caret) + PrefixWidth(measure.dc, e.composition, e.composition.size());
  if (x < e.scroll) e.scroll = std::max(0, x - room / 3);
  if (x > e.scroll + room) e.scroll = x - room + room / 3;
  const int total = TextWidth(measure.dc, shown);
  if (total <= room) e.scroll = 0;
}

// The character boundary nearest to client x.
size_t IndexAt(HWND window, const Edit& e, int x) {
  MeasureDC measure(e);
  const std::u16string shown = Shown(window, e);
  const int target = x - kMargin + e.scroll - AlignOffset(window, measure.dc, shown);
  for (size_t i = 0; i < shown.size(); ++i) {
    const int left = PrefixWidth(measure.dc, shown, i);
    const int right = PrefixWidth(measure.dc, shown, i + 1);
    if (target < (left + right) / 2) return i;
  }
  return shown.size();
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void PlaceComposition(HWND window, Edit& e) {
  MeasureDC measure(e);
  const std::u16string shown = Shown(window, e);
  COMPOSITIONFORM form{};
  form.dwStyle = 0x0002;  // CFS_POINT
  form.ptCurrentPos = {kMargin - e.scroll + AlignOffset(window, measure.dc, shown) + PrefixWidth(measure.dc, shown, e.caret), 1};
  HIMC context = ImmGetContext(window);
  ImmSetCompositionWindow(context, &form);
  ImmReleaseContext(window, context);
}

void Changed(HWND window, Edit& e, bool notify) {
  ScrollToCaret(window, e);
  Repaint(window);
  if (notify) NotifyParent(window, EN_CHANGE);
}

void SetSelection(HWND window, Edit& e, size_t anchor, size_t caret) {
  const size_t length = TextOf(window).size();
  e.anchor = std::min(anchor, length);
  e.caret = std::min(caret, length);
  ScrollToCaret(window, e);
  Repaint(window);
}

// Puts `text` in place of the selection, within the limit; false when nothing could go in.
bool Replace(HWND window, Edit& e, std::u16string text, bool notify) {
  std::u16string current = TextOf(window);
  const size_t start = SelStart(e), end = SelEnd(e);
  const size_t room = e.limit > current.size() - (end - start) ? e.limit - (current.size() - (end - start)) : 0;
  bool cut = false;
  if (text.size() > room) {
    text.resize(room);
    cut = true;
  }
  current.replace(start, end - start, text);
  qvwin::detail::StoreWindowTitle(window, current);
  e.anchor = e.caret = start + text.size();
  Changed(window, e, notify);
  if (cut) NotifyParent(window, EN_MAXTEXT);
  return !text.empty() || start != end;
}

std::u16string Selected(HWND window, const Edit& e) { return TextOf(window).substr(SelStart(e), SelEnd(e) - SelStart(e)); }

void Copy(HWND window, const Edit& e) {
  // A password is never handed out.
  if (e.password || SelStart(e) == SelEnd(e)) return;
  const std::u16string text = Selected(window, e);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes) + 1);
  if (!memory) return;
  auto* data = static_cast<char*>(GlobalLock(memory));
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), data, bytes, nullptr, nullptr);
  data[bytes] = '\0';
  GlobalUnlock(memory);
  if (!OpenClipboard(window)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
  CloseClipboard();
}

void Paste(HWND window, Edit& e) {
  if (StyleOf(window) & ES_READONLY) return;
  if (!OpenClipboard(window)) return;
  std::u16string text;
  if (HGLOBAL memory = GetClipboardData(CF_TEXT)) {
    if (const auto* data = static_cast<const char*>(GlobalLock(memory))) {
      const int units = MultiByteToWideChar(CP_ACP, 0, data, -1, nullptr, 0);
      if (units > 1) {
        text.resize(static_cast<size_t>(units));
        MultiByteToWideChar(CP_ACP, 0, data, -1, text.data(), units);
        text.resize(static_cast<size_t>(units - 1));
      }
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  // One line: the text stops at its first line break.
  const size_t stop = text.find_first_of(u"\r\n");
  if (stop != std::u16string::npos) text.resize(stop);
  if (!text.empty()) Replace(window, e, text, true);
}

void Cut(HWND window, Edit& e) {
  if (e.password || (StyleOf(window) & ES_READONLY) || SelStart(e) == SelEnd(e)) return;
  Copy(window, e);
  Replace(window, e, u"", true);
}

void Clear(HWND window, Edit& e) {
  if ((StyleOf(window) & ES_READONLY) || SelStart(e) == SelEnd(e)) return;
  Replace(window, e, u"", true);
}

void KeyDown(HWND window, Edit& e, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const size_t length = TextOf(window).size();
  auto move = [&](size_t to) { SetSelection(window, e, shift ? e.anchor : to, to); };
  switch (key) {
    case VK_LEFT:
      if (!shift && SelStart(e) != SelEnd(e)) move(SelStart(e));
      else move(e.caret > 0 ? e.caret - 1 : 0);
      return;
    case VK_RIGHT:
      if (!shift && SelStart(e) != SelEnd(e)) move(SelEnd(e));
      else move(std::min(e.caret + 1, length));
      return;
    case VK_HOME: move(0); return;
    case VK_END: move(length); return;
    case VK_DELETE:
      if (shift) {
        Cut(window, e);
      } else if (!(StyleOf(window) & ES_READONLY)) {
        if (SelStart(e) == SelEnd(e) && e.caret < length) e.caret = e.caret + 1;
        Replace(window, e, u"", true);
      }
      return;
    case VK_INSERT:
      if (ctrl) Copy(window, e);
      else if (shift) Paste(window, e);
      return;
    default:
      return;
  }
}

void Char(HWND window, Edit& e, char16_t c) {
  const bool readOnly = (StyleOf(window) & ES_READONLY) != 0;
  switch (c) {
    case 1:  // Ctrl+A
      SetSelection(window, e, 0, TextOf(window).size());
      return;
    case 3: Copy(window, e); return;   // Ctrl+C
    case 22: Paste(window, e); return;  // Ctrl+V
    case 24: Cut(window, e); return;   // Ctrl+X
    case 8:
      if (readOnly) return;
      if (SelStart(e) == SelEnd(e) && e.caret > 0) e.anchor = e.caret - 1;
      Replace(window, e, u"", true);
      return;
    default: break;
  }
  if (c < 32 || readOnly) return;
  if ((StyleOf(window) & ES_NUMBER) && (c < u'0' || c > u'9')) return;
  Replace(window, e, std::u16string(1, c), true);
}

void Paint(HWND window, Edit& e) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!dc) return;
  if (e.font) SelectObject(dc, e.font);
  RECT client{};
  GetClientRect(window, &client);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const bool enabled = Enabled(window);
  HBRUSH brush = ControlBrush(window, (enabled && !(StyleOf(window) & ES_READONLY)) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &client, brush);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  if (StyleOf(window) & WS_BORDER) Frame(dc, client, RGB(122, 122, 122));
  const std::u16string shown = Shown(window, e);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int top = std::max<int>(1, (client.bottom - metrics.tmHeight) / 2);
  const int left = kMargin - e.scroll + AlignOffset(window, dc, shown);
  RECT inner{kMargin, 1, client.right - kMargin, client.bottom - 1};
  const int compositionX = left + TextWidth(dc, shown.substr(0, e.caret));
  const int compositionWidth = TextWidth(dc, e.composition);
  auto run = [&](const std::u16string& text, int x, bool selected) {
    if (text.empty()) return;
    RECT at{x, top, x + TextWidth(dc, text), top + metrics.tmHeight};
    RECT visible{};
    if (!IntersectRect(&visible, &at, &inner)) return;
    if (selected) {
      Fill(dc, visible, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    if (selected) SetTextColor(dc, enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
  };
  // The selection shows only while the edit has the focus, as without ES_NOHIDESEL.
  const size_t s = e.focused ? SelStart(e) : 0, t = e.focused ? SelEnd(e) : 0;
  for (size_t i = 0; i < shown.size();) {
    const bool selected = i >= s && i < t;
    size_t j = i;
    while (j < shown.size() && (j >= s && j < t) == selected && j != e.caret) ++j;
    if (j == i) j = i + 1;
    // Text after the caret moves right of the composition.
    const int x = left + TextWidth(dc, shown.substr(0, i)) + (i >= e.caret ? compositionWidth : 0);
    run(shown.substr(i, j - i), x, selected);
    i = j;
  }
  if (!e.composition.empty()) {
    run(e.composition, compositionX, false);
    RECT underline{compositionX, top + metrics.tmHeight, compositionX + compositionWidth, top + metrics.tmHeight + 1};
    IntersectRect(&underline, &underline, &inner);
    Fill(dc, underline, GetSysColor(COLOR_WINDOWTEXT));
  }
  if (e.focused) {
    const int caretX = compositionX + compositionWidth;
    RECT caret{caretX, top, caretX + 1, top + metrics.tmHeight};
    if (caretX >= inner.left && caretX < inner.right) Fill(dc, caret, GetTextColor(dc));
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Edit* made = Edits().Make(window);
    if (StyleOf(window) & ES_PASSWORD) made->password = u'*';
  }
  Edit* state = Edits().Find(window);
  if (!state) return DefWindowProcW(window, message, wParam, lParam);
  Edit& e = *state;
  switch (message) {
    case WM_NCDESTROY:
      Edits().Drop(window);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_PAINT:
      Paint(window, e);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      e.font = reinterpret_cast<HFONT>(wParam);
      ScrollToCaret(window, e);
      if (LOWORD(lParam)) Repaint(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e.font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      e.anchor = e.caret = 0;
      e.scroll = 0;
      Changed(window, e, true);
      return result;
    }
    case WM_SETFOCUS:
      e.focused = true;
      PlaceComposition(window, e);
      Repaint(window);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e.focused = false;
      e.composition.clear();
      Repaint(window);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Repaint(window);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const size_t at = IndexAt(window, e, static_cast<SHORT>(LOWORD(lParam)));
      SetSelection(window, e, (wParam & MK_SHIFT) ? e.anchor : at, at);
      e.dragging = true;
      SetCapture(window);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e.dragging) SetSelection(window, e, e.anchor, IndexAt(window, e, static_cast<SHORT>(LOWORD(lParam))));
      return 0;
    case WM_LBUTTONUP:
      if (e.dragging) {
        e.dragging = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      e.dragging = false;
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, e, wParam);
      return 0;
    case WM_CHAR:
      Char(window, e, static_cast<char16_t>(wParam));
      return 0;
    case WM_IME_STARTCOMPOSITION:
      PlaceComposition(window, e);
      return 0;
    case WM_IME_COMPOSITION: {
      HIMC context = ImmGetContext(window);
      const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
      std::u16string text(bytes > 0 ? static_cast<size_t>(bytes) / 2 : 0, u'\0');
      if (bytes > 0) ImmGetCompositionStringW(context, GCS_COMPSTR, text.data(), static_cast<DWORD>(bytes));
      ImmReleaseContext(window, context);
      e.composition = (lParam & GCS_RESULTSTR) ? std::u16string() : text;
      ScrollToCaret(window, e);
      Repaint(window);
      // The result becomes characters through the default handling.
      return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_IME_ENDCOMPOSITION:
      e.composition.clear();
      Repaint(window);
      return 0;
    case WM_COPY: Copy(window, e); return 0;
    case WM_CUT: Cut(window, e); return 0;
    case WM_PASTE: Paste(window, e); return 0;
    case WM_CLEAR: Clear(window, e); return 0;
    case EM_GETSEL: {
      const DWORD start = static_cast<DWORD>(SelStart(e)), end = static_cast<DWORD>(SelEnd(e));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case EM_SETSEL: {
      const size_t length = TextOf(window).size();
      const LONG from = static_cast<LONG>(wParam), to = static_cast<LONG>(lParam);
      // (0, -1) selects everything; a start of -1 removes the selection.
      if (from < 0) SetSelection(window, e, e.caret, e.caret);
      else SetSelection(window, e, static_cast<size_t>(from), to < 0 ? length : static_cast<size_t>(to));
      return 0;
    }
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      Replace(window, e, text ? std::u16string(text) : std::u16string(), true);
      return 0;
    }
    case EM_SCROLLCARET:
      ScrollToCaret(window, e);
      Repaint(window);
      return TRUE;
    case EM_LIMITTEXT:
      e.limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(e.limit);
    case EM_SETPASSWORDCHAR:
      e.password = static_cast<char16_t>(wParam);
      Repaint(window);
      return 0;
    case EM_GETPASSWORDCHAR:
      return e.password;
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(window);
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      Repaint(window);
      return TRUE;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

WNDPROC EditProcedure() { return EditProc; }

}  // namespace qvwin::controls
