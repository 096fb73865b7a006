// The "Edit" class: one line, or several with ES_MULTILINE, of text with caret, selection,
// clipboard and the input method.
#include <algorithm>
#include <vector>

#include "platform/controls/control_classes.h"
#include "platform/controls/control_common.h"
#include "platform/controls/edit_layout.h"
#include "platform/gdi/text_extent.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/imm.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/window_tree.h"

namespace qvwin::controls {

namespace {

// Runs the edit control. The text lives in the window title, while an Edit record keyed by the
// window holds caret, selection, scroll, limit and the input method's composition; the record is
// made on WM_NCCREATE and dropped on WM_NCDESTROY. Every position is a UTF-16 index into that
// text, and the lines are laid out again from the shown text whenever they are needed, in a memory
// DC holding the edit's font. Every change to the text passes through Replace, which keeps the
// limit, moves the caret and sends EN_CHANGE; Paint draws from the same layout.
constexpr int kMargin = 2;

// SetSelection and Replace keep anchor and caret within the text length. limit caps what
// insertions may reach, password 0 shows the real text, and focused decides whether the selection
// and caret are drawn.
struct Edit {
  HFONT font = nullptr;
  size_t anchor = 0;  // selection: from anchor to caret, either way round
  size_t caret = 0;
  int scroll = 0;     // pixels of text scrolled out on the left
  size_t firstLine = 0;  // a multi-line edit's first visible line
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
  // One password character per UTF-16 unit, so indexes into the shown text match the real text.
  if (e.password) text.assign(text.size(), e.password);
  return text;
}

// A DC with the edit's font for measuring.
struct MeasureDC {
  // A memory DC compatible with the screen, deleted when the object goes out of scope; with no
  // font it measures in the DC's default one.
  explicit MeasureDC(const Edit& e) : dc(CreateCompatibleDC(nullptr)) {
    if (e.font) SelectObject(dc, e.font);
  }
  ~MeasureDC() { DeleteDC(dc); }
  HDC dc;
};

int PrefixWidth(HDC dc, const std::u16string& text, size_t count) { return TextWidth(dc, text.substr(0, count)); }

bool MultiLine(HWND window) { return (StyleOf(window) & ES_MULTILINE) != 0; }
// A multi-line edit without ES_AUTOHSCROLL wraps its lines at its width.
bool Wraps(HWND window) { return MultiLine(window) && !(StyleOf(window) & ES_AUTOHSCROLL); }

// Room for wrapping and scrolling is the client width less both margins and one pixel, at least 1:
// a 100-pixel client gives 95.
int TextRoom(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return std::max<int>(client.right - 2 * kMargin - 1, 1);
}

// At least 1, so the divisions by the line height never divide by zero.
int LineHeight(HDC dc) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  return std::max<int>(metrics.tmHeight, 1);
}

// The lines that fit in the box, at least one.
int VisibleLines(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  // A 50-pixel client with 16-pixel lines gives (50 - 2) / 16 = 3.
  return std::max<int>((client.bottom - 2) / LineHeight(dc), 1);
}

std::vector<EditLine> Lines(HWND window, const Edit& e, HDC dc) {
  // Laid out from the shown text, so a password edit measures its password characters.
  return LayOutEditLines(dc, Shown(window, e), MultiLine(window), Wraps(window), TextRoom(window));
}

// The top of the first visible line: a single line sits in the middle of the box.
int TextTop(HWND window, HDC dc) {
  if (MultiLine(window)) return 1;
  RECT client{};
  GetClientRect(window, &client);
  // A 24-pixel client with 16-pixel lines puts the line at 4; a box lower than a line still starts
  // at 1.
  return std::max<int>(1, (client.bottom - LineHeight(dc)) / 2);
}

// The text offset left of the first pixel of a line's text, for the alignment styles.
int AlignOffset(HWND window, HDC dc, const std::u16string& line) {
  RECT client{};
  GetClientRect(window, &client);
  const int room = client.right - 2 * kMargin;
  const int width = TextWidth(dc, line);
  // The low two style bits pick left, centre or right. With 96 pixels of room and a 40-pixel line,
  // centre gives 28 and right 56; a line as wide as the room or wider stays at 0.
  const DWORD align = StyleOf(window) & 0x3u;
  if (width >= room || align == ES_LEFT) return 0;
  return align == ES_CENTER ? (room - width) / 2 : room - width;
}

std::u16string LineText(const std::u16string& shown, const EditLine& line) {
  return shown.substr(line.start, line.end - line.start);
}

// Keeps the caret inside the visible part, across and down.
void ScrollToCaret(HWND window, Edit& e) {
  MeasureDC measure(e);
  const std::u16string shown = Shown(window, e);
  const std::vector<EditLine> lines = Lines(window, e, measure.dc);
  const size_t at = EditLineOf(lines, e.caret);
  const EditLine& line = lines[at];
  const int room = TextRoom(window);
  // x is in text coordinates: the caret's offset in its line plus the composition's width, since
  // the caret shows after the composition.
  const int x = PrefixWidth(measure.dc, LineText(shown, line), e.caret - line.start) +
                PrefixWidth(measure.dc, e.composition, e.composition.size());
  // The caret lands a third of the room in from the side it left by. With 90 pixels of room,
  // scroll 0 and x 120, scroll becomes 120 - 90 + 30 = 60, placing the caret 60 pixels in.
  if (x < e.scroll) e.scroll = std::max(0, x - room / 3);
  if (x > e.scroll + room) e.scroll = x - room + room / 3;
  // One scroll applies to every line, so it follows only the caret's line, and it is 0 when lines
  // wrap or that line fits.
  if (Wraps(window) || TextWidth(measure.dc, LineText(shown, line)) <= room) e.scroll = 0;
  if (!MultiLine(window)) return;
  const size_t visible = static_cast<size_t>(VisibleLines(window, measure.dc));
  if (at < e.firstLine) e.firstLine = at;
  // firstLine moves the least needed to bring the caret's line into view.
  if (at >= e.firstLine + visible) e.firstLine = at + 1 - visible;
  e.firstLine = std::min(e.firstLine, lines.size() - 1);
}

// The character boundary of line `at` nearest to client x.
size_t IndexInLine(HWND window, const Edit& e, HDC dc, const std::vector<EditLine>& lines, size_t at, int x) {
  const std::u16string shown = Shown(window, e);
  const EditLine& line = lines[at];
  const std::u16string text = LineText(shown, line);
  // Turns the client x into a position in the line's own text, undoing margin, scroll and
  // alignment.
  const int target = x - kMargin + e.scroll - AlignOffset(window, dc, text);
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = PrefixWidth(dc, text, i);
    const int right = PrefixWidth(dc, text, i + 1);
    // The boundary before the first character whose middle lies right of target. With 8-pixel
    // characters and target 13, the middles are 4, 12 and 20, so the answer is start + 2; past
    // every middle it is the line's end.
    if (target < (left + right) / 2) return line.start + i;
  }
  return line.end;
}

// The character boundary nearest to client (x, y).
size_t IndexAt(HWND window, const Edit& e, int x, int y) {
  MeasureDC measure(e);
  const std::vector<EditLine> lines = Lines(window, e, measure.dc);
  size_t at = 0;
  if (MultiLine(window)) {
    // Division truncates toward zero, so a y just above the text would give row 0; the check below
    // sends any y above the top to the line before firstLine, then clamps to existing lines.
    const int row = (y - TextTop(window, measure.dc)) / LineHeight(measure.dc);
    const long wanted = static_cast<long>(e.firstLine) + (y < TextTop(window, measure.dc) ? -1 : row);
    at = static_cast<size_t>(std::clamp<long>(wanted, 0, static_cast<long>(lines.size()) - 1));
  }
  return IndexInLine(window, e, measure.dc, lines, at, x);
}

// Where the caret is drawn, in client coordinates.
POINT CaretPoint(HWND window, const Edit& e, HDC dc) {
  const std::u16string shown = Shown(window, e);
  const std::vector<EditLine> lines = Lines(window, e, dc);
  const size_t at = EditLineOf(lines, e.caret);
  const std::u16string text = LineText(shown, lines[at]);
  // row is relative to firstLine and negative when the caret's line is scrolled above the view;
  // the composition width is left for Paint to add.
  const int row = static_cast<int>(at) - static_cast<int>(e.firstLine);
  return {kMargin - e.scroll + AlignOffset(window, dc, text) + PrefixWidth(dc, text, e.caret - lines[at].start),
          TextTop(window, dc) + row * LineHeight(dc)};
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void PlaceComposition(HWND window, Edit& e) {
  MeasureDC measure(e);
  COMPOSITIONFORM form{};
  // Places the input method's composition window at the caret point.
  form.dwStyle = 0x0002;  // CFS_POINT
  form.ptCurrentPos = CaretPoint(window, e, measure.dc);
  HIMC context = ImmGetContext(window);
  ImmSetCompositionWindow(context, &form);
  ImmReleaseContext(window, context);
}

void Changed(HWND window, Edit& e, bool notify) {
  ScrollToCaret(window, e);
  Repaint(window);
  if (notify) NotifyParent(window, EN_CHANGE);
}

// Both ends are clamped to the text length; no notification is sent.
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
  // room is what the limit leaves once the selection is gone. With limit 10, 8 characters and 2
  // selected, 6 remain and room is 4, so inserting six characters keeps four, and EN_MAXTEXT
  // follows EN_CHANGE.
  const size_t room = e.limit > current.size() - (end - start) ? e.limit - (current.size() - (end - start)) : 0;
  bool cut = false;
  if (text.size() > room) {
    text.resize(room);
    cut = true;
  }
  current.replace(start, end - start, text);
  // Stored straight into the title, because WM_SETTEXT would go through its handler and put the
  // caret back at the start.
  qvwin::detail::StoreWindowTitle(window, current);
  e.anchor = e.caret = start + text.size();
  Changed(window, e, notify);
  if (cut) NotifyParent(window, EN_MAXTEXT);
  // False only when nothing went in and nothing was selected, for example at the limit.
  return !text.empty() || start != end;
}

std::u16string Selected(HWND window, const Edit& e) { return TextOf(window).substr(SelStart(e), SelEnd(e) - SelStart(e)); }

void Copy(HWND window, const Edit& e) {
  // A password is never handed out.
  if (e.password || SelStart(e) == SelEnd(e)) return;
  const std::u16string text = Selected(window, e);
  // CF_TEXT is in the ANSI code page; with an explicit length the count has no terminator, so one
  // byte more is allocated for it.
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
  // On success the clipboard owns the memory, so it is freed only when SetClipboardData refuses
  // it.
  if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
  CloseClipboard();
}

void Paste(HWND window, Edit& e) {
  if (StyleOf(window) & ES_READONLY) return;
  if (!OpenClipboard(window)) return;
  std::u16string text;
  if (HGLOBAL memory = GetClipboardData(CF_TEXT)) {
    if (const auto* data = static_cast<const char*>(GlobalLock(memory))) {
      // With length -1 the count includes the terminator, so more than 1 means some text, and the
      // terminator is cut off afterwards.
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
  if (MultiLine(window)) {
    // Every line break becomes the edit's own "\r\n".
    std::u16string lines;
    for (size_t i = 0; i < text.size(); ++i) {
      // A \r\n pair counts as one break and a lone \r or \n as one each, so a\nb\r\nc\r becomes
      // a\r\nb\r\nc\r\n.
      if (text[i] == u'\r' || text[i] == u'\n') {
        lines += u"\r\n";
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      } else {
        lines += text[i];
      }
    }
    text = lines;
  } else {
    // One line: the text stops at its first line break.
    const size_t stop = text.find_first_of(u"\r\n");
    if (stop != std::u16string::npos) text.resize(stop);
  }
  // An empty clipboard, or one without text, leaves the selection in place.
  if (!text.empty()) Replace(window, e, text, true);
}

void Cut(HWND window, Edit& e) {
  // A password edit cannot be cut, as it cannot be copied, and read-only text stays.
  if (e.password || (StyleOf(window) & ES_READONLY) || SelStart(e) == SelEnd(e)) return;
  Copy(window, e);
  Replace(window, e, u"", true);
}

void Clear(HWND window, Edit& e) {
  // Unlike Cut this works in a password edit, since nothing leaves the control.
  if ((StyleOf(window) & ES_READONLY) || SelStart(e) == SelEnd(e)) return;
  Replace(window, e, u"", true);
}

// The caret one line up or down, at the same place across.
size_t LineAbove(HWND window, const Edit& e, int step) {
  MeasureDC measure(e);
  const std::vector<EditLine> lines = Lines(window, e, measure.dc);
  // Above the first line the caret goes to that line's start, below the last to its end, otherwise
  // to the boundary nearest its current x.
  const long at = static_cast<long>(EditLineOf(lines, e.caret)) + step;
  if (at < 0) return lines.front().start;
  if (at >= static_cast<long>(lines.size())) return lines.back().end;
  return IndexInLine(window, e, measure.dc, lines, static_cast<size_t>(at), CaretPoint(window, e, measure.dc).x);
}

// The start or end of the caret's line.
size_t LineEdge(HWND window, const Edit& e, bool end) {
  MeasureDC measure(e);
  const std::vector<EditLine> lines = Lines(window, e, measure.dc);
  const EditLine& line = lines[EditLineOf(lines, e.caret)];
  return end ? line.end : line.start;
}

void KeyDown(HWND window, Edit& e, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const std::u16string text = TextOf(window);
  const size_t length = text.size();
  const bool multiLine = MultiLine(window);
  // With Shift the anchor stays and the selection grows; without it the selection collapses at the
  // new place.
  auto move = [&](size_t to) { SetSelection(window, e, shift ? e.anchor : to, to); };
  switch (key) {
    case VK_LEFT:
      // A plain Left or Right with a selection only collapses it at that side.
      if (!shift && SelStart(e) != SelEnd(e)) move(SelStart(e));
      else move(EditStepLeft(text, e.caret));
      return;
    case VK_RIGHT:
      if (!shift && SelStart(e) != SelEnd(e)) move(SelEnd(e));
      else move(EditStepRight(text, e.caret));
      return;
    case VK_UP:
    case VK_DOWN:
      if (multiLine) move(LineAbove(window, e, key == VK_UP ? -1 : 1));
      return;
    // Home and End use the caret line's ends in a multi-line edit, and the whole text's ends with
    // Ctrl or in a single line.
    case VK_HOME: move(multiLine && !ctrl ? LineEdge(window, e, false) : 0); return;
    case VK_END: move(multiLine && !ctrl ? LineEdge(window, e, true) : length); return;
    case VK_DELETE:
      if (shift) {
        Cut(window, e);
      } else if (!(StyleOf(window) & ES_READONLY)) {
        // With nothing selected, the caret first steps over one character so Replace removes it;
        // at the end of the text nothing goes.
        if (SelStart(e) == SelEnd(e) && e.caret < length) e.caret = EditStepRight(text, e.caret);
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

// The Ctrl letters arrive through WM_CHAR as control codes.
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
      // With nothing selected, the anchor steps left of the caret so Replace removes the character
      // before it.
      if (SelStart(e) == SelEnd(e) && e.caret > 0) e.anchor = EditStepLeft(TextOf(window), e.caret);
      Replace(window, e, u"", true);
      return;
    case 13:
      // A single-line edit leaves Enter unused.
      if (!readOnly && MultiLine(window)) Replace(window, e, u"\r\n", true);
      return;
    default: break;
  }
  // Tab, Escape and other control codes are dropped, and a read-only edit takes no typing, though
  // Ctrl+A and Ctrl+C above still work there.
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
  // The background brush is asked for with the edit colour message when the edit is enabled and
  // writable, and with the static one otherwise.
  HBRUSH brush = ControlBrush(window, (enabled && !(StyleOf(window) & ES_READONLY)) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
  FillRect(dc, &client, brush);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  if (StyleOf(window) & WS_BORDER) Frame(dc, client, RGB(122, 122, 122));
  const std::u16string shown = Shown(window, e);
  const int lineHeight = LineHeight(dc);
  const std::vector<EditLine> lines = Lines(window, e, dc);
  const size_t caretLine = EditLineOf(lines, e.caret);
  // Pieces are drawn only where they meet this rectangle inside the margins and one pixel at top
  // and bottom.
  RECT inner{kMargin, 1, client.right - kMargin, client.bottom - 1};
  const int compositionWidth = TextWidth(dc, e.composition);
  const POINT caretAt = CaretPoint(window, e, dc);
  // Paints the highlight behind a selected piece and restores the normal text colour after it.
  auto run = [&](const std::u16string& text, int x, int top, bool selected) {
    if (text.empty()) return;
    RECT at{x, top, x + TextWidth(dc, text), top + lineHeight};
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
  for (size_t n = e.firstLine; n < lines.size(); ++n) {
    const int top = TextTop(window, dc) + static_cast<int>(n - e.firstLine) * lineHeight;
    // Lines are drawn from firstLine down until one would start below the inner rectangle.
    if (top >= inner.bottom) break;
    const EditLine& line = lines[n];
    const std::u16string text = LineText(shown, line);
    const int left = kMargin - e.scroll + AlignOffset(window, dc, text);
    const bool hasCaret = n == caretLine;
    for (size_t i = line.start; i < line.end;) {
      const bool selected = i >= s && i < t;
      size_t j = i;
      while (j < line.end && (j >= s && j < t) == selected && !(hasCaret && j == e.caret)) ++j;
      // At the caret the loop above stops at once, so the piece takes at least one character. For
      // abcd with the caret at 2 and 1 to 3 selected, the pieces are a, b, c and d.
      if (j == i) j = i + 1;
      // Text after the caret moves right of the composition.
      const int x = left + TextWidth(dc, text.substr(0, i - line.start)) + (hasCaret && i >= e.caret ? compositionWidth : 0);
      run(shown.substr(i, j - i), x, top, selected);
      i = j;
    }
  }
  // The composition is drawn at the caret with a one-pixel underline just below its line, clipped
  // to the inner rectangle.
  if (!e.composition.empty()) {
    run(e.composition, caretAt.x, caretAt.y, false);
    RECT underline{caretAt.x, caretAt.y + lineHeight, caretAt.x + compositionWidth, caretAt.y + lineHeight + 1};
    IntersectRect(&underline, &underline, &inner);
    Fill(dc, underline, GetSysColor(COLOR_WINDOWTEXT));
  }
  if (e.focused) {
    // A one-pixel caret after the composition, in the current text colour, drawn only when its
    // top-left lies inside the inner rectangle.
    const int caretX = caretAt.x + compositionWidth;
    RECT caret{caretX, caretAt.y, caretX + 1, caretAt.y + lineHeight};
    if (caretX >= inner.left && caretX < inner.right && caretAt.y >= inner.top && caretAt.y < inner.bottom) {
      Fill(dc, caret, GetTextColor(dc));
    }
  }
  EndPaint(window, &paint);
}

// The messages about lines; a single-line edit has one.
LRESULT LineMessage(HWND window, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
  MeasureDC measure(e);
  const std::vector<EditLine> lines = Lines(window, e, measure.dc);
  const std::u16string text = TextOf(window);
  const long count = static_cast<long>(lines.size());
  // wParam -1 names the caret's line (or character) in several messages.
  const long line = static_cast<long>(static_cast<int>(wParam)) < 0 ? static_cast<long>(EditLineOf(lines, e.caret))
                                                                     : static_cast<long>(static_cast<int>(wParam));
  switch (message) {
    case EM_GETLINECOUNT:
      return count;
    case EM_LINEINDEX:
      // -1 for a line past the last one.
      return line < count ? static_cast<LRESULT>(lines[static_cast<size_t>(line)].start) : -1;
    case EM_LINEFROMCHAR:
      // A nonnegative wParam is a character index here, not a line.
      return static_cast<int>(wParam) < 0 ? line : static_cast<LRESULT>(EditLineOf(lines, wParam));
    case EM_LINELENGTH: {
      if (static_cast<int>(wParam) < 0) {
        // The characters of the selection's lines that are not selected.
        const EditLine& first = lines[EditLineOf(lines, SelStart(e))];
        const EditLine& last = lines[EditLineOf(lines, SelEnd(e))];
        // With hello world on one line and 2 to 7 selected, this gives 2 + (11 - 7) = 6.
        return static_cast<LRESULT>((SelStart(e) - first.start) + (last.end - SelEnd(e)));
      }
      const EditLine& of = lines[EditLineOf(lines, wParam)];
      return static_cast<LRESULT>(of.end - of.start);
    }
    case EM_GETLINE: {
      // The buffer's first word says how many characters it holds; no terminator is added.
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!buffer || line >= count) return 0;
      const size_t room = static_cast<WORD>(buffer[0]);
      const EditLine& of = lines[static_cast<size_t>(line)];
      // Copies at most the stated count and returns the number copied; a line past the last copies
      // nothing.
      const size_t copied = std::min(room, of.end - of.start);
      std::copy_n(text.data() + of.start, copied, buffer);
      return static_cast<LRESULT>(copied);
    }
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(e.firstLine);
    case EM_LINESCROLL:
    case WM_MOUSEWHEEL: {
      // A single-line edit does not scroll by lines.
      if (!MultiLine(window)) return message == EM_LINESCROLL ? FALSE : 0;
      const long by = message == EM_LINESCROLL ? static_cast<long>(static_cast<int>(lParam))
                                               : -3L * static_cast<SHORT>(HIWORD(wParam)) / 120;
      // The view starts no higher than the first line and scrolls no further than the last full
      // page.
      const long last = std::max<long>(count - VisibleLines(window, measure.dc), 0);
      e.firstLine = static_cast<size_t>(std::clamp<long>(static_cast<long>(e.firstLine) + by, 0, last));
      Repaint(window);
      return message == EM_LINESCROLL ? TRUE : 0;
    }
    default:
      return 0;
  }
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    Edit* made = Edits().Make(window);
    // ES_PASSWORD starts with an asterisk; EM_SETPASSWORDCHAR can change or clear it.
    if (StyleOf(window) & ES_PASSWORD) made->password = u'*';
  }
  Edit* state = Edits().Find(window);
  if (!state) return DefWindowProcW(window, message, wParam, lParam);
  Edit& e = *state;
  switch (message) {
    case WM_NCDESTROY:
      Edits().Drop(window);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A single-line edit leaves Tab, Enter and Escape to the dialog.
      if (!MultiLine(window)) return code;
      // Several lines take every key but Tab, Escape, and Enter without ES_WANTRETURN, which
      // stay the dialog's.
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      const bool dialogKey = msg && msg->message == WM_KEYDOWN &&
                             (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE ||
                              (msg->wParam == VK_RETURN && !(StyleOf(window) & ES_WANTRETURN)));
      if (!dialogKey) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_PAINT:
      Paint(window, e);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so nothing is erased first.
      return 1;
    case WM_SETFONT:
      // The font is only borrowed and never deleted here; the low word of lParam asks for a
      // redraw.
      e.font = reinterpret_cast<HFONT>(wParam);
      ScrollToCaret(window, e);
      if (LOWORD(lParam)) Repaint(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e.font);
    case WM_SETTEXT: {
      // The default handling stores the new text, then the caret and view go back to the start and
      // EN_CHANGE is sent.
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      e.anchor = e.caret = 0;
      e.scroll = 0;
      e.firstLine = 0;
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
      // An unfinished composition is dropped when the focus leaves.
      e.composition.clear();
      Repaint(window);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Repaint(window);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      // Read as signed, since under capture the mouse can be left of or above the client area.
      const size_t at = IndexAt(window, e, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      SetSelection(window, e, (wParam & MK_SHIFT) ? e.anchor : at, at);
      e.dragging = true;
      // Capture keeps moves coming while dragging outside the control, until the button is
      // released or capture is taken away.
      SetCapture(window);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e.dragging) SetSelection(window, e, e.anchor, IndexAt(window, e, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))));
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
      // The size comes in bytes, two per UTF-16 unit; zero or an error gives an empty composition.
      std::u16string text(bytes > 0 ? static_cast<size_t>(bytes) / 2 : 0, u'\0');
      if (bytes > 0) ImmGetCompositionStringW(context, GCS_COMPSTR, text.data(), static_cast<DWORD>(bytes));
      ImmReleaseContext(window, context);
      // Once GCS_RESULTSTR arrives nothing is shown as being composed.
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
      // Each end is written through its pointer when one is given; the return packs both into
      // 16-bit halves.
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
      // A null text only deletes the selection.
      Replace(window, e, text ? std::u16string(text) : std::u16string(), true);
      return 0;
    }
    case EM_SCROLLCARET:
      ScrollToCaret(window, e);
      Repaint(window);
      return TRUE;
    case EM_LIMITTEXT:
      // 0 asks for the largest limit; lowering it keeps text already there, as only insertions are
      // checked.
      e.limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(e.limit);
    case EM_SETPASSWORDCHAR:
      // 0 turns the password display off.
      e.password = static_cast<char16_t>(wParam);
      Repaint(window);
      return 0;
    case EM_GETPASSWORDCHAR:
      return e.password;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETLINE:
    case EM_GETFIRSTVISIBLELINE:
    case EM_LINESCROLL:
    case WM_MOUSEWHEEL:
      return LineMessage(window, e, message, wParam, lParam);
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(window);
      // Only the style bit changes; Paint, Char and the clipboard functions read it each time.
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
