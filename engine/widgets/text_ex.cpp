/*
 * Holds a wide string, lays it out into lines and draws them with a Direct3D font. Analyse splits
 * the content at each '\n', strips the breaks, measures every prefix of each line on the font's
 * device context and, when wrapping, cuts lines where they pass the element's width. The prefix
 * widths stored with each line let CPtoPos and PostoCP convert between character positions and
 * pixels with binary searches, and the caret steps and line moves are built on those two. Each
 * content edit, width change or font change calls Analyse again, so m_Layout always describes the
 * current content.
 */
#include "engine/widgets/text_ex.h"

#include <algorithm>

#include "engine/base/truncate.h"
#include "engine/elements/element_device.h"
#include "engine/render/render_system.h"
#include "platform/gdi/text_extent.h"

namespace NEngine {

namespace {

bool IsHigh(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsBreak(WCHAR c) { return c == u'\r' || c == u'\n'; }

// True when position sits between the two units of a surrogate pair of text.
bool InsidePair(const BaseStringW& text, int position) {
  // Used to keep wrap points, caret positions and steps from landing between a high and a low
  // half.
  return position > 0 && position < static_cast<int>(text.length()) && IsHigh(text[position - 1]) &&
         IsLow(text[position]);
}

// Index of the last entry not greater than key, -1 when key is below the first.
template <class Get>
int LastNotGreater(int count, int key, Get get) {
  // The entries read through get must be in ascending order: line starts and prefix widths both
  // are.
  int low = 0, high = count - 1, found = -1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    if (get(middle) <= key) {
      found = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return found;
}

}  // namespace

CTextEx::CTextEx()
    : CDxElement(DX_ELE_ELEMENT),
      m_dwFormat(0),
      m_bPassword(false),
      m_pFont(nullptr),
      m_nLineSpace(0),
      m_nTextWidth(0),
      m_bAutoWarp(false),
      m_bMultiLine(false),
      m_bFocus(false) {}

CTextEx::~CTextEx() = default;

CTextEx::CTextEx(const CTextEx& other)
    : CDxElement(other),
      m_dwFormat(other.m_dwFormat),
      m_strContent(other.m_strContent),
      m_bPassword(other.m_bPassword),
      m_pFont(other.m_pFont),
      m_nLineSpace(other.m_nLineSpace),
      m_nTextWidth(other.m_nTextWidth),
      m_bAutoWarp(other.m_bAutoWarp),
      m_bMultiLine(other.m_bMultiLine),
      m_bFocus(other.m_bFocus),
      m_strDefault(other.m_strDefault),
      m_Layout(other.m_Layout) {}

CTextEx& CTextEx::operator=(const CTextEx& other) {
  if (this == &other) return *this;
  CDxElement::operator=(other);
  m_dwFormat = other.m_dwFormat;
  m_strContent = other.m_strContent;
  m_bPassword = other.m_bPassword;
  m_pFont = other.m_pFont;
  m_nLineSpace = other.m_nLineSpace;
  m_nTextWidth = other.m_nTextWidth;
  m_bAutoWarp = other.m_bAutoWarp;
  m_bMultiLine = other.m_bMultiLine;
  m_bFocus = other.m_bFocus;
  m_strDefault = other.m_strDefault;
  m_Layout = other.m_Layout;
  return *this;
}

bool CTextEx::RenderAt(CDxRenderManager* manager, SPoint at, const SRect&) {
  // A missing font makes the element draw nothing, even its hint.
  if (!_GetVisiable() || !m_pFont) return false;
  SPoint pos = at + _GetPos();
  LONG x = Truncate(pos.x);
  LONG y = Truncate(pos.y);
  RECT rect{x, y, x + Truncate(_GetWidth()), y + Truncate(_GetHeight())};
  ID3DXSprite* sprite = detail::SpriteOf(manager);
  D3DXMATRIX saved;
  bool began = false;
  if (!m_strContent.empty()) {
    began = CDxElement::BeginRender(manager, pos, saved);
    const LONG step = GetLineHeight();
    for (const SLineInfo& line : m_Layout.m_vecLines) {
      // Lines below the element are clipped away; none can come back into it.
      if (rect.top >= rect.bottom) break;
      if (m_bPassword) {
        // One star per UTF-16 unit, so a surrogate pair shows as two stars.
        BaseStringW stars(line.m_strText.length(), u'*');
        m_pFont->DrawTextW(sprite, stars.c_str(), static_cast<INT>(stars.length()), &rect, m_dwFormat, GetColor());
      } else {
        m_pFont->DrawTextW(sprite, line.m_strText.c_str(), static_cast<INT>(line.m_strText.length()), &rect,
                           m_dwFormat, GetColor());
      }
      rect.top += step;
    }
  } else if (!m_strDefault.empty() && !m_bFocus) {
    began = CDxElement::BeginRender(manager, pos, saved);
    m_pFont->DrawTextA(sprite, m_strDefault.c_str(), -1, &rect, m_dwFormat, GetColor());
  }
  // EndRender runs only when BeginRender succeeded, and not at all when nothing was drawn.
  if (began) EndRender(manager, saved);
  return true;
}

void CTextEx::_SetWidth(float width) {
  CDxElement::_SetWidth(width);
  Analyse();
}

void CTextEx::_SetSize(const SSize& size) {
  CDxElement::_SetSize(size);
  Analyse();
}

bool CTextEx::OnEnterFocus(const SMouseEvent&) {
  m_bFocus = true;
  return true;
}

bool CTextEx::OnLeaveFocus(const SMouseEvent&) {
  m_bFocus = false;
  return true;
}

float CTextEx::GetWidth() { return static_cast<float>(m_nTextWidth); }

float CTextEx::GetTextHeight() { return static_cast<float>(GetLineHeight()) * static_cast<float>(GetLineCount()); }

void CTextEx::SetAlignHorizontal(EAlignmentHorizontal align) { m_dwFormat = WithHorizontalAlign(m_dwFormat, align); }

bool CTextEx::SetFontBase(const D3DXFONT_DESCA& desc) {
  CDxRenderManager* manager = detail::RenderSystemManager();
  m_pFont = manager ? manager->GetFont(desc) : nullptr;
  bool obtained = m_pFont != nullptr;
  Analyse();
  return obtained;
}

void CTextEx::SetContentW(const WCHAR* text) {
  m_strContent = BaseStringW(text);
  Analyse();
}

BaseStringW CTextEx::GetSubStrW(int start, int count) const {
  const int length = GetTextWSize();
  if (start < 0) start = 0;
  // A negative start reads from 0; a start at or past the end gives an empty string.
  if (start >= length) return BaseStringW();
  // A negative count, or one that runs past the end, takes everything to the end.
  if (count < 0 || count > length - start) count = length - start;
  return m_strContent.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

void CTextEx::InsertTextW(int position, const WCHAR* text) {
  if (!text || !*text) return;
  const int length = GetTextWSize();
  position = std::clamp(position, 0, length);
  BaseStringW joined = m_strContent.substr(0, static_cast<size_t>(position));
  joined += text;
  joined.append(m_strContent.c_str() + position, static_cast<size_t>(length - position));
  m_strContent = joined;
  Analyse();
}

void CTextEx::InsertTextW(int position, int count, WCHAR character) {
  if (count <= 0) return;
  BaseStringW copies(static_cast<size_t>(count), character);
  InsertTextW(position, copies.c_str());
}

void CTextEx::EraseTextW(int position, int count) {
  const int length = GetTextWSize();
  // Counts of 0, or below -1, erase nothing, as does a position outside the content.
  if (position < 0 || position >= length || count == 0 || count < -1) return;
  int from = position;
  int to = count == -1 || count > length - position ? length : position + count;
  if (count == 1) {
    // Half of a pair takes its other half with it, so no lone half is left behind.
    const WCHAR c = m_strContent[static_cast<size_t>(position)];
    const WCHAR next = m_strContent[static_cast<size_t>(position) + 1];
    const WCHAR before = position > 0 ? m_strContent[static_cast<size_t>(position) - 1] : 0;
    if ((c == u'\r' && next == u'\n') || (IsHigh(c) && IsLow(next))) to = position + 2;
    // For "a\r\nb", erasing one unit at 2 finds '\n' after '\r', so from becomes 1, to becomes 3
    // and "ab" is left.
    if ((c == u'\n' && before == u'\r') || (IsLow(c) && IsHigh(before))) from = position - 1;
  }
  BaseStringW joined = m_strContent.substr(0, static_cast<size_t>(from));
  joined.append(m_strContent.c_str() + to, static_cast<size_t>(length - to));
  m_strContent = joined;
  Analyse();
}

void CTextEx::SetDefaultText(const char* text) { m_strDefault = BaseString(text); }

void CTextEx::SetLineSpace(int space) { m_nLineSpace = space; }

int CTextEx::GetLineTextWidth(int row) const {
  if (row < 0 || row >= GetLineCount()) return 0;
  return m_Layout.m_vecLines[static_cast<size_t>(row)].m_vecExtent.back();
}

CTextEx::SLineInfo CTextEx::MakeLine(int from, int to) const {
  const BaseStringW& text = m_Layout.m_strText;
  while (from < to && IsBreak(text[static_cast<size_t>(from)])) ++from;
  while (to > from && IsBreak(text[static_cast<size_t>(to) - 1])) --to;
  SLineInfo line;
  line.m_nStart = from;
  line.m_strText = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  const int length = line.Length();
  line.m_vecExtent.assign(static_cast<size_t>(length) + 1, 0);
  SIZE size{0, 0};
  // Without a device context every boundary stays at 0.
  if (length > 0 && m_Layout.m_hDC)
    GetTextExtentExPointW(m_Layout.m_hDC, line.m_strText.c_str(), length, 0, nullptr, line.m_vecExtent.data() + 1,
                          &size);
  return line;
}

void CTextEx::AddWrapped(const SLineInfo& segment) {
  const std::vector<int>& extent = segment.m_vecExtent;
  const int length = segment.Length();
  auto piece = [&](int from, int to) {
    SLineInfo line;
    line.m_nStart = segment.m_nStart + from;
    line.m_strText = segment.m_strText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    line.m_vecExtent.resize(static_cast<size_t>(to - from) + 1);
    // Widths are rebased to the piece's own start, so every piece begins at 0.
    for (int k = from; k <= to; ++k) line.m_vecExtent[static_cast<size_t>(k - from)] = extent[k] - extent[from];
    m_Layout.m_vecLines.push_back(std::move(line));
  };
  int start = 0;
  for (int i = 0; i < length; ++i) {
    // The second half of a surrogate pair stays with the first.
    if (InsidePair(segment.m_strText, i)) continue;
    // Cuts before character i when the span from start through i is wider than the wrap width:
    // with 10-pixel characters and a width of 25, each line holds two characters.
    if (m_Layout.m_fWrapWidth < static_cast<float>(extent[static_cast<size_t>(i) + 1] - extent[static_cast<size_t>(start)])) {
      piece(start, i);
      start = i;
    }
  }
  piece(start, length);
}

void CTextEx::Analyse() {
  if (!m_pFont) {
    CDxRenderManager* manager = detail::RenderSystemManager();
    if (manager) m_pFont = manager->GetDefaultFont();
  }
  // Wrapping follows the element's current width, so _SetWidth and _SetSize lay the text out
  // again.
  m_Layout.m_fWrapWidth = m_bAutoWarp ? _GetWidth() : 0;
  m_Layout.m_strText = m_strContent;
  m_Layout.m_vecLines.clear();
  // When no font is set, the default font is tried first; without any font there is no device
  // context, so line height and all widths stay 0.
  m_Layout.m_hDC = m_pFont ? m_pFont->GetDC() : nullptr;
  SIZE size{0, 0};
  // The line height is the measured height of a fixed sample string.
  m_Layout.m_nLineHeight = m_Layout.m_hDC && GetTextExtentPointW(m_Layout.m_hDC, u"ABC啊", 4, &size) ? size.cy : 0;

  const int length = static_cast<int>(m_Layout.m_strText.length());
  auto add = [&](int from, int to) {
    SLineInfo line = MakeLine(from, to);
    if (m_Layout.m_fWrapWidth == 0)
      m_Layout.m_vecLines.push_back(std::move(line));
    else
      AddWrapped(line);
  };
  int segment = 0;
  for (int i = 0; i < length; ++i) {
    if (m_Layout.m_strText[static_cast<size_t>(i)] != u'\n') continue;
    add(segment, i);
    // The next segment starts at the '\n' itself, and MakeLine strips it: "ab\r\ncd" gives "ab"
    // starting at 0 and "cd" starting at 4.
    segment = i;
  }
  add(segment, length);

  m_nTextWidth = 0;
  // m_nTextWidth ends as the widest line's full width, which GetWidth returns.
  for (const SLineInfo& line : m_Layout.m_vecLines) m_nTextWidth = std::max(m_nTextWidth, line.m_vecExtent.back());
}

bool CTextEx::CPtoPos(int position, SPoint& out) const {
  out = SPoint(0, 0);
  // Positions at or below 0, and any position in an empty layout, map to the origin.
  if (position <= 0 || m_Layout.m_vecLines.empty()) return true;
  const std::vector<SLineInfo>& lines = m_Layout.m_vecLines;
  int row = LastNotGreater(static_cast<int>(lines.size()), position,
                           [&](int k) { return lines[static_cast<size_t>(k)].m_nStart; });
  // With wrapping, a position equal to a piece's start maps to that later line, at x 0.
  if (row < 0) row = 0;
  const SLineInfo& line = lines[static_cast<size_t>(row)];
  // The clamp puts a position on a stripped break at the end of its line.
  const int offset = std::clamp(position - line.m_nStart, 0, line.Length());
  out = SPoint(static_cast<float>(line.m_vecExtent[static_cast<size_t>(offset)]),
               static_cast<float>(row) * static_cast<float>(GetLineHeight()));
  return true;
}

bool CTextEx::PostoCP(const SPoint& point, int& position, SPoint& snapped) const {
  position = 0;
  snapped = SPoint(0, 0);
  const int count = GetLineCount();
  if (count == 0) return true;
  const int step = GetLineHeight();
  // Points above or below the text fall on the first or the last row through the clamp.
  int row = step > 0 ? static_cast<int>(Truncate(point.y / static_cast<float>(step))) : 0;
  row = std::clamp(row, 0, count - 1);
  const SLineInfo& line = m_Layout.m_vecLines[static_cast<size_t>(row)];
  const std::vector<int>& extent = line.m_vecExtent;
  const int x = static_cast<int>(Truncate(point.x));
  const int boundaries = static_cast<int>(extent.size());
  int boundary = LastNotGreater(boundaries, x, [&](int k) { return extent[static_cast<size_t>(k)]; });
  if (boundary < 0) boundary = 0;
  if (boundary + 1 < boundaries) {
    const int here = extent[static_cast<size_t>(boundary)];
    const int next = extent[static_cast<size_t>(boundary) + 1];
    // Takes the next boundary only when it is strictly nearer: with widths 0, 10, 20, x 16 goes to
    // 2 and x 15 stays at 1.
    if (next - x < x - here) ++boundary;
  }
  // Both halves of a surrogate pair end at the same pixel: the caret goes after the pair.
  if (InsidePair(line.m_strText, boundary)) ++boundary;
  position = boundary + line.m_nStart;
  snapped = SPoint(static_cast<float>(extent[static_cast<size_t>(boundary)]),
                   static_cast<float>(row) * static_cast<float>(step));
  return true;
}

int CTextEx::GetNextCp(int position) const {
  const int length = GetTextWSize();
  if (position > length) return length;
  if (position < 0) return 0;
  if (position < length) {
    const WCHAR c = m_strContent[static_cast<size_t>(position)];
    if (c == u'\r' && m_strContent[static_cast<size_t>(position) + 1] == u'\n') return position + 2;
    // Checks whether position is a high half followed by its low half.
    if (InsidePair(m_strContent, position + 1)) return position + 2;
  }
  return position + 1;
}

int CTextEx::GetPreCp(int position) const {
  const int length = GetTextWSize();
  if (position > length) return length;
  if (position < 0) return 0;
  if (position >= 2 && m_strContent[static_cast<size_t>(position) - 2] == u'\r' &&
      m_strContent[static_cast<size_t>(position) - 1] == u'\n')
    return position - 2;
  // Steps back over both halves when position - 1 lies between a high and a low half.
  if (InsidePair(m_strContent, position - 1)) return position - 2;
  return position - 1;
}

int CTextEx::GetNextLineCp(int position) const {
  SPoint at;
  CPtoPos(position, at);
  // Looks one line height below the caret's top; PostoCP picks the nearest boundary on that row,
  // and on the last row its clamp keeps the same row.
  at.y += static_cast<float>(GetLineHeight());
  int found = 0;
  SPoint snapped;
  PostoCP(at, found, snapped);
  return found;
}

int CTextEx::GetPreLineCp(int position) const {
  SPoint at;
  CPtoPos(position, at);
  // On the first row the negative y is clamped back to that row, so the position stays on it.
  at.y -= static_cast<float>(GetLineHeight());
  int found = 0;
  SPoint snapped;
  PostoCP(at, found, snapped);
  return found;
}

}  // namespace NEngine
