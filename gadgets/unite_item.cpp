/*
 * Builds a row container whose cells are appended one per UpdateData call, left to right. Each new
 * cell's kind, width and x position come from the header through IUHeadSink, looked up at the
 * cell's index. Initialize must come first: the data methods return false until a header is set.
 * The row does not own the header pointer but does own its cells. A cell's position in m_Cells is
 * the column index used by QueryItemNode and by both ModifyItemNode overloads.
 */
#include "gadgets/unite_item.h"

#include <new>

#include "engine/visuals/image.h"
#include "engine/visuals/text.h"

namespace {

constexpr DWORD kCellTextColour = 0xFF000000;

}  // namespace

CUniteItem::CUniteItem() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_fHeight(0), m_nKey(-1), m_pHeader(nullptr) {}

CUniteItem::~CUniteItem() {
  // The cells are detached from the container before they are deleted.
  RemoveAllChild();
  for (int i = 0; i < m_Cells.GetSize(); ++i) delete m_Cells.GetAt(i);
}

bool CUniteItem::Initialize(IUHeadSink* header, float height, LONG key) {
  if (header == nullptr) return false;
  m_pHeader = header;
  m_fHeight = height;
  m_nKey = key;
  return true;
}

bool CUniteItem::UpdateData(const char* value, WORD columnCount) {
  // Once a row holds columnCount cells it refuses further values, so a call past the last column
  // returns false.
  if (m_pHeader == nullptr || value == nullptr || m_Cells.GetSize() >= columnCount) return false;
  // The next column is the current cell count: a row with two cells fills column 2.
  const WORD index = static_cast<WORD>(m_Cells.GetSize());
  const float width = m_pHeader->QueryExternalWidth(index);
  NEngine::CDxElement* cell = nullptr;
  switch (m_pHeader->QueryExternalStyle(index)) {
    case kColumnPicture: {
      NEngine::CDxImage* picture = new (std::nothrow) NEngine::CDxImage;
      if (picture == nullptr) return false;
      picture->Load("%s", value);
      cell = picture;
      break;
    }
    case kColumnText: {
      NEngine::CDxText* text = new (std::nothrow) NEngine::CDxText;
      if (text == nullptr) return false;
      text->SetText(value);
      text->SetColor(kCellTextColour);
      text->SetAlignVertical(NEngine::ALIGN_VCENTER);
      text->SetAlignHorizontal(NEngine::ALIGN_CENTER);
      cell = text;
      break;
    }
    // A column whose kind is neither picture nor text adds no cell, yet the call still reports
    // success.
    default:
      return true;
  }
  // The cell is sized before AddChild and placed after it, at the summed width of the earlier
  // titles; titles 80 and 60 put column 2's cell at x 140.
  cell->_SetSize(SSize(width, m_fHeight));
  AddChild(cell);
  m_Cells.Add(cell);
  cell->_SetX(m_pHeader->QueryFrontWidth(index));
  return true;
}

bool CUniteItem::QueryItemNode(WORD column, BaseString& out) const {
  // Only a text column is read. The dynamic_cast below then confirms that the stored cell really
  // is a text before GetText is called.
  if (m_pHeader == nullptr || m_pHeader->QueryExternalStyle(column) != kColumnText) return false;
  auto* text = dynamic_cast<NEngine::CDxText*>(m_Cells.GetAt(column));
  if (text == nullptr) return false;
  out = text->GetText();
  return true;
}

bool CUniteItem::ModifyItemNode(WORD column, float width) {
  NEngine::CDxElement* cell = m_Cells.GetAt(column);
  if (cell == nullptr || m_pHeader == nullptr) return false;
  cell->_SetWidth(width);
  // The shift is measured against the header title's width, not the cell's previous width. With a
  // title of 80 and a new width of 100, every later cell moves right by 20.
  const float shift = width - m_pHeader->QueryExternalWidth(column);
  // column + 1 is computed in int, so the loop start cannot wrap for a large WORD.
  for (int i = column + 1; i < m_Cells.GetSize(); ++i) {
    NEngine::CDxElement* later = m_Cells.GetAt(i);
    later->_SetX(later->_GetX() + shift);
  }
  return true;
}

bool CUniteItem::ModifyItemNode(WORD column, const char* value) {
  NEngine::CDxElement* cell = m_Cells.GetAt(column);
  if (cell == nullptr || m_pHeader == nullptr || value == nullptr) return false;
  switch (m_pHeader->QueryExternalStyle(column)) {
    case kColumnPicture:
      if (auto* picture = dynamic_cast<NEngine::CDxImage*>(cell)) {
        picture->Load("%s", value);
        // A reloaded picture is reset to its title's width, which replaces any width set through
        // the other overload.
        picture->_SetWidth(m_pHeader->QueryExternalWidth(column));
        return true;
      }
      return false;
    case kColumnText:
      if (auto* text = dynamic_cast<NEngine::CDxText*>(cell)) {
        // A text cell keeps its current width; only the text changes.
        text->SetText(value);
        return true;
      }
      return false;
    default:
      return false;
  }
}
