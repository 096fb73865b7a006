// A row of the tree view and the one-operation interface through which rows tell their tree what
// the pointer did to them.
//
// A row is a container holding an expand toggle (two square cells: collapsed, expanded), an icon
// (a strip of square cells) and a text, followed by its child rows. Child rows are placed relative
// to their parent row by the tree's layout, so a whole branch moves with its parent. Rows are
// created by the tree and deleted only through OnRemoveItem on an ancestor or the tree; deleting a
// row directly still takes it out of its parent and out of the tree's selection.
#pragma once

#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"

namespace NEngine {

class CTreeItem;

// What a row tells its tree. TREE_REMOVE is sent for a row that is about to be deleted, so the
// tree can forget it before the pointer goes stale.
enum ETreeNotify : unsigned char {
  TREE_EXPAND = 1,
  TREE_REDUCE = 2,
  TREE_SELECT = 4,
  TREE_HOVER = 8,
  TREE_LEAVE = 32,
  TREE_REMOVE = 64,
};

// The state bits of a row.
enum ETreeItemState : unsigned char {
  TREE_ITEM_EXPANDED = 1,
  TREE_ITEM_COLLAPSED = 2,
  TREE_ITEM_SELECTED = 4,
  // Placed by the tree's layout; the root lacks it and stays where its owner put it.
  TREE_ITEM_PLACED = 16,
};

class ITreeCtrl {
 public:
  virtual bool OnNotifyEvent(unsigned char code, CTreeItem* item) = 0;

 protected:
  ITreeCtrl() = default;
  ITreeCtrl(const ITreeCtrl&) = default;
  ITreeCtrl& operator=(const ITreeCtrl&) = default;
  ~ITreeCtrl() = default;
};

class CTreeItem : public CDxContainer {
 public:
  // Hidden, collapsed and placeable, mouse input on, no tree and no parent.
  CTreeItem();
  // As above, reporting to tree, rect.right wide and rect.bottom high.
  CTreeItem(ITreeCtrl* tree, const SRect& rect, float rowHeight, unsigned key);
  // Takes the row out of its parent and out of its tree's selection; the child rows are left to
  // their owner (they lose their parent and no longer report to the tree).
  ~CTreeItem() override;
  // A copy is a detached row: the look, key, layer, indent and user data of its source, but no
  // tree, no parent, no children and no selection. Two rows never share child rows.
  CTreeItem(const CTreeItem& other);
  // Takes the source's look and values; the target keeps its own tree, parent, children and
  // selection mark.
  CTreeItem& operator=(const CTreeItem& other);

  // Makes the row a root: layer 0, shown, mouse on, state bits `bits` toggled off.
  bool InitItem(unsigned char bits);
  // Builds the row: toggle, icon and text in that order. False unless the text and the icon
  // picture are non-empty. style bit 2 hides the toggle (a leaf), bit 1 the icon.
  bool InitItem(const char* toggle, const char* icon, const char* text, unsigned layer, float gap,
                unsigned char style);
  // Appends a child row. False for null, for this row or one of its ancestors, and for a row
  // that already has a parent. A row hiding its toggle shows it (and its icon) once it has one.
  bool PushItem(CTreeItem* child);

  DWORD GetItemKey() const { return m_dwKey; }
  DWORD GetItemLay() const { return m_dwLayer; }
  int GetItemCount() const { return m_Items.GetSize(); }
  const char* GetItemText() const { return m_Text.GetText().c_str(); }
  // The first child row with the key, else null.
  CTreeItem* GetItemObj(unsigned key) const;
  // Null outside 0..count-1.
  CTreeItem* GetItemObj(int index) const;
  CTreeItem* GetParent() const { return m_pParentItem; }
  // The parent field only: the row is not moved between child lists. A parent inside the row's
  // own branch is refused.
  void SetParent(CTreeItem* parent);
  void* GetDataPtr() const { return m_pData; }
  void SetDataIndex(void* data) { m_pData = data; }
  bool SetObjIndent(float indent);
  // False for null.
  bool SetItemText(const char* text);
  // printf rules; false when the text cannot be formatted. A template, so that a call with the
  // text alone is never ambiguous with the plain form.
  template <class First, class... Rest>
  bool SetItemText(const char* format, First first, Rest... rest) {
    return FormatItemText(format, first, rest...);
  }
  // Shows icon cell n; false (the cell unchanged) without a picture or past the strip's end.
  bool SetIconIndex(unsigned char n);
  bool SetTextColor(DWORD color);
  bool SetTextStyle(int height, unsigned width, unsigned weight, int italic, unsigned char outputPrecision,
                    unsigned char quality, const char* face);

  // true: shows the child rows and marks the row expanded. false: expands every ancestor, not
  // the row itself.
  void OnExpandItem(bool self);
  // true: hides the child rows. false: hides and collapses the whole branch. Either way the row
  // is marked collapsed.
  void OnReduceItem(bool childrenOnly);
  // Whether the row (or, with skipSelf, its parent) or an ancestor is collapsed.
  bool OnReduceOver(bool skipSelf);
  // Toggles off the bits of clear that are set, sets the bits of set, and shows the toggle cell
  // of the state.
  bool OnModifyItem(unsigned char set, unsigned char clear);
  // Deletes one child row and its branch, or with null every child row. A row that is not a
  // child is left alone.
  bool OnRemoveItem(CTreeItem* child);
  // One layout pass over the row and its expanded branch: places the rows from the target on,
  // relative to their parents, and adds the heights passed over to height.
  bool OnUpdateItem(CTreeItem* target, float indent, float parentIndent, unsigned char visible, float& height,
                    bool& reached);

  BYTE GetState() const { return m_byState; }
  float GetIndent() const { return m_fIndent; }
  float GetRowHeight() const { return m_fRowHeight; }
  ITreeCtrl* GetTree() const { return m_pTree; }
  CDxImage& GetToggle() { return m_Toggle; }
  CDxImage& GetIcon() { return m_Icon; }
  CDxText& GetText() { return m_Text; }

 protected:
  // A press on the toggle, icon or text: icon and text select first; then the row expands or
  // collapses.
  TResult OnClickEvent(const CEventArgs& args);
  TResult OnShiftEvent(const CEventArgs& args);
  TResult OnLeaveEvent(const CEventArgs& args);

 private:
  friend class CTreeCtrl;

  bool FormatItemText(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool IsBuilt() const;
  // Adds toggle, icon and text as children (once) and hooks them to this row.
  void Assemble();
  // Tells the tree; false when the row was deleted meanwhile (a handler of the tree's event may
  // delete rows).
  bool Notify(unsigned char code);
  bool IsAncestorOrSelf(const CTreeItem* item) const;
  // The branch stops reporting to any tree.
  void ForgetTree();
  // Deletes a row of the child list with its branch, telling the tree first.
  void DeleteChild(CTreeItem* child);

  BYTE m_byState;
  DWORD m_dwKey;
  DWORD m_dwLayer;
  float m_fIndent;
  float m_fRowHeight;
  void* m_pData;
  CDxImage m_Icon;
  CDxImage m_Toggle;
  CDxText m_Text;
  ITreeCtrl* m_pTree;
  CTreeItem* m_pParentItem;
  CSafePtrArray<CTreeItem> m_Items;
  // Set while the row waits for its tree to return, so the row can tell whether it survived.
  bool* m_pDestroyed;
};

}  // namespace NEngine
