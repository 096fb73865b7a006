// The tree view: rows of CTreeItem under an invisible root, with a hover bar and a selection bar
// drawn behind the rows over a row background cut to whole rows, a tooltip with the row's text,
// and a stepped scroll bar fed with the content height. A press on a row's icon or text selects
// it and fires "ITEM_CLICK"; every press on a row expands or collapses it.
//
// Rows report to the tree through ITreeCtrl; the scroll bar moves the rows through IScrollExtend,
// one row a step, by moving the root. The wheel over the tree goes to the scroll bar (three rows a
// notch, as Windows lists scroll), or moves the rows itself when there is no bar. The tree owns
// its root and every row under it; the tooltip panel and the scroll bars are the owner's.
#pragma once

#include "engine/base/base_string.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/scroll_sink.h"
#include "engine/visuals/image.h"
#include "engine/widgets/tree_item.h"

namespace NEngine {

class CTipControl;

// The event of a row: the sender is the row.
class TreeEvent : public CObjectEvent<CTreeItem> {
 public:
  TreeEvent() { m_strTypeName = "TreeEvent"; }
  explicit TreeEvent(CTreeItem* item) : CObjectEvent<CTreeItem>(item) { m_strTypeName = "NEngine::TreeEvent"; }
  TreeEvent(const TreeEvent& other) = default;
  TreeEvent& operator=(const TreeEvent& other) = default;

  // A row was pressed on its icon or text and is now selected.
  static const BaseString ITEM_CLICK;
};

class CTreeCtrl : public CDxContainer, public ITreeCtrl, public IScrollExtend {
 public:
  // Rows wheeled by one notch of the wheel.
  static constexpr int kWheelRows = 3;

  // Clipped to its rectangle, mouse input on, not built.
  CTreeCtrl();
  // rect gives x, y, width and height.
  explicit CTreeCtrl(const SRect& rect);
  // Deletes every row and the root.
  ~CTreeCtrl() override;
  // A copy of a built tree is built with the same look and its own copies of every row (the
  // selection follows to the copied row); it shares the tooltip panel but has no scroll bars
  // until TreeScroll. Assignment replaces the target's rows with copies of the source's.
  CTreeCtrl(const CTreeCtrl& other);
  CTreeCtrl& operator=(const CTreeCtrl& other);

  void InitCreate(CTipControl* tip);
  // Stores both bars and connects each to this tree; only the second is told the content size.
  void TreeScroll(IScrollSink* first, IScrollSink* second);
  // Builds the tree: row background, hover bar and selection bar (halves of the bars picture),
  // then the root. Nothing for a null or empty toggle picture, or when built already.
  void TreeCreate(const char* toggle, const char* bars, const char* background, float rowHeight);
  // Places the tree at rect (x, y, width, height) first; the bars take the tree's width and the
  // row height, the hover bar the right half of the bars picture.
  void TreeCreate(const char* toggle, const char* bars, const char* background, const SRect& rect,
                  float rowHeight);
  // Moves the root and the row background to (x, y), cuts the background to the whole rows
  // down to the tree's bottom (none when there is no room) and lays the rows out.
  bool UpdateRoot(float x, float y);
  // Places the tree at rect (x, y, width, height) and re-cuts the row background.
  bool UpdateCtrl(const SRect& rect);
  // Lays the rows out, placing those from target on (all for null or the root), and tells the
  // second bar the content size. False without a root.
  bool UpdateCtrl(CTreeItem* target);
  // Collapses everything but the path to item (and item's own children), then lays out.
  bool ReduceExcl(CTreeItem* item);
  // Makes the second bar the UI root's scroll target.
  bool SetFocusRoll();
  // Deletes every row and the root; the argument is not used.
  bool OnRemoveItem(CTreeItem* item);
  float GetItemHeigh() const { return m_fRowHeight; }
  CTreeItem* GetRoot() const { return m_pRoot; }
  // The child of parent (the root for null) with the key; null for a parent of another tree.
  CTreeItem* GetItem(unsigned key, CTreeItem* parent);
  // A new row under parent (the root for null), hidden until its parent expands and placed by
  // the next layout. Null without a root or for a parent of another tree.
  CTreeItem* InsertItem(CTreeItem* parent, const char* text, const char* icon, unsigned key, unsigned layer,
                        unsigned char style, float gap);

  // Rows of other trees are refused (false) except when they leave or are removed.
  bool OnNotifyEvent(unsigned char code, CTreeItem* item) override;
  // how bit 2: move the rows by `rows` (kept between the first row and the last step the bar
  // can reach); bit 4: back to the first row. Both bars hide.
  bool OnScrollEnlarge(int rows, unsigned char how) override;
  bool OnMouseWheeled(const SMouseEvent& e) override;

  CTreeItem* GetSelect() const { return m_pSelect; }
  CTipControl* GetTipControl() const { return m_pTip; }
  IScrollSink* GetScrollSink() const { return m_pSecondSink; }
  float GetContentHeight() const { return m_fContentHeight; }
  const BaseString& GetTogglePicture() const { return m_strToggle; }
  CDxImage& GetHoverBar() { return m_HoverBar; }
  CDxImage& GetSelectBar() { return m_SelectBar; }
  CDxImage& GetRowBack() { return m_RowBack; }

 private:
  void Build(const char* bars, const char* background, float rowHeight, bool placed);
  // Puts the row background and the two bars among the children, each once, behind the rows.
  void AttachBars();
  // Cuts the row background to the whole rows between y and the tree's bottom.
  void CutRowBack(float y);
  // The selection bar follows the selected row while it is seen; otherwise the selection drops.
  void CheckSelection();
  void DropSelection();
  bool Contains(const CTreeItem* item) const;
  // Gives this tree a copy of the source's rows.
  void CopyRows(const CTreeCtrl& other);
  CTreeItem* CopyBranch(const CTreeItem& source, const CTreeItem* sourceSelect);
  // The farthest row the rows can be scrolled to, as the bar counts its steps.
  float LastFirstRow() const;
  // The bar's offset of a row from the tree's top.
  float RowY(CTreeItem* item) { return item->GetRealY() - GetRealY(); }

  CDxImage m_HoverBar;
  CDxImage m_SelectBar;
  CDxImage m_RowBack;
  float m_fContentHeight;
  float m_fRowHeight;
  BaseString m_strToggle;
  CTreeItem* m_pRoot;
  CTreeItem* m_pSelect;
  CTipControl* m_pTip;
  IScrollSink* m_pFirstSink;
  IScrollSink* m_pSecondSink;
};

}  // namespace NEngine
