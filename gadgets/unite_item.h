// One row of the user list: a cell per column, a picture or a text as the header says, laid out
// at the header's column offsets. The row owns its cells.
#pragma once

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "gadgets/uinte_head.h"

class CUniteItem : public NEngine::CDxContainer {
 public:
  CUniteItem();
  // Deletes the cells.
  ~CUniteItem() override;
  // A copy would delete the same cells.
  CUniteItem(const CUniteItem&) = delete;
  CUniteItem& operator=(const CUniteItem&) = delete;

  // False for a null header.
  bool Initialize(IUHeadSink* header, float height, LONG key);
  LONG GetKeyValue() const { return m_nKey; }
  bool EqualValue(LONG key) const { return m_nKey == key; }
  // Whether the row has at least n cells.
  bool IsInitOver(int n) const { return m_Cells.GetSize() >= n; }
  // Appends the next column's cell holding value; false without a header or value, or when the
  // row already has columnCount cells.
  bool UpdateData(const char* value, WORD columnCount);
  // The text of a text column; false for a picture column or one that does not exist.
  bool QueryItemNode(WORD column, BaseString& out) const;
  // Gives a cell a new width and moves the later cells by the difference from its title's width.
  bool ModifyItemNode(WORD column, float width);
  // A new value for a cell: a picture name or a text, as its column's kind says.
  bool ModifyItemNode(WORD column, const char* value);

  int GetCellCount() const { return m_Cells.GetSize(); }
  NEngine::CDxElement* GetCell(int column) const { return m_Cells.GetAt(column); }
  float GetRowHeight() const { return m_fHeight; }

 private:
  float m_fHeight;
  LONG m_nKey;
  IUHeadSink* m_pHeader;
  CSafePtrArray<NEngine::CDxElement> m_Cells;
};
