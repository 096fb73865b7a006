// A pop-up list of one-line text rows in a nine-part frame. Its owner fills it, opens it upwards
// from a point and learns the chosen row from LIST_CLICK, fired on the press of a row; the press
// also hides the list. Rows and their text records are made on first need and then only move
// between the shown and the free lists, so refilling a list on every opening allocates nothing
// after its largest filling.
#pragma once

#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/nine_frame.h"

namespace NEngine {

// The row chosen in a list.
class ListEvent : public CEventArgs {
 public:
  ListEvent() : m_wRow(0) { m_strTypeName = "ListEvent"; }
  explicit ListEvent(unsigned short row) : m_wRow(row) { m_strTypeName = "ListEvent"; }
  ListEvent(const ListEvent& other) = default;
  ListEvent& operator=(const ListEvent& other) = default;

  static const BaseString LIST_CLICK;

  unsigned short m_wRow;
};

// One row element: its text centred vertically, and the number of the record it shows.
class CListItem : public CDxText {
 public:
  CListItem(float x, float width, float height);
  ~CListItem() override;

  static constexpr unsigned short kNoRow = 0xFFFF;

  unsigned short m_wRow;
};

// The text of one row, whole (the row element may show it shortened).
struct ListItem {
  unsigned short m_wRow = 0;
  BaseString m_strText;
};

class CListCtrl : public CDxContainer {
 public:
  CListCtrl();
  // Deletes every row, shown or free, and every record.
  ~CListCtrl() override;
  // A copy would hold the same rows and records as its source and delete them a second time.
  CListCtrl(const CListCtrl&) = delete;
  CListCtrl& operator=(const CListCtrl&) = delete;

  // rect is x, y, width, height. False, changing nothing, for an empty picture name or when the
  // list is built already.
  bool CreateList(const SRect& rect, const char* frame, const char* highlight, float rowHeight);
  // Rows made before the call keep their x and width.
  void NExcursion(float horizontal, float vertical);
  // False for a null or empty text, when a row cannot be made or when every row number is taken.
  bool InsertItem(const char* text, DWORD colour);
  // Stacks the shown rows from the top inset down.
  void UpdateList();
  // Sizes the list for its rows and puts its bottom-left corner on anchor; false, moving
  // nothing, while no row is shown.
  bool UpdateList(const SPoint& anchor, float width);
  bool Visiable(bool show);
  // The whole text of a row; null past the end.
  const char* GetContent(unsigned short row);
  // Empties the list; its rows and records wait for the next filling.
  bool RevertRich();

  int GetItemCount() const { return m_ListItems.GetSize(); }
  CListItem* GetItemAt(int index) const { return m_ListItems.GetAt(index); }
  int GetHoverRow() const { return m_nHoverRow; }
  float GetRowHeight() const { return m_fRowHeight; }
  CDxImage& GetHighlight() { return m_imgHighlight; }
  CDxImage& GetMouseSurface() { return m_imgMouse; }
  CDxImage& GetFramePart(NineFramePart part) { return *m_pFrame[part]; }

  using CDxContainer::OnMouseLeave;

 protected:
  TResult OnMouseShift(const CEventArgs& args);
  TResult OnMouseClick(const CEventArgs& args);
  TResult OnMouseLeave(const CEventArgs& args);

 private:
  ListItem* GetFreeTextItem();
  CListItem* GetFreeListItem(unsigned short row);
  // Null moves them all.
  bool RemoveTextItem(ListItem* record);
  bool RemoveListItem(CListItem* item);

  // The row under the pointer of a mouse event, or -1 when it is in an inset band or past the
  // rows.
  int RowAt(const CEventArgs& args) const;

  float m_fRowHeight;
  float m_fExcursionV;
  float m_fExcursionH;
  int m_nHoverRow;
  CDxImage m_imgTop;
  CDxImage m_imgBottom;
  CDxImage m_imgLeft;
  CDxImage m_imgRight;
  CDxImage m_imgCenter;
  CDxImage m_imgTopLeft;
  CDxImage m_imgBottomLeft;
  CDxImage m_imgTopRight;
  CDxImage m_imgBottomRight;
  CDxImage m_imgMouse;
  CDxImage m_imgHighlight;
  CSafePtrArray<CListItem> m_FreeListItems;
  CSafePtrArray<CListItem> m_ListItems;
  CSafePtrArray<ListItem> m_FreeTextItems;
  CSafePtrArray<ListItem> m_TextItems;
  // The frame images above in the order the frame helpers take them.
  CDxImage* m_pFrame[NINE_PART_COUNT];
};

}  // namespace NEngine
