/*
 * Builds a column header that holds one title text and one separator image for each column, in
 * insertion order, and answers the rows' questions about column kinds and widths. SetExternScene
 * must run before InsertExternalNode, because each insert reads the height and separator picture
 * it stored. m_Titles, m_Separators and m_Kinds each grow by one entry per successful insert, so
 * one index names the same column in all three. Column offsets are not stored; they are sums of
 * the titles' widths.
 */
#include "gadgets/uinte_head.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr DWORD kTitleColour = 0xFF000000;

}  // namespace

CUinteHead::CUinteHead() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_fHeight(0), m_szSeparatorPicture{} {}

CUinteHead::~CUinteHead() {
  // The children are detached before the title and separator objects are deleted below.
  RemoveAllChild();
  for (int i = 0; i < m_Titles.GetSize(); ++i) delete m_Titles.GetAt(i);
  for (int i = 0; i < m_Separators.GetSize(); ++i) delete m_Separators.GetAt(i);
}

bool CUinteHead::Initialize() { return true; }

bool CUinteHead::SetExternScene(const char* picture, float width, float height) {
  if (picture == nullptr) return false;
  m_fHeight = height;
  // snprintf cuts a name longer than MAX_PATH - 1 bytes and always terminates it; passing it
  // through "%s" keeps the name from being read as a format.
  std::snprintf(m_szSeparatorPicture, sizeof m_szSeparatorPicture, "%s", picture);
  _SetPos(SPoint(0, 0));
  _SetSize(SSize(width, height));
  return true;
}

bool CUinteHead::InsertExternalNode(const tagColumnItem& column, BYTE kind) {
  NEngine::CDxText* title = new (std::nothrow) NEngine::CDxText;
  NEngine::CDxImage* separator = new (std::nothrow) NEngine::CDxImage;
  // Either allocation can fail on its own. Both are deleted (deleting null does nothing), so a
  // half-made column leaves nothing behind and no list grows.
  if (title == nullptr || separator == nullptr) {
    delete title;
    delete separator;
    return false;
  }
  // The new column's index is the title count before the add, for example 0 for the first column.
  const WORD index = static_cast<WORD>(m_Titles.GetSize());
  AddChild(title);
  AddChild(separator);
  m_Titles.Add(title);
  m_Separators.Add(separator);
  m_Kinds.push_back(kind);
  title->SetColor(kTitleColour);
  title->SetAlignVertical(NEngine::ALIGN_VCENTER);
  title->SetAlignHorizontal(NEngine::ALIGN_CENTER);
  title->SetText(std::string(column.szName, strnlen(column.szName, sizeof column.szName)).c_str());
  // The title starts at the summed width of the earlier titles: earlier widths 80 and 60 put
  // column 2 at x 140.
  title->_SetPos(SPoint(QueryFrontWidth(index), 0));
  title->_SetSize(SSize(column.wWidth, m_fHeight));
  separator->Load("%s", m_szSeparatorPicture);
  // The separator sits at this title's right edge. QueryFrontWidth(index + 1) already includes the
  // width just set, since the title is in m_Titles by now; widths 80, 60 and 50 put the third
  // separator at x 190, y 1.
  separator->_SetPos(SPoint(QueryFrontWidth(index + 1), 1));
  return true;
}

bool CUinteHead::ModifyExternalName(WORD index, const char* title) {
  NEngine::CDxText* text = m_Titles.GetAt(index);
  if (text == nullptr) return false;
  text->SetText(title != nullptr ? title : "");
  return true;
}

BYTE CUinteHead::GetExternalCount() const { return static_cast<BYTE>(m_Kinds.size()); }

float CUinteHead::QueryFrontWidth(WORD n) {
  // An n equal to the count is allowed and sums every title; only an n past the count gives 0.
  if (n > m_Titles.GetSize()) return 0;
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += m_Titles.GetAt(i)->_GetWidth();
  return sum;
}

BYTE CUinteHead::QueryExternalStyle(WORD i) { return i < m_Kinds.size() ? m_Kinds[i] : kNoColumn; }

WORD CUinteHead::QueryExternalWidth(WORD i) {
  NEngine::CDxText* title = m_Titles.GetAt(i);
  // The float width is truncated to a WORD, so 79.6 becomes 79.
  return title != nullptr ? static_cast<WORD>(title->_GetWidth()) : 0xFFFF;
}

// Both mouse handlers report the event as handled without acting on it.
NEngine::TResult CUinteHead::OnMouseLBUp(const NEngine::CEventArgs&) { return NEngine::TR_HANDLED; }

NEngine::TResult CUinteHead::OnMouseMove(const NEngine::CEventArgs&) { return NEngine::TR_HANDLED; }
