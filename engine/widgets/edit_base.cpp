/*
 * Keeps two UTF-16 positions in the content, the caret and the anchor; the selection is the range
 * between them, in either order. Typed characters pass IsFilterChar and then replace the
 * selection, while key-downs handle deletion, Return, arrow movement and the Ctrl shortcuts. Most
 * changes end in UpdateCaret, which clamps both positions, may collapse the anchor onto the caret,
 * may lay the text out again, and fires EDIT_SEL_CHANGE. The clipboard and the 8-bit text
 * functions convert through the ANSI code page, and a focus change switches the render system's
 * input method.
 */
#include "engine/widgets/edit_base.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/string_utility.h"
#include "engine/elements/root_container.h"
#include "engine/render/dx_engine.h"
#include "engine/render/render_system.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/user/input/input.h"

namespace NEngine {

const BaseString SingleEditEvent::EDIT_ENTER("EDIT_ENTER");
const BaseString SingleEditEvent::EDIT_SEL_CHANGE("EDIT_SEL_CHANGE");
const BaseString SingleEditEvent::EDIT_LEAVE_FOCUS("EDIT_LEAVE_FOCUS");
const BaseString SingleEditEvent::EDIT_ENTER_FOCUS("EDIT_ENTER_FOCUS");

namespace {

// With no engine, every key counts as released, so Shift never extends a selection and no Ctrl
// shortcut runs.
bool KeyHeld(UINT key) {
  CDxEngine* engine = CSingleton<CDxEngine>::SingletonPtr();
  return engine && engine->IsKeyDown(key);
}

// Opens or closes the main window's input method and records whether it is allowed.
void AllowIme(bool allowed) {
  if (CDxRenderSystem* system = CSingleton<CDxRenderSystem>::SingletonPtr()) system->EnableIme(allowed);
}

}  // namespace

// A maximum length of -1 disables the length check in IsFilterChar.
CEditBase::CEditBase()
    : m_nCaret(0), m_nAnchor(0), m_ptCaret(0, 0), m_bDigitsOnly(false), m_nMaxLength(-1) {
  _SetEnableMouse(true);
  _SetEnableFocus(true);
}

CEditBase::~CEditBase() = default;

CEditBase::CEditBase(const CEditBase& other)
    : CTextEx(other),
      m_nCaret(other.m_nCaret),
      m_nAnchor(other.m_nAnchor),
      m_ptCaret(other.m_ptCaret),
      m_bDigitsOnly(other.m_bDigitsOnly),
      m_nMaxLength(other.m_nMaxLength),
      m_ClipBoard(other.m_ClipBoard) {}

CEditBase& CEditBase::operator=(const CEditBase& other) {
  if (this == &other) return *this;
  CTextEx::operator=(other);
  m_nCaret = other.m_nCaret;
  m_nAnchor = other.m_nAnchor;
  m_ptCaret = other.m_ptCaret;
  m_bDigitsOnly = other.m_bDigitsOnly;
  m_nMaxLength = other.m_nMaxLength;
  m_ClipBoard = other.m_ClipBoard;
  return *this;
}

bool CEditBase::EditCreate(bool multiLine, bool autoWrap, bool digitsOnly, int maxLength, bool password) {
  m_bMultiLine = multiLine;
  m_bAutoWarp = autoWrap;
  m_bDigitsOnly = digitsOnly;
  m_nMaxLength = maxLength;
  m_bPassword = password;
  m_nCaret = m_nAnchor = 0;
  CTextEx::SetContentW(u"");
  return true;
}

bool CEditBase::SwitchClip(bool lock) {
  m_ClipBoard.UnsealClipOPT(lock);
  return true;
}

// The memset plus the copy limited to size-1 keeps the face name terminated even when it is too
// long. The width and caret point are measured again whether or not a font was obtained.
bool CEditBase::SetFont(int height, const BaseString& face) {
  D3DXFONT_DESCA desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.Height = height;
  std::strncpy(desc.FaceName, face.c_str(), sizeof(desc.FaceName) - 1);
  const bool obtained = SetFontBase(desc);
  _SetWidth(GetWidth());
  CPtoPos(m_nCaret, m_ptCaret);
  OnSelChange();
  return obtained;
}

void CEditBase::SetContent(const char* text) {
  BaseStringW wide = NStringUtility::StringToWString(BaseString(text), CP_ACP);
  SetContentW(wide.c_str());
}

// The anchor collapses onto the end, so any earlier selection is dropped.
void CEditBase::SetContentW(const WCHAR* text) {
  CTextEx::SetContentW(text);
  m_nCaret = GetTextWSize();
  UpdateCaret(true, true);
}

BaseString CEditBase::GetContent() const { return NStringUtility::WStringToString(m_strContent, CP_ACP); }

// All or nothing: one rejected character drops the whole text. With a limit of 5 and 3 characters
// present, each character of "abcd" sees 3 < 5, so all four go in and the content reaches 7. A
// '\r' is inserted alone here, while OnChar turns it into a pair in multi-line mode.
bool CEditBase::InsertText(const WCHAR* text) {
  if (!text || !*text) return true;
  // Each character is judged as if typed alone now, so the length limit sees the length before
  // the insertion only.
  for (const WCHAR* c = text; *c; ++c)
    if (IsFilterChar(*c)) return true;
  EraseSelection();
  const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
  InsertTextW(m_nCaret, text);
  // The caret advances by UTF-16 units, matching the indices the content uses.
  m_nCaret += length;
  m_nAnchor = m_nCaret;
  Remeasure();
  OnSelChange();
  return true;
}

bool CEditBase::InsertText(const char* text) {
  BaseStringW wide = NStringUtility::StringToWString(BaseString(text), CP_ACP);
  return InsertText(wide.c_str());
}

bool CEditBase::GetSelText(BaseStringW& out) const {
  int from = 0, to = 0;
  GetSelRange(from, to);
  out = GetSubStrW(from, to - from);
  // An empty selection always gives an empty string, whatever the substring call returned.
  if (from == to) out = BaseStringW();
  return true;
}

bool CEditBase::GetSelText(BaseString& out) const {
  BaseStringW wide;
  GetSelText(wide);
  out = NStringUtility::WStringToString(wide, CP_ACP);
  return true;
}

bool CEditBase::CutSelText(BaseStringW& out) {
  // With nothing selected, out is left exactly as the caller passed it.
  if (m_nCaret == m_nAnchor) return true;
  GetSelText(out);
  EraseSelection();
  UpdateCaret(true, true);
  return true;
}

bool CEditBase::CutSelText(BaseString& out) {
  if (m_nCaret == m_nAnchor) return true;
  BaseStringW wide;
  CutSelText(wide);
  out = NStringUtility::WStringToString(wide, CP_ACP);
  return true;
}

bool CEditBase::GetSelRange(int& from, int& to) const {
  from = std::min(m_nCaret, m_nAnchor);
  to = std::max(m_nCaret, m_nAnchor);
  return true;
}

void CEditBase::ExcuteShear() {
  BaseString cut;
  CutSelText(cut);
  // The erasing stands even when the clipboard refuses the text.
  if (!cut.empty()) m_ClipBoard.CopyClipboard(cut.c_str());
}

void CEditBase::ExcuteCopy() {
  BaseString selected;
  GetSelText(selected);
  if (!selected.empty()) m_ClipBoard.CopyClipboard(selected.c_str());
}

// The buffer starts zeroed and its last byte is forced to zero, so InsertText always receives a
// terminated string. A failed or empty read changes nothing.
void CEditBase::ExcuteStick() {
  char buffer[CClipBoard::kBufferSize] = {};
  if (!m_ClipBoard.FromClipboard(buffer) || buffer[0] == '\0') return;
  buffer[CClipBoard::kBufferSize - 1] = '\0';
  InsertText(buffer);
}

TResult CEditBase::OnSelChange() {
  SingleEditEvent args;
  FireEvent(SingleEditEvent::EDIT_SEL_CHANGE, args);
  return TR_HANDLED;
}

TResult CEditBase::OnReturn() {
  SingleEditEvent args;
  FireEvent(SingleEditEvent::EDIT_ENTER, args);
  return TR_HANDLED;
}

bool CEditBase::IsFilterChar(WCHAR c) {
  // The "C" locale's isprint: controls and the upper half of the 8-bit range are refused.
  if (c != u'\r' && c != u'\n' && c < 255 && !std::isprint(static_cast<int>(c))) return true;
  // A '0' is refused only at position 0, so "10" can be typed but "05" cannot. '\r' and '\n' are
  // refused here because they are not digits.
  if (m_bDigitsOnly && (c < u'0' || c > u'9' || (c == u'0' && m_nCaret == 0))) return true;
  // Password text is held to the 8-bit range.
  if (m_bPassword && c > 255) return true;
  if (m_nMaxLength >= 0) {
    int from = 0, to = 0;
    GetSelRange(from, to);
    // The selection counts as already freed: with a limit of 5, 5 characters present and 2 of them
    // selected, 5 - 2 = 3 < 5, so the character is accepted.
    if (GetTextWSize() - (to - from) >= m_nMaxLength) return true;
  }
  return false;
}

void CEditBase::Remeasure() {
  if (!m_bAutoWarp) _SetWidth(GetWidth());
  // For example, 3 lines of 16 pixels give a height of 48.
  _SetHeight(static_cast<float>(GetLineCount()) * static_cast<float>(GetLineHeight()));
  CPtoPos(m_nCaret, m_ptCaret);
}

void CEditBase::UpdateCaret(bool collapse, bool relayout) {
  // Positions never leave the content, whatever a derived class did to it.
  const int length = GetTextWSize();
  m_nCaret = std::clamp(m_nCaret, 0, length);
  m_nAnchor = std::clamp(m_nAnchor, 0, length);
  if (collapse) m_nAnchor = m_nCaret;
  if (relayout) Remeasure();
  OnSelChange();
}

// The caret and anchor move to the start even when nothing is selected, so a later insertion lands
// at the lower end of the range.
void CEditBase::EraseSelection() {
  int from = 0, to = 0;
  GetSelRange(from, to);
  m_nCaret = m_nAnchor = from;
  if (from == to) return;
  // A plain range: the one-character pair rule of EraseTextW must not widen a selection.
  const int length = GetTextWSize();
  BaseStringW joined = m_strContent.substr(0, static_cast<size_t>(from));
  joined.append(m_strContent.c_str() + to, static_cast<size_t>(length - to));
  // The base setter is called so that the caret is not moved to the end, as the override in this
  // class would do.
  CTextEx::SetContentW(joined.c_str());
}

bool CEditBase::OnChar(const SKeyboardEvent& e) {
  const WCHAR c = static_cast<WCHAR>(e.m_dwKey);
  // The filter runs before the selection is erased, so a rejected key leaves the selection in
  // place.
  if (IsFilterChar(c)) return true;
  EraseSelection();
  // In multi-line mode Return stores a CR LF pair, and the caret steps past both units.
  if (m_bMultiLine && c == u'\r') {
    InsertTextW(m_nCaret, u"\r\n");
    m_nCaret += 2;
  } else {
    InsertTextW(m_nCaret, 1, c);
    m_nCaret += 1;
  }
  UpdateCaret(true, true);
  return true;
}

bool CEditBase::OnKeyDown(const SKeyboardEvent& e) {
  const DWORD key = e.m_dwKey;
  const int length = GetTextWSize();
  switch (key) {
    case VK_BACK:
    case VK_DELETE:
      // With a selection, either key erases it without touching the clipboard.
      if (m_nCaret != m_nAnchor) {
        BaseStringW ignored;
        CutSelText(ignored);
      } else if (key == VK_BACK) {
        if (m_nCaret > 0) {
          // GetPreCp may step back more than one unit, and the erase covers that whole step.
          const int from = GetPreCp(m_nCaret);
          EraseTextW(from, m_nCaret - from);
          m_nCaret = from;
          UpdateCaret(true, true);
        }
      } else if (m_nCaret < length) {
        EraseTextW(m_nCaret, GetNextCp(m_nCaret) - m_nCaret);
        UpdateCaret(true, false);
      } else {
        UpdateCaret(true, true);
      }
      return true;
    case VK_RETURN:
      OnReturn();
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      if (key == VK_LEFT) {
        // Left at the start and Right at the end return early and fire no event.
        if (m_nCaret <= 0) return true;
        m_nCaret = GetPreCp(m_nCaret);
      } else if (key == VK_RIGHT) {
        if (m_nCaret >= length) return true;
        m_nCaret = GetNextCp(m_nCaret);
      } else if (key == VK_UP) {
        m_nCaret = GetPreLineCp(m_nCaret);
      } else {
        m_nCaret = GetNextLineCp(m_nCaret);
      }
      // While Shift is held the anchor stays put, so the movement extends the selection.
      UpdateCaret(!KeyHeld(VK_SHIFT), true);
      return true;
    }
    default:
      break;
  }
  // Plain keys stop here; their characters arrive through OnChar.
  if (!KeyHeld(VK_CONTROL)) return true;
  switch (key) {
    case 'A':
      m_nAnchor = 0;
      m_nCaret = length;
      // The anchor is not collapsed, so the whole content stays selected.
      UpdateCaret(false, true);
      break;
    case 'C':
      ExcuteCopy();
      break;
    case 'V':
      ExcuteStick();
      break;
    case 'X':
      ExcuteShear();
      break;
    default:
      break;
  }
  return true;
}

bool CEditBase::OnLButtonDown(const SMouseEvent& e) {
  const SPoint& real = GetRealPoint();
  int position = 0;
  // The pointer is made local by subtracting the element's real position, and PostoCP returns both
  // the index and its pixel point.
  PostoCP(SPoint(e.m_fX - real.x, e.m_fY - real.y), position, m_ptCaret);
  m_nCaret = m_nAnchor = position;
  OnSelChange();
  return CDxElement::OnLButtonDown(e);
}

bool CEditBase::OnMouseMoved(const SMouseEvent& e) {
  // Dragging moves only the caret, so the anchor left by the click marks the other end of the
  // selection.
  if (CDxRootContainer::IsInputFocus(this) && (e.m_uKeyState & MK_LBUTTON)) {
    const SPoint& real = GetRealPoint();
    int position = 0;
    PostoCP(SPoint(e.m_fX - real.x, e.m_fY - real.y), position, m_ptCaret);
    m_nCaret = position;
    OnSelChange();
  }
  return CDxElement::OnMouseMoved(e);
}

bool CEditBase::OnLButtonUp(const SMouseEvent& e) { return CDxElement::OnLButtonUp(e); }

bool CEditBase::OnEnterFocus(const SMouseEvent&) {
  m_bFocus = true;
  // Password and digits-only boxes keep the input method closed.
  AllowIme(!m_bPassword && !m_bDigitsOnly);
  SingleEditEvent args;
  FireEvent(SingleEditEvent::EDIT_ENTER_FOCUS, args);
  return true;
}

bool CEditBase::OnLeaveFocus(const SMouseEvent&) {
  m_bFocus = false;
  AllowIme(false);
  SingleEditEvent args;
  FireEvent(SingleEditEvent::EDIT_LEAVE_FOCUS, args);
  return true;
}

}  // namespace NEngine
