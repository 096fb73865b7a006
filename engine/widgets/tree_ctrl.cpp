/*
 * Shows a scrollable tree of rows inside a clipped container. CTreeCtrl owns a root CTreeItem and
 * its branches, a row background cut to whole rows, and a hover bar and a selection bar that it
 * moves to the row concerned. TreeCreate loads the pictures and builds the root. InsertItem hangs
 * new rows under a parent that belongs to this tree, and UpdateCtrl lays the rows out, records the
 * content height and reports it to the second scroll sink. OnNotifyEvent takes expand, collapse,
 * select, hover, leave and remove codes for a row of this tree, keeping m_pSelect and the bars in
 * step. Scrolling moves the root by whole rows, either directly or through the second sink when
 * one is set.
 */
#include "engine/widgets/tree_ctrl.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/elements/ui_root.h"
#include "engine/events/input_events.h"
#include "engine/widgets/tip_control.h"

namespace NEngine {

// Fired with the selected item when OnNotifyEvent handles TREE_SELECT.
const BaseString TreeEvent::ITEM_CLICK("ITEM_CLICK");

namespace {

// The wheel delta of one notch.
constexpr int kWheelNotch = 120;

}  // namespace

CTreeCtrl::CTreeCtrl()
    : CDxContainer(DX_ELE_CONTAINER),
      m_fContentHeight(0),
      m_fRowHeight(0),
      m_pRoot(nullptr),
      m_pSelect(nullptr),
      m_pTip(nullptr),
      m_pFirstSink(nullptr),
      m_pSecondSink(nullptr) {
  SetScissorRect(true);
  _SetEnableMouse(true);
}

CTreeCtrl::CTreeCtrl(const SRect& rect) : CTreeCtrl() {
  // The rect's right and bottom are taken as width and height, not as edges: SRect(10, 20, 200,
  // 300) gives a 200 x 300 tree at (10, 20).
  CDxElement::_SetPos(SPoint(rect.left, rect.top));
  CDxElement::_SetSize(SSize(rect.right, rect.bottom));
}

CTreeCtrl::~CTreeCtrl() {
  // The rows are removed and deleted before the remaining children go. m_pSelect is cleared
  // without unmarking any row.
  if (m_pRoot) {
    m_pRoot->OnRemoveItem(nullptr);
    m_pSelect = nullptr;
    const DWORD at = GetChildIndex(m_pRoot);
    if (at != kNoChild) RemoveChildAt(at);
    delete m_pRoot;
    m_pRoot = nullptr;
  }
  RemoveAllChild();
}

CTreeCtrl::CTreeCtrl(const CTreeCtrl& other)
    : CDxContainer(other),
      ITreeCtrl(other),
      IScrollExtend(other),
      m_HoverBar(other.m_HoverBar),
      m_SelectBar(other.m_SelectBar),
      m_RowBack(other.m_RowBack),
      m_fContentHeight(other.m_fContentHeight),
      m_fRowHeight(other.m_fRowHeight),
      m_strToggle(other.m_strToggle),
      m_pRoot(nullptr),
      m_pSelect(nullptr),
      m_pTip(other.m_pTip),
      m_pFirstSink(nullptr),
      m_pSecondSink(nullptr) {
  // Scroll sinks are not copied, so a copy sends sizes to no bar until TreeScroll is called on it.
  // The selection is rebuilt by CopyRows from the source's selected row.
  CopyRows(other);
}

CTreeCtrl& CTreeCtrl::operator=(const CTreeCtrl& other) {
  if (this == &other) return *this;
  // The target's own rows are removed and deleted first, so the copied rows replace them rather
  // than join them.
  OnRemoveItem(nullptr);
  CDxContainer::operator=(other);
  m_HoverBar = other.m_HoverBar;
  m_SelectBar = other.m_SelectBar;
  m_RowBack = other.m_RowBack;
  m_fContentHeight = other.m_fContentHeight;
  m_fRowHeight = other.m_fRowHeight;
  m_strToggle = other.m_strToggle;
  m_pTip = other.m_pTip;
  // The target's bars stay: they were connected to this tree, not to the source.
  CopyRows(other);
  return *this;
}

void CTreeCtrl::CopyRows(const CTreeCtrl& other) {
  if (!other.m_pRoot) return;
  AttachBars();
  m_pRoot = CopyBranch(*other.m_pRoot, other.m_pSelect);
  AddChild(m_pRoot);
}

// Copies the item and then, depth first, each non-null child, linking every copy to its new
// parent. Only a copy whose source belonged to a tree is pointed at this one. The copy of
// sourceSelect is marked selected and becomes m_pSelect, so the copied tree keeps the same
// selected row.
CTreeItem* CTreeCtrl::CopyBranch(const CTreeItem& source, const CTreeItem* sourceSelect) {
  CTreeItem* copy = new CTreeItem(source);
  if (source.m_pTree) copy->m_pTree = this;
  if (&source == sourceSelect) {
    copy->m_byState |= TREE_ITEM_SELECTED;
    m_pSelect = copy;
  }
  for (int i = 0; i < source.m_Items.GetSize(); ++i) {
    const CTreeItem* child = source.m_Items.GetAt(i);
    if (!child) continue;
    CTreeItem* branch = CopyBranch(*child, sourceSelect);
    branch->m_pParentItem = copy;
    copy->m_Items.Add(branch);
    copy->AddChild(branch);
  }
  return copy;
}

void CTreeCtrl::AttachBars() {
  // Each part is appended only when it is not already a child, so repeated builds and copies never
  // add it twice. The row background goes in first.
  for (CDxImage* part : {&m_RowBack, &m_HoverBar, &m_SelectBar}) {
    if (GetChildIndex(part) == kNoChild) AddChild(part);
  }
}

void CTreeCtrl::InitCreate(CTipControl* tip) { m_pTip = tip; }

// Both sinks are told this tree is their scroll extent. Only the second is later sent sizes, focus
// and wheel steps.
void CTreeCtrl::TreeScroll(IScrollSink* first, IScrollSink* second) {
  m_pFirstSink = first;
  m_pSecondSink = second;
  if (first) first->ScrollExtentPtr(this);
  if (second) second->ScrollExtentPtr(this);
}

void CTreeCtrl::TreeCreate(const char* toggle, const char* bars, const char* background, float rowHeight) {
  // Refused for a null or empty toggle picture, or while a root exists. Call OnRemoveItem before
  // building again.
  if (!toggle || !*toggle || m_pRoot) return;
  m_strToggle = toggle;
  Build(bars, background, rowHeight, false);
}

void CTreeCtrl::TreeCreate(const char* toggle, const char* bars, const char* background, const SRect& rect,
                           float rowHeight) {
  if (!toggle || !*toggle || m_pRoot) return;
  _SetPos(SPoint(rect.left, rect.top));
  _SetSize(SSize(rect.right, rect.bottom));
  m_strToggle = toggle;
  Build(bars, background, rowHeight, true);
}

// The selection bar always shows the left half of the bars picture. A placed tree shows the hover
// bar from the right half and sizes both bars to the row height. Otherwise both bars show the left
// half at the picture's own height. Both bars start hidden.
void CTreeCtrl::Build(const char* bars, const char* background, float rowHeight, bool placed) {
  m_fRowHeight = rowHeight;
  // A tree whose rows were all removed builds again on the parts it already holds.
  AttachBars();
  m_HoverBar.LoadResource(bars ? bars : "");
  m_SelectBar.LoadResource(bars ? bars : "");
  m_RowBack.LoadResource(background ? background : "");

  const float width = m_SelectBar._GetWidth(), height = m_SelectBar._GetHeight();
  m_SelectBar.SetCliperRect(SRect(0, 0, width / 2, height));
  if (placed) {
    m_HoverBar.SetCliperRect(SRect(width / 2, 0, width, height));
    m_HoverBar._SetSize(SSize(_GetWidth(), m_fRowHeight));
    m_SelectBar._SetSize(SSize(_GetWidth(), m_fRowHeight));
  } else {
    m_HoverBar.SetCliperRect(SRect(0, 0, width / 2, height));
    m_HoverBar._SetSize(SSize(_GetWidth(), height));
    m_SelectBar._SetSize(SSize(_GetWidth(), height));
  }
  m_HoverBar._SetVisiable(false);
  m_SelectBar._SetVisiable(false);

  m_pRoot = new CTreeItem();
  m_pRoot->InitItem(TREE_ITEM_PLACED);
  AddChild(m_pRoot);
}

void CTreeCtrl::CutRowBack(float y) {
  double rows = 0;
  // Counts the whole rows between y and the tree's bottom. With height 200, y 20 and rows of 24:
  // trunc(180 / 24) = 7 rows, so the background is cut to 168 pixels.
  if (m_fRowHeight > 0) rows = std::trunc((static_cast<double>(_GetHeight()) - y) / m_fRowHeight);
  // A root below the tree's bottom leaves no room: the background shows no row.
  if (!(rows > 0)) rows = 0;
  const float height = static_cast<float>(rows * m_fRowHeight);
  const float width = m_RowBack._GetWidth();
  m_RowBack.SetCliperRect(SRect(0, 0, width, height));
  m_RowBack._SetSize(SSize(width, height));
}

// Moves the background and the root together, recuts the background for its new top, and lays
// every row out again.
bool CTreeCtrl::UpdateRoot(float x, float y) {
  m_RowBack._SetPos(SPoint(x, y));
  if (m_pRoot) m_pRoot->_SetPos(SPoint(x, y));
  CutRowBack(y);
  UpdateCtrl(nullptr);
  return true;
}

bool CTreeCtrl::UpdateCtrl(const SRect& rect) {
  _SetPos(SPoint(rect.left, rect.top));
  _SetSize(SSize(rect.right, rect.bottom));
  // The background keeps its top; only its row count follows the new height.
  CutRowBack(m_RowBack._GetY());
  return true;
}

bool CTreeCtrl::UpdateCtrl(CTreeItem* target) {
  if (!m_pRoot) return false;
  float height = 0;
  bool reached = target == nullptr || target == m_pRoot;
  // OnUpdateItem adds up the laid-out height in height. reached starts true only for a null target
  // or the root.
  m_pRoot->OnUpdateItem(target, 0, 0, 1, height, reached);
  m_fContentHeight = height;
  if (m_pSecondSink && m_fRowHeight > 0) {
    const float view = std::trunc(m_RowBack._GetHeight() / m_fRowHeight) * m_fRowHeight;
    // The sink gets the content plus one row as the total, one row as the step, and the
    // background's whole-row height as the view.
    m_pSecondSink->ScrollExcursion(m_fContentHeight + m_fRowHeight, m_fRowHeight, view);
  }
  return true;
}

bool CTreeCtrl::ReduceExcl(CTreeItem* item) {
  if (!m_pRoot) return false;
  // Every row collapses and the root opens. For a row of this tree, its parent is expanded with
  // both flags, and the row gets a TREE_EXPAND notice, which also rechecks the selection and the
  // scroll focus.
  m_pRoot->OnReduceItem(false);
  m_pRoot->OnExpandItem(true);
  if (item && Contains(item)) {
    if (CTreeItem* parent = item->GetParent()) {
      parent->OnExpandItem(true);
      parent->OnExpandItem(false);
    }
    OnNotifyEvent(TREE_EXPAND, item);
  }
  UpdateCtrl(nullptr);
  return true;
}

bool CTreeCtrl::SetFocusRoll() {
  if (m_pSecondSink) {
    if (CUIRoot* root = CUIRoot::SingletonPtr()) root->PermuteScroll(m_pSecondSink, false);
  }
  return true;
}

// The argument is ignored: every row is removed and the root deleted, leaving the bars and
// background attached so TreeCreate can build again.
bool CTreeCtrl::OnRemoveItem(CTreeItem*) {
  if (!m_pRoot) return true;
  m_pRoot->OnRemoveItem(nullptr);
  // Only the root itself can still be selected here.
  DropSelection();
  m_HoverBar._SetVisiable(false);
  RemoveChild(m_pRoot);
  delete m_pRoot;
  m_pRoot = nullptr;
  return true;
}

CTreeItem* CTreeCtrl::GetItem(unsigned key, CTreeItem* parent) {
  CTreeItem* at = parent ? parent : m_pRoot;
  if (!at || !Contains(at)) return nullptr;
  return at->GetItemObj(key);
}

CTreeItem* CTreeCtrl::InsertItem(CTreeItem* parent, const char* text, const char* icon, unsigned key,
                                 unsigned layer, unsigned char style, float gap) {
  // A null parent means the root. A parent outside this tree, or no root at all, returns null.
  CTreeItem* at = parent ? parent : m_pRoot;
  if (!at || !Contains(at)) return nullptr;
  // New rows span the tree's width, are one row high, and use the toggle picture given to
  // TreeCreate.
  CTreeItem* item = new CTreeItem(this, SRect(0, 0, _GetWidth(), m_fRowHeight), m_fRowHeight, key);
  item->InitItem(m_strToggle.c_str(), icon, text, layer, gap, style);
  at->PushItem(item);
  return item;
}

bool CTreeCtrl::Contains(const CTreeItem* item) const {
  if (!m_pRoot) return false;
  // Walks the parent links upward. A row is in this tree only if the walk reaches its root, so
  // rows of another tree are refused.
  for (const CTreeItem* at = item; at; at = at->GetParent()) {
    if (at == m_pRoot) return true;
  }
  return false;
}

void CTreeCtrl::DropSelection() {
  m_SelectBar._SetVisiable(false);
  if (!m_pSelect) return;
  CTreeItem* was = m_pSelect;
  m_pSelect = nullptr;
  was->OnModifyItem(0, TREE_ITEM_SELECTED);
}

void CTreeCtrl::CheckSelection() {
  if (!m_pSelect) return;
  CTreeItem* parent = m_pSelect->GetParent();
  // The selection bar follows the selected row while that row is visible and its parent does not
  // report OnReduceOver. Otherwise the selection is dropped.
  if (m_pSelect->_GetVisiable() && (!parent || !parent->OnReduceOver(false))) {
    m_SelectBar._SetVisiable(true);
    m_SelectBar._SetY(RowY(m_pSelect));
    return;
  }
  DropSelection();
}

bool CTreeCtrl::OnNotifyEvent(unsigned char code, CTreeItem* item) {
  if (!item) return false;
  switch (code) {
    case TREE_EXPAND:
    case TREE_REDUCE:
      if (!Contains(item)) return false;
      if (code == TREE_EXPAND) {
        item->OnExpandItem(true);
        item->OnModifyItem(TREE_ITEM_EXPANDED, TREE_ITEM_COLLAPSED);
      } else {
        item->OnReduceItem(true);
        item->OnModifyItem(TREE_ITEM_COLLAPSED, TREE_ITEM_EXPANDED);
      }
      // After a branch opens or closes, the rows below it move. So the hover bar hides, layout
      // restarts from this row, the sink takes the focus, and the selection is checked against the
      // new layout.
      m_HoverBar._SetVisiable(false);
      UpdateCtrl(item);
      SetFocusRoll();
      CheckSelection();
      return true;
    case TREE_SELECT:
      if (!Contains(item)) return false;
      m_SelectBar._SetVisiable(true);
      m_HoverBar._SetVisiable(false);
      m_SelectBar._SetY(RowY(item));
      // The previous row is unmarked before m_pSelect moves, so the old row does not stay marked
      // as selected.
      if (m_pSelect) m_pSelect->OnModifyItem(0, TREE_ITEM_SELECTED);
      m_pSelect = item;
      SetFocusRoll();
      item->OnModifyItem(TREE_ITEM_SELECTED, 0);
      // Last: a handler may delete rows, or the tree.
      FireEvent(TreeEvent::ITEM_CLICK, TreeEvent(item));
      return true;
    case TREE_HOVER:
      if (!Contains(item)) return false;
      m_HoverBar._SetVisiable(true);
      m_HoverBar._SetY(RowY(item));
      // A null title and a width of 0 ask the tip to show the row's text on one line after its
      // delay.
      if (m_pTip) m_pTip->ShowTipControl(nullptr, item->GetItemText(), 0);
      return true;
    case TREE_LEAVE:
      // The tip is hidden only while it is pending or shown, which also cancels its show delay.
      if (m_pTip && m_pTip->IsTipActive()) m_pTip->ShowTipControl(2);
      return true;
    case TREE_REMOVE:
      // The selection goes with the removed row or with any branch that holds it.
      if (m_pSelect && m_pSelect->IsAncestorOrSelf(item)) DropSelection();
      m_HoverBar._SetVisiable(false);
      return true;
    default:
      // Any other code only rechecks where the selection bar belongs.
      CheckSelection();
      return true;
  }
}

float CTreeCtrl::LastFirstRow() const {
  // With rows under one pixel high, nothing can scroll.
  if (!(m_fRowHeight >= 1)) return 0;
  // Counted as the bar counts its steps from the size it was told.
  const double total = std::trunc(static_cast<double>(m_fContentHeight) + m_fRowHeight);
  const double view =
      std::trunc(std::trunc(static_cast<double>(m_RowBack._GetHeight()) / m_fRowHeight) * m_fRowHeight);
  const double hidden = total - view;
  if (!(hidden > 0)) return 0;
  // With content 250, rows of 24 and a 168-pixel background: total is 274 and hidden is 106.
  // trunc(106 / 24) = 4, plus 1 for the remainder of 10, so at most 5 rows can scroll above the
  // top.
  double last = std::trunc(hidden / m_fRowHeight);
  if (std::fmod(hidden, std::trunc(static_cast<double>(m_fRowHeight))) != 0) last += 1;
  return static_cast<float>(last);
}

bool CTreeCtrl::OnScrollEnlarge(int rows, unsigned char how) {
  if (m_pRoot) {
    // Bit 2 moves the root up by rows rows, kept between the background's top and LastFirstRow
    // rows above it. For example, top 20, rows of 24 and a limit of 5 rows give a range of -100 to
    // 20. Bit 4 puts the root back at the background's top-left corner.
    if ((how & 2) && m_fRowHeight > 0) {
      const float top = m_RowBack._GetY();
      const float lowest = top - LastFirstRow() * m_fRowHeight;
      float y = m_pRoot->_GetY() - m_fRowHeight * static_cast<float>(rows);
      if (y > top) y = top;
      if (y < lowest) y = lowest;
      m_pRoot->_SetY(y);
    }
    if (how & 4) m_pRoot->_SetPos(m_RowBack._GetPos());
  }
  // Both bars hide on any scroll call, whether or not the root moved.
  m_HoverBar._SetVisiable(false);
  m_SelectBar._SetVisiable(false);
  return true;
}

bool CTreeCtrl::OnMouseWheeled(const SMouseEvent& e) {
  const bool result = CDxContainer::OnMouseWheeled(e);
  if (e.m_nWheel == 0) return result;
  // Counts whole notches, at least one, times kWheelRows. A delta of -240 gives 2 notches, and a
  // delta of 60 still counts as one. With a second sink, the sink does the scrolling; without one,
  // the root moves directly.
  const int64_t notches = std::llabs(static_cast<int64_t>(e.m_nWheel)) / kWheelNotch;
  const int rows = static_cast<int>((notches > 0 ? notches : 1) * kWheelRows);
  // Away from the user shows earlier rows.
  if (m_pSecondSink)
    m_pSecondSink->ScrollMouseBond(e.m_nWheel > 0 ? 1 : 4, rows);
  else
    OnScrollEnlarge(e.m_nWheel > 0 ? -rows : rows, 2);
  return result;
}

}  // namespace NEngine
