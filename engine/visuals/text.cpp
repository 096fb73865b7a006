/*
 * Draws its text with a font from the render manager inside the element's rectangle. It keeps the
 * string twice: the ANSI form it draws and a wide copy used to measure caret positions. The format
 * holds DrawText flags, and the alignment and break setters change only their own bits. SetText
 * takes the manager's default font when none is set, and reports a frame change only for a
 * different string. Measuring uses the font's device context: GetWidth measures the whole ANSI
 * string, while CPtoX and XtoCP measure wide prefixes through MeasureWide. Copies share the font
 * pointer.
 */
#include "engine/visuals/text.h"

#include <cstdarg>
#include <cstring>

#include "engine/base/string_utility.h"
#include "engine/base/truncate.h"
#include "engine/elements/element_device.h"
#include "engine/system/game_log.h"
#include "platform/gdi/text_extent.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/crt.h"

namespace NEngine {

namespace {

constexpr DWORD kInitialFormat = DT_WORDBREAK;
constexpr DWORD kInitialColor = 0xC8C8C8C8u;
// The face field holds at most this many bytes before its terminator.
constexpr size_t kFaceBytes = sizeof(D3DXFONT_DESCA::FaceName) - 1;

void SetFace(D3DXFONT_DESCA& desc, const char* face) {
  // Zero-filling first keeps the face terminated even when a longer name is cut to kFaceBytes, and
  // leaves it empty for a null face.
  std::memset(desc.FaceName, 0, sizeof(desc.FaceName));
  if (!face) return;
  size_t length = std::strlen(face);
  std::memcpy(desc.FaceName, face, length < kFaceBytes ? length : kFaceBytes);
}

}  // namespace

CDxText::CDxText()
    : CDxElement(DX_ELE_TEXT), m_bFlag(false), m_dwFormat(kInitialFormat), m_pFont(nullptr) {
  _SetSize(SSize(100, 100));
  SetColor(kInitialColor);
}

CDxText::~CDxText() = default;

CDxText::CDxText(const CDxText& other)
    : CDxElement(other),
      m_bFlag(other.m_bFlag),
      m_dwFormat(other.m_dwFormat),
      m_strText(other.m_strText),
      m_strTextW(other.m_strTextW.c_str(), other.m_strTextW.length()),
      m_pFont(other.m_pFont) {}

CDxText& CDxText::operator=(const CDxText& other) {
  if (this == &other) return *this;
  CDxElement::operator=(other);
  m_bFlag = other.m_bFlag;
  m_dwFormat = other.m_dwFormat;
  m_strText = other.m_strText;
  m_strTextW = BaseStringW(other.m_strTextW.c_str(), other.m_strTextW.length());
  m_pFont = other.m_pFont;
  return *this;
}

bool CDxText::RenderAt(CDxRenderManager* manager, SPoint at, const SRect&) {
  if (!_GetVisiable() || m_strText.empty() || !m_pFont) return false;
  SPoint pos = at + _GetPos();
  D3DXMATRIX saved;
  // Only the element's own turning applies here; the old transform is kept in saved and put back
  // on the sprite below.
  bool began = CDxElement::BeginRender(manager, pos, saved);
  LONG x = Truncate(pos.x);
  LONG y = Truncate(pos.y);
  // Position and size are truncated: a position of (10.7, 5.2) with size 100 by 20 gives (10, 5,
  // 110, 25).
  RECT rect{x, y, x + Truncate(_GetWidth()), y + Truncate(_GetHeight())};
  m_pFont->DrawTextA(detail::SpriteOf(manager), m_strText.c_str(), -1, &rect, m_dwFormat, GetColor());
  if (began) {
    if (ID3DXSprite* sprite = detail::SpriteOf(manager)) sprite->SetTransform(&saved);
  }
  return true;
}

// Only the DT_WORDBREAK bit is taken from flags, so passing DT_WORDBREAK | DT_CENTER turns
// breaking on and leaves alignment as it was.
void CDxText::SetAutoBreak(DWORD flags) { m_dwFormat = (m_dwFormat & ~DT_WORDBREAK) | (flags & DT_WORDBREAK); }

void CDxText::SetAlignVertical(EAlignmentVertical align) {
  // Each case clears the other vertical bit, so DT_VCENTER and DT_BOTTOM are never both set. Any
  // other value leaves the format unchanged.
  switch (align) {
    case ALIGN_TOP:
      m_dwFormat &= ~(DT_VCENTER | DT_BOTTOM);
      break;
    case ALIGN_VCENTER:
      m_dwFormat = (m_dwFormat & ~DT_BOTTOM) | DT_VCENTER;
      break;
    case ALIGN_BOTTOM:
      m_dwFormat = (m_dwFormat & ~DT_VCENTER) | DT_BOTTOM;
      break;
  }
}

// Works like the vertical setter: at most one of DT_CENTER and DT_RIGHT stays set, and unknown
// values return the format unchanged.
DWORD WithHorizontalAlign(DWORD format, EAlignmentHorizontal align) {
  switch (align) {
    case ALIGN_LEFT:
      return format & ~(DT_CENTER | DT_RIGHT);
    case ALIGN_CENTER:
      return (format & ~DT_RIGHT) | DT_CENTER;
    case ALIGN_RIGHT:
      return (format & ~DT_CENTER) | DT_RIGHT;
  }
  return format;
}

void CDxText::SetAlignHorizontal(EAlignmentHorizontal align) { m_dwFormat = WithHorizontalAlign(m_dwFormat, align); }

float CDxText::GetTextHeight() {
  // Without a font there is nothing to lay out with: refused as no height at all.
  if (!m_pFont) return 0;
  RECT rect{0, 0, Truncate(_GetWidth()), Truncate(_GetHeight())};
  // With DT_CALCRECT, DrawText only measures the text, wrapping to the element's width, and
  // returns its height.
  return static_cast<float>(m_pFont->DrawTextA(nullptr, m_strText.c_str(), -1, &rect, m_dwFormat | DT_CALCRECT, 0));
}

bool CDxText::Release() {
  // The probe only recognises a null object; a dangling pointer cannot be told apart.
  if (IsBadReadPtr(this, sizeof(*this)) || IsBadWritePtr(this, sizeof(*this))) return false;
  try {
    delete this;
  } catch (...) {
    return false;
  }
  return true;
}

HDC CDxText::GetTextHDC() const { return m_pFont ? m_pFont->GetDC() : nullptr; }

bool CDxText::SetFont(const _D3DXFONT_DESCA& desc) {
  CDxRenderManager* manager = detail::RenderSystemManager();
  // The current font is replaced even when the lookup fails, so with no manager the text stops
  // drawing until a font is set.
  m_pFont = manager ? manager->GetFont(desc) : nullptr;
  return m_pFont != nullptr;
}

bool CDxText::SetFont(int height, unsigned int width, unsigned int weight, int italic, unsigned char outputPrecision,
                      unsigned char quality, const char* face) {
  D3DXFONT_DESCA desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.Height = height;
  desc.Width = width;
  desc.Weight = weight;
  desc.MipLevels = static_cast<UINT>(-2);
  desc.Italic = italic;
  desc.CharSet = DEFAULT_CHARSET;
  desc.OutputPrecision = outputPrecision;
  desc.Quality = quality;
  desc.PitchAndFamily = 0;
  SetFace(desc, face);
  return SetFont(desc);
}

bool CDxText::SetFont(int height, const BaseString& face) {
  ID3DXFont* current = m_pFont;
  if (!current) {
    CDxRenderManager* manager = detail::RenderSystemManager();
    current = manager ? manager->GetDefaultFont() : nullptr;
  }
  D3DXFONT_DESCA desc;
  // Nothing to start the description from: refused, the text keeps what it had.
  if (!current || current->GetDescA(&desc) != D3D_OK) return false;
  SetFace(desc, face.c_str());
  desc.Height = height;
  return SetFont(desc);
}

int CDxText::GetNP() { return static_cast<int>(m_strTextW.length()); }

void CDxText::SetTextFmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  BaseString text = detail::FormatLogText(format, arguments);
  va_end(arguments);
  SetText(text);
}

void CDxText::SetText(const BaseString& text) {
  if (!m_pFont) {
    CDxRenderManager* manager = detail::RenderSystemManager();
    if (manager) m_pFont = manager->GetDefaultFont();
  }
  // The comparison comes before the assignment, so only a different string reports a frame change.
  if (!(m_strText == text)) ReportFrameChange();
  m_strText = text;
  // The wide copy uses the ANSI code page. Its length in wide units (GetNP) is the unit that caret
  // positions count in.
  m_strTextW = NStringUtility::StringToWString(text, CP_ACP);
}

const BaseString& CDxText::GetText() const { return m_strText; }

float CDxText::GetWidth() {
  HDC dc = GetTextHDC();
  // A length that does not fit the int count of the extent call measures as 0, as does a text
  // without a font.
  if (!dc || m_strText.length() > 0x7FFFFFFF) return 0;
  SIZE size{0, 0};
  if (!GetTextExtentPoint32A(dc, m_strText.c_str(), static_cast<int>(m_strText.length()), &size)) return 0;
  return static_cast<float>(size.cx);
}

bool CDxText::MeasureWide(int count, int* width) {
  HDC dc = GetTextHDC();
  // A prefix longer than the text cannot be measured: nothing past its end is read.
  if (!dc || count < 0 || static_cast<size_t>(count) > m_strTextW.length()) return false;
  SIZE size{0, 0};
  if (!GetTextExtentPoint32W(dc, m_strTextW.c_str(), count, &size)) return false;
  *width = size.cx;
  return true;
}

// Returns 0 with x set to the width of the first position wide units, or 1 when x is null or that
// prefix cannot be measured. The second argument is not used.
LONG CDxText::CPtoX(int position, int, int* x) {
  if (!x) return 1;
  *x = 0;
  if (position == 0) return 0;
  int width = 0;
  if (!MeasureWide(position, &width)) return 1;
  *x = width;
  return 0;
}

LONG CDxText::XtoCP(int x, int* position, int* trailing) {
  int ignoredPosition = 0;
  int ignoredTrailing = 0;
  if (!position) position = &ignoredPosition;
  if (!trailing) trailing = &ignoredTrailing;
  // A point at or left of the text's start maps to position 0.
  if (x <= 0) {
    *position = 0;
    *trailing = 0;
    return 0;
  }
  *position = -1;
  *trailing = 0;
  int previous = 0;
  int units = GetNP();
  for (int c = 1; c <= units; ++c) {
    int width = 0;
    if (!MeasureWide(c, &width)) continue;
    if (x < width) {
      // The nearer edge of the character under x.
      *position = c - 1 + ((width - x) < (x - previous) ? 1 : 0);
      return 0;
    }
    previous = width;
  }
  *trailing = 1;
  *position = units;
  return 0;
}

}  // namespace NEngine
