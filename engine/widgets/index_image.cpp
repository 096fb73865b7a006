/*
 * Shows one cell of a rows by columns grid cut from a picture. BaseInitRect divides the picture's
 * real size by the grid to get the cell size. SetImage then clips the picture to one cell, counted
 * row by row, and records the cell's index.
 */
#include "engine/widgets/index_image.h"

namespace NEngine {

CIndexImage::CIndexImage() : m_fCellWidth(0), m_fCellHeight(0), m_dwRows(1), m_dwColumns(1), m_nIndex(0) {}

CIndexImage::~CIndexImage() = default;

CIndexImage::CIndexImage(const CIndexImage& other)
    : CDxImage(other),
      m_fCellWidth(other.m_fCellWidth),
      m_fCellHeight(other.m_fCellHeight),
      m_dwRows(other.m_dwRows),
      m_dwColumns(other.m_dwColumns),
      m_nIndex(other.m_nIndex) {}

CIndexImage& CIndexImage::operator=(const CIndexImage& other) {
  if (this == &other) return *this;
  CDxImage::operator=(other);
  m_fCellWidth = other.m_fCellWidth;
  m_fCellHeight = other.m_fCellHeight;
  m_dwRows = other.m_dwRows;
  m_dwColumns = other.m_dwColumns;
  m_nIndex = other.m_nIndex;
  return *this;
}

bool CIndexImage::LoadResource(const BaseString& name) { return CDxImage::LoadResource(name); }

bool CIndexImage::LoadResource(const BaseString& name, DWORD rows, DWORD columns) {
  const bool loaded = CDxImage::LoadResource(name);
  // The grid is set up even when the load failed; when it is refused, the clip uses the previous
  // cell size.
  BaseInitRect(rows, columns);
  // Clipping needs a bound picture; an unbound image keeps its clip.
  SetCliperRect(SRect(0, 0, m_fCellWidth, m_fCellHeight));
  return loaded;
}

bool CIndexImage::BaseInitRect(DWORD rows, DWORD columns) {
  if (rows == 0 || columns == 0) return false;
  m_dwRows = rows;
  m_dwColumns = columns;
  const SSize& real = GetRealSize();
  // A 256 by 64 picture with 2 rows and 4 columns gives cells of 64 by 32.
  m_fCellWidth = real.width / static_cast<float>(columns);
  m_fCellHeight = real.height / static_cast<float>(rows);
  _SetSize(SSize(m_fCellWidth, m_fCellHeight));
  return true;
}

void CIndexImage::InitRect(int n, bool horizontal) {
  // A count of zero or less leaves the grid unchanged.
  if (n <= 0) return;
  if (horizontal)
    BaseInitRect(1, static_cast<DWORD>(n));
  else
    BaseInitRect(static_cast<DWORD>(n), 1);
}

void CIndexImage::SetImage(DWORD row, DWORD column) {
  // For row 1, column 2 in 4 columns, the index is 6 and, with 64 by 32 cells, the clip starts at
  // 128, 32.
  m_nIndex = static_cast<int>(row * m_dwColumns + column);
  const SSize kept = _GetSize();
  const float left = static_cast<float>(column) * m_fCellWidth;
  const float top = static_cast<float>(row) * m_fCellHeight;
  SetCliperRect(SRect(left, top, left + m_fCellWidth, top + m_fCellHeight));
  // Clipping changes the element's size, so the size saved before the clip is put back.
  _SetSize(kept);
}

// n 6 with 4 columns gives row 1, column 2. The column count is never 0, because it starts at 1
// and BaseInitRect refuses 0.
void CIndexImage::SetImage(DWORD n) { SetImage(n / m_dwColumns, n % m_dwColumns); }

}  // namespace NEngine
