// An image element that shows one cell of a strip: a picture cut into a grid of rows x columns
// cells of equal size (digit strips, face sheets, state strips). A cell is shown by clipping the
// picture to it, which also gives the element the cell's size unless it was stretched.
//
// Widgets and views of other libraries derive from it and override by slot, so it adds no
// virtual operation of its own. A grid of 0 rows or columns is refused (the cell size and the
// cell choice divide by them): the earlier grid stays.
#pragma once

#include "engine/visuals/image.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CIndexImage : public CDxImage {
 public:
  CIndexImage();
  ~CIndexImage() override;
  CIndexImage(const CIndexImage& other);
  CIndexImage& operator=(const CIndexImage& other);

  // Loads the picture exactly as an image does; the grid is left alone.
  bool LoadResource(const BaseString& name) override;
  // Loads the picture, sets up the grid from the size it reports (even when the load failed)
  // and shows cell 0 at cell size. The current cell index is kept.
  bool LoadResource(const BaseString& name, DWORD rows, DWORD columns);
  // One row of n cells when horizontal, else one column of n.
  void InitRect(int n, bool horizontal);
  // Shows the cell at row, column and keeps the element's present (perhaps stretched) size.
  void SetImage(DWORD row, DWORD column);
  // Shows cell n counted row by row.
  void SetImage(DWORD n);
  int GetIndexId() const { return m_nIndex; }

  float GetCellWidth() const { return m_fCellWidth; }
  float GetCellHeight() const { return m_fCellHeight; }
  DWORD GetRowCount() const { return m_dwRows; }
  DWORD GetColumnCount() const { return m_dwColumns; }

 protected:
  // Stores the grid, sizes a cell from the picture's real size and gives the element that size.
  // False, with nothing changed, for 0 rows or columns.
  bool BaseInitRect(DWORD rows, DWORD columns);

  friend class CNumberImage;

 private:
  float m_fCellWidth;
  float m_fCellHeight;
  DWORD m_dwRows;
  DWORD m_dwColumns;
  int m_nIndex;
};

}  // namespace NEngine
