/*
 * Runs a single-line input box: a wide text buffer (m_strText) mirrored into a narrow drawn text
 * (m_Text), a caret index and pixel offset, and a selection anchor. Keys arrive through
 * OnFingrBoard and are sorted into letters, edit keys, figures and symbols. Mouse press, drag and
 * release on the frame set the anchor and caret and draw the highlight. Every edit goes through
 * SetWide and then ResetCaret, which scrolls the text so the caret stays inside the box.
 * Input-method text comes through one hidden window shared by all boxes, whose procedure finds the
 * focused box through the window's user data.
 */
#include "engine/widgets/edit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/string_utility.h"
#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/imm.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/messages.h"

namespace NEngine {

const BaseString EditEvent::EDIT_ENTER("EDIT_ENTER");

// The input-method window and both composition flags are class-wide, shared by every box.
HWND CEdit::m_hEditHwnd = nullptr;
bool CEdit::m_IsTakeIme = false;
bool CEdit::m_IsHaltIme = false;

namespace {

constexpr WORD kCaretBlinkMs = 500;

// Reads the engine's key state; false when there is no engine.
bool KeyHeld(UINT key) {
  CDxEngine* engine = CSingleton<CDxEngine>::SingletonPtr();
  return engine && engine->IsKeyDown(key);
}

void AllowIme(bool allowed) {
  if (CDxRenderSystem* system = CSingleton<CDxRenderSystem>::SingletonPtr()) system->EnableIme(allowed);
}

// The main window hears the composition; the input-method window listens in while a box has the
// focus, so that it knows when keys belong to the input method and takes the committed text.
void WatchComposition(HWND watcher) {
  if (CDxRenderSystem* system = CSingleton<CDxRenderSystem>::SingletonPtr()) system->WatchComposition(watcher);
}

}  // namespace

CEdit::CEdit()
    : m_nAnchor(0),
      m_nCaret(0),
      m_nCaretX(0),
      m_nMaxLength(128),
      m_bActive(false),
      m_bSelecting(false),
      m_wTimerId(0),
      m_fAnchorX(0),
      m_fInset(0) {
  // Each new box resets the class-wide composition flags for all boxes.
  m_IsTakeIme = false;
  m_IsHaltIme = false;
}

// Clears the window's user-data pointer first so the window procedure cannot reach this box. The
// window and its handle are class-wide, so destroying any box removes them for every box.
CEdit::~CEdit() {
  if (FocusedBox(m_hEditHwnd) == this) SetWindowLongPtrA(m_hEditHwnd, GWLP_USERDATA, 0);
  if (m_hEditHwnd) {
    WatchComposition(nullptr);
    DestroyWindow(m_hEditHwnd);
    m_hEditHwnd = nullptr;
  }
  RemoveAllChild();
}

// A fresh timer is made and focus and dragging start off. The lambda maps each of the source's
// member children to this box's counterpart, and any other child maps to null.
CEdit::CEdit(const CEdit& other)
    : CEditItem(other),
      CGameTimer(),
      IEditSink(other),
      m_nAnchor(other.m_nAnchor),
      m_nCaret(other.m_nCaret),
      m_nCaretX(other.m_nCaretX),
      m_nMaxLength(other.m_nMaxLength),
      m_Frame(other.m_Frame),
      m_strText(other.m_strText),
      m_ClipBoard(other.m_ClipBoard),
      m_bActive(false),
      m_bSelecting(false),
      m_wTimerId(other.m_wTimerId),
      m_fAnchorX(other.m_fAnchorX),
      m_fInset(other.m_fInset) {
  AdoptChildrenOf(other, [&](const CDxElement* e) -> CDxElement* {
    if (e == &other.m_Frame) return &m_Frame;
    if (e == &other.m_Highlight) return &m_Highlight;
    if (e == &other.m_Caret) return &m_Caret;
    if (e == &other.m_Text) return &m_Text;
    return nullptr;
  });
}

CEdit& CEdit::operator=(const CEdit& other) {
  if (this == &other) return *this;
  CEditItem::operator=(other);
  m_nAnchor = other.m_nAnchor;
  m_nCaret = other.m_nCaret;
  m_nCaretX = other.m_nCaretX;
  m_nMaxLength = other.m_nMaxLength;
  m_Frame = other.m_Frame;
  m_strText = other.m_strText;
  m_ClipBoard = other.m_ClipBoard;
  m_bSelecting = false;
  m_wTimerId = other.m_wTimerId;
  m_fAnchorX = other.m_fAnchorX;
  m_fInset = other.m_fInset;
  AdoptChildrenOf(other, [&](const CDxElement* e) -> CDxElement* {
    if (e == &other.m_Frame) return &m_Frame;
    if (e == &other.m_Highlight) return &m_Highlight;
    if (e == &other.m_Caret) return &m_Caret;
    if (e == &other.m_Text) return &m_Text;
    return nullptr;
  });
  return *this;
}

// rect.right and rect.bottom serve as the box's width and height.
bool CEdit::EditCreate(const SRect& rect, const char* highlight, const char* caret, unsigned char style,
                       HWND parent) {
  AddChild(&m_Frame);
  m_Frame._SetSize(SSize(rect.right, rect.bottom));
  BuildBox(rect, highlight, caret, style, parent);
  return true;
}

// Refuses a null or empty background name and marks the style with kStyleBackground.
bool CEdit::EditCreate(const SRect& rect, const char* highlight, const char* caret, const char* background,
                       unsigned char style, HWND parent) {
  if (!background || !*background) return false;
  AddChild(&m_Frame);
  m_Frame.Load("%s", background);
  m_Frame._SetSize(SSize(rect.right, rect.bottom));
  BuildBox(rect, highlight, caret, static_cast<unsigned char>(style | kStyleBackground), parent);
  return true;
}

// The box takes the frame's size and clips to it. A box without kStyleInput gets only the
// highlight: no caret, mouse hooks, key handling or input-method window. Only boxes that accept
// letters create the input-method window.
void CEdit::BuildBox(const SRect& rect, const char* highlight, const char* caret, unsigned char style,
                     HWND parent) {
  _SetSize(m_Frame._GetSize());
  SetScissorRect(true);
  m_byStyle |= style;
  InitItem(rect, highlight, kStyleHighlight);
  if (!(style & kStyleInput)) return;
  AddChild(&m_Caret);
  if (caret) m_Caret.Load("%s", caret);
  m_Caret._SetSize(SSize(1, rect.bottom));
  m_Caret._SetVisiable(false);
  _SetEnableMouse(true);
  m_Frame._SetEnableMouse(true);
  m_Frame.HookEvent(EVT_LDOWN, TCallBack(&CEdit::OnMouseClick, this));
  m_Frame.HookEvent(EVT_MOVE, TCallBack(&CEdit::OnMouseShift, this));
  m_Frame.HookEvent(EVT_LUP, TCallBack(&CEdit::OnMouselRise, this));
  m_Frame.HookEvent(EVT_LEAVE, TCallBack(&CEdit::OnMouveLeave, this));
  HookEvent(EVT_KEYDOWN, TCallBack(&CEdit::OnFingrBoard, this));
  if (!(style & kStyleNoLetters)) MakeImeWindow(parent);
}

// A hidden child of parent whose messages go to WindowProc.
void CEdit::MakeImeWindow(HWND parent) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof(wc));
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &CEdit::WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "";
  // The class outlives the window: once registered, no later box makes another.
  if (!RegisterClassA(&wc)) return;
  m_hEditHwnd = CreateWindowExA(0, "", "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
  if (m_hEditHwnd) ShowWindow(m_hEditHwnd, SW_HIDE);
}

// Null for any other window. Otherwise the pointer OnEnterFocus stored, or null once focus has
// left.
CEdit* CEdit::FocusedBox(HWND window) {
  if (!window || window != m_hEditHwnd) return nullptr;
  return reinterpret_cast<CEdit*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Puts the composition at the caret's screen x (box x + text offset + caret offset) and the box's
// top. The candidate list goes at the same x, below the box's bottom.
void CEdit::PlaceComposition(HWND window) {
  HIMC context = ImmGetContext(window);
  if (!context) return;
  COMPOSITIONFORM form;
  std::memset(&form, 0, sizeof(form));
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos.x = static_cast<LONG>(GetRealX() + m_Text._GetX() + static_cast<float>(m_nCaretX));
  form.ptCurrentPos.y = static_cast<LONG>(GetRealY());
  ImmSetCompositionWindow(context, &form);
  CANDIDATEFORM candidates;
  std::memset(&candidates, 0, sizeof(candidates));
  candidates.dwStyle = CFS_CANDIDATEPOS;
  candidates.ptCurrentPos.x = form.ptCurrentPos.x;
  candidates.ptCurrentPos.y = static_cast<LONG>(GetRealY() + _GetHeight());
  ImmSetCandidateWindow(context, &candidates);
  ImmReleaseContext(window, context);
}

// Start marks composition under way, and end sets the halt flag so OnFingrBoard swallows the next
// key. Only a committed result is inserted, at the focused box's caret.
LRESULT CALLBACK CEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window || window != m_hEditHwnd) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_IME_STARTCOMPOSITION:
      m_IsTakeIme = true;
      if (CEdit* box = FocusedBox(window)) box->PlaceComposition(window);
      return 0;
    case WM_IME_ENDCOMPOSITION:
      m_IsHaltIme = true;
      m_IsTakeIme = false;
      return 0;
    case WM_IME_COMPOSITION: {
      if (!(static_cast<DWORD>(lParam) & GCS_RESULTSTR)) return 0;
      HIMC context = ImmGetContext(window);
      if (!context) return 0;
      // The result is the input method's text: take it only when it fits the buffer whole.
      WCHAR result[kImeResultUnits];
      std::memset(result, 0, sizeof(result));
      // The first call, with no buffer, returns the result's size in bytes. The second call must
      // return that same count.
      const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
      bool taken = false;
      if (bytes > 0 && bytes < kImeResultUnits) {
        taken = ImmGetCompositionStringW(context, GCS_RESULTSTR, result, static_cast<DWORD>(bytes)) == bytes;
      }
      ImmReleaseContext(window, context);
      result[kImeResultUnits - 1] = 0;
      CEdit* box = FocusedBox(window);
      if (taken && box) static_cast<IEditSink*>(box)->InsertNChar(result);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Input boxes start the caret blinking and register themselves in the window's user data so
// WindowProc can find them. The input method is allowed only for boxes that accept letters.
bool CEdit::OnEnterFocus(const SMouseEvent& e) {
  CEditItem::OnEnterFocus(e);
  if (!(m_byStyle & kStyleInput)) return true;
  EnableFocus(true, this);
  if (m_hEditHwnd) SetWindowLongPtrA(m_hEditHwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  WatchComposition(m_hEditHwnd);
  AllowIme(!(m_byStyle & kStyleNoLetters));
  return true;
}

// Clears the user data only if it still names this box, so a box that has already taken focus
// keeps it.
bool CEdit::OnLeaveFocus(const SMouseEvent& e) {
  CEditItem::OnLeaveFocus(e);
  if (!(m_byStyle & kStyleInput)) return true;
  EnableFocus(false, this);
  if (FocusedBox(m_hEditHwnd) == this) SetWindowLongPtrA(m_hEditHwnd, GWLP_USERDATA, 0);
  WatchComposition(nullptr);
  AllowIme(false);
  return true;
}

bool CEdit::SwitchClip(bool lock) {
  m_ClipBoard.UnsealClipOPT(lock);
  return true;
}

// The inset must leave some height: height 20 rejects an inset of 10 and accepts 9. Highlight and
// caret are moved down by the inset and shortened by twice it.
bool CEdit::RimInteval(float inset) {
  if (_GetHeight() <= 2 * inset) return false;
  m_fInset = inset;
  if (m_byStyle & kStyleHighlight) {
    m_Highlight._SetY(inset);
    m_Highlight._SetHeight(_GetHeight() - 2 * inset);
  }
  if (m_byStyle & kStyleInput) {
    m_Caret._SetY(inset);
    m_Caret._SetHeight(_GetHeight() - 2 * inset);
  }
  return true;
}

// Sets both the maximum number of UTF-16 units and the text colour.
bool CEdit::ContextHue(unsigned long colour, unsigned short maximum) {
  m_nMaxLength = maximum;
  m_Text.SetColor(static_cast<DWORD>(colour));
  return true;
}

// When the text is wider than the box, it is shifted left so its end meets the right edge: text
// 150 wide in a box 100 wide gives x = -50. The caret and anchor are left as they are.
bool CEdit::InsertText(const char* text) {
  if (!text) return false;
  m_Text.SetText(BaseString(text));
  m_strText = NStringUtility::StringToWString(BaseString(text), CP_ACP);
  const float overflow = m_Text.GetWidth() - _GetWidth();
  m_Text._SetX(overflow > 0 ? -overflow : 0);
  return true;
}

bool CEdit::OnClearText() {
  m_nAnchor = m_nCaret = 0;
  InsertText("");
  ResetCaret(0, false);
  return true;
}

const char* CEdit::GetContext() const { return m_Text.GetText().c_str(); }

// The narrow copy is rebuilt from the wide text with the ANSI code page on each change.
void CEdit::SetWide(const BaseStringW& wide) {
  m_strText = wide;
  m_Text.SetText(NStringUtility::WStringToString(m_strText, CP_ACP));
}

// A position outside 0 to the text's length changes nothing and returns 0. Otherwise the result is
// the caret's offset in the text, which is stored in m_nCaretX.
int CEdit::ResetCaret(int position, bool removing) {
  if (position < 0 || position > m_Text.GetNP()) return 0;
  int x = 0;
  m_Text.CPtoX(position, 0, &x);
  m_nCaret = position;
  const float width = _GetWidth();
  // The whole text fits, so it sits at 0 and the caret at its offset.
  if (width >= m_Text.GetWidth()) {
    m_Text._SetX(0);
    m_Caret._SetX(static_cast<float>(x));
  } else {
    const float t = m_Text._GetX();
    const float c = m_Caret._GetX();
    // When typing moves the caret past an edge, the text scrolls so the caret keeps its screen
    // spot. Box 100 wide, text at -20, old offset 110 (caret at 90), new offset 130: 130 - 20 =
    // 110 lies outside the box, so the text moves to 110 - 20 - 130 = -40 and offset 130 shows at
    // 90.
    if (!removing) {
      const float p = static_cast<float>(x) + t;
      if (p >= 0 && p <= width) {
        m_Caret._SetX(p);
      } else {
        m_Text._SetX(static_cast<float>(m_nCaretX) + t - static_cast<float>(x));
      }
    } else {
      // After a removal, d = caret x - new offset. If d is not above 0, the text moves so the
      // caret keeps its spot. Otherwise the text returns to 0: caret at 90 with new offset 60
      // gives d = 30, so the text goes to 0 and the caret to 60.
      const float d = c - static_cast<float>(x);
      if (d <= 0) {
        m_Text._SetX(d);
      } else {
        m_Text._SetX(0);
        m_Caret._SetX(static_cast<float>(x));
      }
    }
  }
  m_nCaretX = x;
  return x;
}

bool CEdit::InsertNChar(int position, int character) {
  const int length = static_cast<int>(m_strText.length());
  // Only a text already longer than m_nMaxLength refuses the character. The position is clamped
  // into the text, and afterwards the selection collapses onto the caret.
  if (m_nMaxLength < length) return false;
  position = std::clamp(position, 0, length);
  BaseStringW joined = m_strText.substr(0, static_cast<size_t>(position));
  joined += static_cast<WCHAR>(character);
  joined.append(m_strText.c_str() + position, static_cast<size_t>(length - position));
  SetWide(joined);
  ResetCaret(position + 1, false);
  m_nAnchor = m_nCaret;
  return true;
}

bool CEdit::InsertNChar(int position, const WCHAR* text) {
  if (!text) return false;
  const int length = static_cast<int>(m_strText.length());
  const int added = static_cast<int>(std::char_traits<char16_t>::length(text));
  // A text that would pass the maximum is refused whole, with nothing inserted. A position outside
  // the text is clamped: -3 inserts at 0.
  if (length + added > m_nMaxLength) return false;
  position = std::clamp(position, 0, length);
  BaseStringW joined = m_strText.substr(0, static_cast<size_t>(position));
  joined.append(text, static_cast<size_t>(added));
  joined.append(m_strText.c_str() + position, static_cast<size_t>(length - position));
  SetWide(joined);
  ResetCaret(position + added, false);
  m_nAnchor = m_nCaret;
  return true;
}

bool CEdit::RemoveNChar(int from, int to) {
  const int length = static_cast<int>(m_strText.length());
  // Refuses empty or reversed ranges and ranges outside the text, so Backspace at 0 (from -1) and
  // Delete at the end (to = length + 1) do nothing. The caret moves to from only when the removed
  // range ended at it.
  if (from < 0 || from == to || to > length || from > to) return false;
  BaseStringW joined = m_strText.substr(0, static_cast<size_t>(from));
  joined.append(m_strText.c_str() + to, static_cast<size_t>(length - to));
  const bool caretAtEnd = to == m_nCaret;
  SetWide(joined);
  ResetCaret(caretAtEnd ? from : m_nCaret, true);
  m_nAnchor = m_nCaret;
  return true;
}

bool CEdit::RemoveNChar() {
  DeleteSelection();
  HideHighlight();
  return true;
}

// Inserts at the caret. The result is always true, even when the text is refused.
bool CEdit::InsertNChar(const WCHAR* text) {
  InsertNChar(m_nCaret, text);
  return true;
}

void CEdit::DeleteSelection() {
  if (m_nAnchor != m_nCaret) RemoveNChar(std::min(m_nAnchor, m_nCaret), std::max(m_nAnchor, m_nCaret));
}

// Keys are swallowed while a composition runs, and the first key after it ends is swallowed too.
// After that, each key is tried as a letter, an edit key, a figure and then a symbol. Letters and
// symbols insert the event's key code, replacing any selection.
TResult CEdit::OnFingrBoard(const CEventArgs& args) {
  const auto* e = dynamic_cast<const SKeyboardEvent*>(&args);
  if (!e) return TR_HANDLED;
  if (m_IsHaltIme || m_IsTakeIme) {
    m_IsHaltIme = false;
    return TR_HANDLED;
  }
  const unsigned int key = e->m_dwKey;
  const int character = e->m_wKeyCode;
  if (ApartLetter(key)) {
    DeleteSelection();
    InsertNChar(m_nCaret, character);
    return TR_HANDLED;
  }
  if (ApartDirect(key)) return TR_HANDLED;
  unsigned int digit = 0;
  if (ApartFigure(key, digit)) {
    HideHighlight();
    DeleteSelection();
    InsertNChar(m_nCaret, static_cast<int>(digit));
    return TR_HANDLED;
  }
  if (ApartSymbol(key)) {
    DeleteSelection();
    InsertNChar(m_nCaret, character);
  }
  return TR_HANDLED;
}

// Letters are refused for boxes without letters and while Alt is held. With Ctrl held, C copies
// and V pastes, and the key is then not a letter, so nothing is inserted. Boxes without letters
// therefore also have no Ctrl+C or Ctrl+V.
bool CEdit::ApartLetter(const unsigned int& key) {
  if (m_byStyle & kStyleNoLetters) return false;
  if (KeyHeld(VK_MENU)) return false;
  if (KeyHeld(VK_CONTROL)) {
    if (key == 'C') ExcuteShear();
    if (key == 'V') ExcuteStick();
    return false;
  }
  if ((key >= 'A' && key <= 'Z') || key == ' ') {
    HideHighlight();
    return true;
  }
  return false;
}

// Backspace and Delete remove one unit beside the caret, or the selection when there is one.
// Return fires EDIT_ENTER only for non-empty text. The listed keys are consumed with no effect.
// Left and right move the caret one unit, and ResetCaret ignores moves past either end. They also
// collapse the selection.
bool CEdit::ApartDirect(const unsigned int& key) {
  switch (key) {
    case VK_BACK:
      if (m_nAnchor == m_nCaret) {
        RemoveNChar(m_nCaret - 1, m_nCaret);
      } else {
        DeleteSelection();
      }
      HideHighlight();
      return true;
    case VK_RETURN:
      if (!m_strText.empty()) {
        EditEvent args;
        FireEvent(EditEvent::EDIT_ENTER, args);
        HideHighlight();
      }
      return true;
    case VK_TAB:
    case VK_CAPITAL:
    case VK_UP:
    case VK_DOWN:
    case 160:
    case 161:
    case 162:
    case 163:
    case 164:
    case 165:
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      ResetCaret(key == VK_LEFT ? m_nCaret - 1 : m_nCaret + 1, false);
      HideHighlight();
      m_Caret._SetVisiable(true);
      m_nAnchor = m_nCaret;
      return true;
    case VK_DELETE:
      if (m_nAnchor == m_nCaret) {
        RemoveNChar(m_nCaret, m_nCaret + 1);
      } else {
        DeleteSelection();
      }
      HideHighlight();
      return true;
    default:
      return false;
  }
}

// The second range is mapped onto the first: 97 becomes 49. For any other key, character is set to
// 0xFFFF and the result is false.
bool CEdit::ApartFigure(const unsigned int& key, unsigned int& character) {
  if (key >= 48 && key <= 57) {
    character = key;
    return true;
  }
  if (key >= 96 && key <= 105) {
    character = key - 48;
    return true;
  }
  character = 0xFFFF;
  return false;
}

bool CEdit::ApartSymbol(const unsigned int& key) {
  switch (key) {
    case 39: case 44: case 45: case 46: case 47: case 59: case 61: case 91: case 92: case 93:
      return true;
    default:
      return false;
  }
}

// The pointer's x relative to the text's origin, turned into the nearest caret position.
int CEdit::PositionUnder(float pointerX) {
  const int x = static_cast<int>(pointerX - (GetRealX() + m_Text._GetX()));
  int position = 0, trailing = 0;
  m_Text.XtoCP(x, &position, &trailing);
  return position;
}

// A press starts a drag and puts the anchor and the caret at the pressed position. m_fAnchorX
// keeps the anchor's pixel offset in the text for the drag.
TResult CEdit::OnMouseClick(const CEventArgs& args) {
  const auto* e = dynamic_cast<const SMouseEvent*>(&args);
  if (!e) return TR_HANDLED;
  m_bSelecting = true;
  HideHighlight();
  const int x = static_cast<int>(e->m_fX - std::trunc(GetRealX() + m_Text._GetX()));
  int position = 0, trailing = 0;
  m_Text.XtoCP(x, &position, &trailing);
  m_nAnchor = position;
  m_fAnchorX = static_cast<float>(ResetCaret(m_nAnchor, false));
  return TR_HANDLED;
}

// While dragging, the caret follows the pointer. The highlight is given the span between the
// anchor's and the caret's offsets, smaller first.
TResult CEdit::OnMouseShift(const CEventArgs& args) {
  const auto* e = dynamic_cast<const SMouseEvent*>(&args);
  if (!e || !m_bSelecting) return TR_HANDLED;
  const int d = ResetCaret(PositionUnder(e->m_fX), false);
  const int anchorX = static_cast<int>(m_fAnchorX);
  CircleItem(static_cast<float>(std::min(anchorX, d)), static_cast<float>(std::max(anchorX, d)));
  return TR_HANDLED;
}

TResult CEdit::OnMouselRise(const CEventArgs&) {
  m_bSelecting = false;
  m_fAnchorX = 0;
  return TR_HANDLED;
}

// The buffer must hold CClipBoard::kBufferSize bytes. The selection is converted to the ANSI code
// page and cut to one byte less than the buffer, so the zeroed last byte ends it.
bool CEdit::GetCopyData(char* const buffer) {
  const int from = std::min(m_nAnchor, m_nCaret), to = std::max(m_nAnchor, m_nCaret);
  if (from == to || from < 0 || to > static_cast<int>(m_strText.length())) return false;
  std::memset(buffer, 0, CClipBoard::kBufferSize);
  const BaseString selected =
      NStringUtility::WStringToString(m_strText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)), CP_ACP);
  std::memcpy(buffer, selected.c_str(), std::min<size_t>(selected.length(), CClipBoard::kBufferSize - 1));
  return true;
}

void CEdit::ExcuteShear() {
  char buffer[CClipBoard::kBufferSize] = {};
  if (GetCopyData(buffer)) m_ClipBoard.CopyClipboard(buffer);
}

// The last byte is forced to 0 before conversion. A paste that would pass the maximum length is
// refused whole.
void CEdit::ExcuteStick() {
  char buffer[CClipBoard::kBufferSize] = {};
  if (!m_ClipBoard.FromClipboard(buffer)) return;
  buffer[CClipBoard::kBufferSize - 1] = '\0';
  const BaseStringW wide = NStringUtility::StringToWString(BaseString(buffer), CP_ACP);
  static_cast<IEditSink*>(this)->InsertNChar(wide.c_str());
}

// Focus shows the caret and starts the 500 ms blink timer. Losing focus stops the timer and hides
// the caret.
void CEdit::EnableFocus(bool on, CDxElement*) {
  m_bActive = on;
  if (on) {
    m_Caret._SetVisiable(true);
    SetGameTimer(m_wTimerId, kCaretBlinkMs, static_cast<DWORD>(-1));
  } else {
    KillGameTimer(m_wTimerId);
    m_Caret._SetVisiable(false);
  }
}

// Each tick flips the caret's visibility, which makes it blink.
bool CEdit::OnGameTimer(WORD, DWORD, DWORD, DWORD) {
  m_Caret._SetVisiable(!m_Caret._GetVisiable());
  return true;
}

}  // namespace NEngine
