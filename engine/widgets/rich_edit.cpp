#include "engine/widgets/rich_edit.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/string_utility.h"
#include "engine/base/truncate.h"
#include "engine/widgets/text_ex.h"
#include "platform/win32/kernel/codepage.h"

namespace NEngine {

namespace {

// The multi-line text's line breaking, run on a font and width of our choosing: the chat text
// wraps exactly as an edit of the same font and width would show it.
class CLineBreaker : public CTextEx {
 public:
  // A null font breaks in the render system's default font, as the line will be drawn then.
  void Break(ID3DXFont* font, float width, const BaseStringW& text) {
    m_pFont = font;
    // No width at all (a view narrower than its margins) wraps nowhere but at line feeds.
    m_bAutoWarp = width > 0;
    CDxElement::_SetWidth(width);
    m_strContent = text;
    Analyse();
  }
};

BaseString TrimBreaks(const BaseString& line) {
  size_t from = 0, to = line.length();
  const char* s = line.c_str();
  while (from < to && (s[from] == '\r' || s[from] == '\n')) ++from;
  while (to > from && (s[to - 1] == '\r' || s[to - 1] == '\n')) --to;
  return from == 0 && to == line.length() ? line : BaseString(s + from, to - from);
}

}  // namespace

CRichItem::CRichItem() = default;
CRichItem::~CRichItem() = default;

CRichEdit::CRichEdit() : m_fExcursionX(0), m_fLineGap(0), m_dwTextColor(0) {
  std::memset(&m_FontDesc, 0, sizeof(m_FontDesc));
}

CRichEdit::~CRichEdit() {
  RevertRich();
  RemoveChild(&m_Background);
}

bool CRichEdit::CreateRich(const SRect& rect, const char* background, float xInset, float lineGap) {
  _SetPos(SPoint(rect.left, rect.top));
  _SetSize(SSize(rect.right, rect.bottom));
  m_fExcursionX = xInset;
  m_fLineGap = lineGap;
  if (m_Background._GetParent() != this) AddChildAt(&m_Background, 0);
  // The name is a plain name: a '%' in it must not be read as a conversion.
  if (background && *background) m_Background.Load("%s", background);
  _SetEnableMouse(true);
  m_Background._SetEnableMouse(true);
  m_Background._SetPos(SPoint(0, 0));
  m_Background._SetSize(SSize(rect.right, rect.bottom));
  return true;
}

bool CRichEdit::ModifyFont(int height, unsigned int width, unsigned int weight, int italic,
                           unsigned char outputPrecision, unsigned char quality, const char* face, DWORD colour) {
  if (!face || !*face) return false;
  const size_t length = std::strlen(face);
  // A longer name cannot be stored whole, and a cut one names no face.
  if (length >= sizeof(m_FontDesc.FaceName)) return false;
  m_FontDesc.Height = height;
  m_FontDesc.Width = width;
  m_FontDesc.Weight = weight;
  m_FontDesc.Italic = italic;
  m_FontDesc.OutputPrecision = outputPrecision;
  m_FontDesc.Quality = quality;
  m_dwTextColor = colour;
  std::memset(m_FontDesc.FaceName, 0, sizeof(m_FontDesc.FaceName));
  std::memcpy(m_FontDesc.FaceName, face, length);
  return true;
}

bool CRichEdit::InsertText(const char* text) {
  return InsertText(text, m_FontDesc.Height, m_FontDesc.Weight, m_FontDesc.FaceName, m_dwTextColor);
}

bool CRichEdit::InsertText(const char* text, DWORD colour) {
  return InsertText(text, m_FontDesc.Height, m_FontDesc.Weight, m_FontDesc.FaceName, colour);
}

bool CRichEdit::InsertText(const char* text, int height, unsigned int weight, const char* face, DWORD colour) {
  if (!text || !*text) return false;
  const float width = _GetWidth() - m_fExcursionX - 16;
  auto make = [&]() -> CRichItem* {
    CRichItem* item = new (std::nothrow) CRichItem;
    if (!item) return nullptr;
    item->_SetWidth(width);
    item->SetFont(height, m_FontDesc.Width, weight, m_FontDesc.Italic, m_FontDesc.OutputPrecision, m_FontDesc.Quality,
                  face);
    return item;
  };
  CRichItem* first = make();
  if (!first) return false;

  CLineBreaker breaker;
  breaker.Break(first->GetFont(), width, NStringUtility::StringToWString(BaseString(text), CP_THREAD_ACP));
  const float lineHeight = static_cast<float>(breaker.GetLineTextHeight());
  const std::vector<CTextEx::SLineInfo>& lines = breaker.GetLayout().m_vecLines;
  if (lines.empty()) {
    // The breaking always gives a first line; should it ever not, the element is not leaked.
    delete first;
    return true;
  }
  const size_t count = lines.size();
  for (size_t i = 0; i < count; ++i) {
    const BaseString line = TrimBreaks(NStringUtility::WStringToString(lines[i].m_strText, CP_THREAD_ACP));
    // A text ending in a line feed does not leave an empty line behind it.
    if (i > 0 && i + 1 == count && line.empty()) break;
    CRichItem* item = i == 0 ? first : make();
    if (!item) return false;
    item->_SetHeight(lineHeight);
    item->SetColor(colour);
    item->SetText(line);
    InsertItem(item);
  }
  return true;
}

bool CRichEdit::InsertItem(CDxElement* line) {
  if (!line) return false;
  line->_SetX(m_fExcursionX);
  if (CDxElement* last = m_Lines.GetAt(m_Lines.GetSize() - 1))
    line->_SetY(static_cast<float>(Truncate(last->_GetY() + last->_GetHeight())) + m_fLineGap);
  m_Lines.Add(line);
  GetClient()._SetSize(SSize(_GetWidth(), static_cast<float>(Truncate(line->_GetY() + line->_GetHeight()))));
  UpdateScrollSize(true, SPoint(0, 0));
  return true;
}

void CRichEdit::RevertRich() {
  // Each line leaves the client container as it is destroyed.
  for (int i = 0; i < m_Lines.GetSize(); ++i) delete m_Lines.GetAt(i);
  m_Lines.RemoveAll();
}

void CRichEdit::RemoveFirstLines(int count) {
  count = std::min(count, m_Lines.GetSize());
  if (count <= 0) return;
  if (count == m_Lines.GetSize()) {
    RevertRich();
  } else {
    const float shift = m_Lines.GetAt(count)->_GetY() - m_Lines.GetAt(0)->_GetY();
    // Each line leaves the client container as it is destroyed.
    for (int i = 0; i < count; ++i) delete m_Lines.GetAt(i);
    for (int i = 0; i < count; ++i) m_Lines.RemoveAt(0);
    for (int i = 0; i < m_Lines.GetSize(); ++i) {
      CDxElement* line = m_Lines.GetAt(i);
      line->_SetY(line->_GetY() - shift);
    }
  }
  GetClient()._SetSize(SSize(_GetWidth(), static_cast<float>(GetTotalHeight())));
  UpdateScrollSize(true, SPoint(0, 0));
}

void CRichEdit::UpdateView(float top) {
  CDxContainer& client = GetClient();
  client.RemoveAllChild();
  const int count = m_Lines.GetSize();
  if (count == 0) return;
  client._SetY(0.0f - static_cast<float>(Truncate(top)));
  const float bottom = top + _GetHeight();
  // The last line starting at or above the top: the one crossing the top edge.
  int low = 0, high = count - 1, first = 0;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    if (m_Lines.GetAt(middle)->_GetY() <= top) {
      first = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  for (int i = first; i < count; ++i) {
    CDxElement* line = m_Lines.GetAt(i);
    if (!(line->_GetY() < bottom)) break;
    client.AddChild(line);
  }
}

int CRichEdit::GetTotalHeight() const {
  CDxElement* last = m_Lines.GetAt(m_Lines.GetSize() - 1);
  return last ? Truncate(last->_GetY() + last->_GetHeight()) : 0;
}

TResult CRichEdit::OnScrollChangedV(const CEventArgs&) {
  UpdateView(GetVScroll().GetViewPos());
  return TR_HANDLED;
}

}  // namespace NEngine
