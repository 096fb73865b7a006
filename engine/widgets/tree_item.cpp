/*
 * Implements the tree row: building its toggle, icon and text parts, linking child rows, laying
 * out an expanded branch, and passing pointer events on the parts to the tree. Presses and hovers
 * arrive at OnClickEvent, OnShiftEvent and OnLeaveEvent, which report through Notify. Notify and
 * the destructor share m_pDestroyed, so a row deleted by the tree's handler is detected once the
 * call returns. Each child row is held both in m_Items and as a container child. DeleteChild
 * unlinks a row before deleting it, so the destructor neither reports it again nor removes it from
 * a list a second time.
 */
#include "engine/widgets/tree_item.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"

namespace NEngine {

namespace {

// A row text longer than this is a caller's mistake, not something to allocate for.
constexpr int kLongestText = 1 << 16;

}  // namespace

CTreeItem::CTreeItem()
    : CDxContainer(DX_ELE_CONTAINER),
      m_byState(TREE_ITEM_COLLAPSED | TREE_ITEM_PLACED),
      m_dwKey(0),
      m_dwLayer(0),
      m_fIndent(0),
      m_fRowHeight(0),
      m_pData(nullptr),
      m_pTree(nullptr),
      m_pParentItem(nullptr),
      m_pDestroyed(nullptr) {
  // Hidden until a parent expands; InitItem(bits) shows a root.
  CDxElement::_SetVisiable(false);
  _SetEnableMouse(true);
}

CTreeItem::CTreeItem(ITreeCtrl* tree, const SRect& rect, float rowHeight, unsigned key) : CTreeItem() {
  m_pTree = tree;
  m_fRowHeight = rowHeight;
  m_dwKey = key;
  // The rectangle's right and bottom are used as width and height, not as edges.
  CDxElement::_SetSize(SSize(rect.right, rect.bottom));
}

CTreeItem::~CTreeItem() {
  // Tells a Notify still on the stack, including any outer ones chained through it, that the row
  // is gone.
  if (m_pDestroyed) *m_pDestroyed = true;
  // Only a row deleted directly is still linked here; OnRemoveItem unlinks before deleting.
  if (m_pParentItem) {
    if (m_pTree) m_pTree->OnNotifyEvent(TREE_REMOVE, this);
    m_pParentItem->m_Items.Remove(this);
    m_pParentItem = nullptr;
  }
  // Orphaned rows are out of the tree for good: they must never report to it again, as it may
  // be gone before them.
  for (int i = 0; i < m_Items.GetSize(); ++i) {
    CTreeItem* child = m_Items.GetAt(i);
    if (child && child->m_pParentItem == this) {
      child->m_pParentItem = nullptr;
      child->ForgetTree();
    }
  }
  // The children are only unlinked here, not deleted.
  m_Items.RemoveAll();
  RemoveAllChild();
}

CTreeItem::CTreeItem(const CTreeItem& other)
    : CDxContainer(other),
      m_byState(static_cast<BYTE>(other.m_byState & ~TREE_ITEM_SELECTED)),
      m_dwKey(other.m_dwKey),
      m_dwLayer(other.m_dwLayer),
      m_fIndent(other.m_fIndent),
      m_fRowHeight(other.m_fRowHeight),
      m_pData(other.m_pData),
      m_Icon(other.m_Icon),
      m_Toggle(other.m_Toggle),
      m_Text(other.m_Text),
      m_pTree(nullptr),
      m_pParentItem(nullptr),
      m_pDestroyed(nullptr) {
  // The parts were copied as members but not added as children or hooked; Assemble does that for
  // this row.
  if (other.IsBuilt()) Assemble();
}

CTreeItem& CTreeItem::operator=(const CTreeItem& other) {
  if (this == &other) return *this;
  // Taken before the base assignment; the parts are assembled only when the target lacked them and
  // the source had them.
  const bool wasBuilt = IsBuilt();
  CDxContainer::operator=(other);
  // Every state bit comes from the source except the selection bit, which the target keeps.
  m_byState = static_cast<BYTE>((other.m_byState & ~TREE_ITEM_SELECTED) | (m_byState & TREE_ITEM_SELECTED));
  m_dwKey = other.m_dwKey;
  m_dwLayer = other.m_dwLayer;
  m_fIndent = other.m_fIndent;
  m_fRowHeight = other.m_fRowHeight;
  m_pData = other.m_pData;
  m_Icon = other.m_Icon;
  m_Toggle = other.m_Toggle;
  m_Text = other.m_Text;
  if (!wasBuilt && other.IsBuilt()) Assemble();
  return *this;
}

bool CTreeItem::IsBuilt() const { return m_Toggle._GetParent() == this; }

void CTreeItem::Assemble() {
  if (IsBuilt()) return;
  // The parts go below any child rows already pushed, so rows are hit before the parts of the
  // row above them.
  AddChildAt(&m_Toggle, 0);
  AddChildAt(&m_Icon, 1);
  AddChildAt(&m_Text, 2);
  // The toggle only reacts to a press; the text also drives hover and leave, and the icon drives
  // hover.
  m_Toggle.HookEvent(EVT_LDOWN, TCallBack(&CTreeItem::OnClickEvent, this));
  m_Text.HookEvent(EVT_HOVER, TCallBack(&CTreeItem::OnShiftEvent, this));
  m_Text.HookEvent(EVT_LDOWN, TCallBack(&CTreeItem::OnClickEvent, this));
  m_Text.HookEvent(EVT_LEAVE, TCallBack(&CTreeItem::OnLeaveEvent, this));
  m_Icon.HookEvent(EVT_LDOWN, TCallBack(&CTreeItem::OnClickEvent, this));
  m_Icon.HookEvent(EVT_HOVER, TCallBack(&CTreeItem::OnShiftEvent, this));
}

bool CTreeItem::InitItem(unsigned char bits) {
  m_dwLayer = 0;
  CDxContainer::_SetVisiable(true);
  _SetEnableMouse(true);
  // With set 0, this only clears the given state bits and redraws the toggle cell.
  return OnModifyItem(0, bits);
}

bool CTreeItem::InitItem(const char* toggle, const char* icon, const char* text, unsigned layer, float gap,
                         unsigned char style) {
  if (!text || !*text || !icon || !*icon) return false;
  Assemble();
  if (toggle && *toggle) m_Toggle.LoadResource(toggle);
  m_Icon.LoadResource(icon);
  m_Text.SetText(text);

  const float toggleSide = m_Toggle._GetHeight();
  // Centred vertically: a row 24 high with a 16-high toggle puts it at y = trunc(8 / 2) = 4.
  m_Toggle._SetPos(SPoint(0, std::trunc((m_fRowHeight - toggleSide) / 2)));
  // The toggle picture is two square cells side by side; this shows the first, the collapsed one.
  m_Toggle.SetCliperRect(SRect(0, 0, toggleSide, toggleSide));
  const float iconHeight = m_Icon._GetHeight();
  m_Icon._SetPos(SPoint(toggleSide + gap, std::trunc((m_fRowHeight - iconHeight) / 2)));
  m_Text._SetSize(_GetSize());
  // Toggle 16, icon 16 and gap 4 put the text at x = 16 + 16 + 8 = 40.
  m_Text._SetPos(SPoint(toggleSide + iconHeight + 2 * gap, 0));
  m_Text.SetAlignVertical(ALIGN_VCENTER);

  m_Toggle._SetEnableMouse(true);
  m_Text._SetEnableMouse(true);
  m_Icon._SetEnableMouse(true);
  m_dwLayer = layer;
  if (style & 2) {
    m_Toggle._SetVisiable(false);
    m_Toggle._SetEnableMouse(false);
  }
  if (style & 1) {
    m_Icon._SetVisiable(false);
    m_Icon._SetEnableMouse(false);
    // With the icon hidden the text takes the icon's place, x = toggle + gap.
    m_Text._SetX(m_Icon._GetX());
  }
  return true;
}

void CTreeItem::ForgetTree() {
  m_pTree = nullptr;
  for (int i = 0; i < m_Items.GetSize(); ++i) {
    if (CTreeItem* child = m_Items.GetAt(i)) child->ForgetTree();
  }
}

bool CTreeItem::IsAncestorOrSelf(const CTreeItem* item) const {
  for (const CTreeItem* at = this; at; at = at->m_pParentItem) {
    if (at == item) return true;
  }
  return false;
}

bool CTreeItem::PushItem(CTreeItem* child) {
  if (!child) return false;
  // A row in two lists, or inside its own branch, would be deleted twice or walked forever.
  if (IsAncestorOrSelf(child) || child->m_pParentItem || child->_GetParent()) return false;
  child->m_pParentItem = this;
  m_Items.Add(child);
  AddChild(child);
  // A leaf built with its toggle hidden becomes expandable once it gains a child.
  if (!m_Toggle._GetVisiable()) {
    m_Toggle._SetVisiable(true);
    m_Icon._SetVisiable(true);
    m_Toggle._SetEnableMouse(true);
  }
  return true;
}

CTreeItem* CTreeItem::GetItemObj(unsigned key) const {
  for (int i = 0; i < m_Items.GetSize(); ++i) {
    CTreeItem* child = m_Items.GetAt(i);
    if (child && child->m_dwKey == key) return child;
  }
  return nullptr;
}

CTreeItem* CTreeItem::GetItemObj(int index) const { return m_Items.GetAt(index); }

void CTreeItem::SetParent(CTreeItem* parent) {
  // A parent inside the row's own branch would make every walk up the parents endless.
  if (parent && parent->IsAncestorOrSelf(this)) return;
  m_pParentItem = parent;
}

bool CTreeItem::SetObjIndent(float indent) {
  m_fIndent = indent;
  return true;
}

bool CTreeItem::SetItemText(const char* text) {
  if (!text) return false;
  m_Text.SetText(text);
  return true;
}

bool CTreeItem::FormatItemText(const char* format, ...) {
  if (!format) return false;
  va_list arguments;
  va_start(arguments, format);
  va_list measure;
  va_copy(measure, arguments);
  // The measuring pass uses a copy, because vsnprintf consumes the argument list it is given.
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0 || length > kLongestText) {
    va_end(arguments);
    return false;
  }
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  const int written = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  va_end(arguments);
  // A differing second length leaves the text unchanged.
  if (written != length) return false;
  m_Text.SetText(BaseString(buffer.data(), static_cast<size_t>(length)));
  return true;
}

bool CTreeItem::SetIconIndex(unsigned char n) {
  const float side = m_Icon._GetHeight();
  if (!m_Icon.GetNode() || !(side > 0)) return false;
  // Cells are squares as wide as the icon is high: n = 2 with side 16 clips 32..48, which needs a
  // picture at least 48 wide.
  const float left = side * n;
  if (left + side > m_Icon.GetResourceSize().width) return false;
  m_Icon.SetCliperRect(SRect(left, 0, left + side, side));
  return true;
}

bool CTreeItem::SetTextColor(DWORD color) {
  m_Text.SetColor(color);
  return true;
}

bool CTreeItem::SetTextStyle(int height, unsigned width, unsigned weight, int italic, unsigned char outputPrecision,
                             unsigned char quality, const char* face) {
  m_Text.SetFont(height, width, weight, italic, outputPrecision, quality, face);
  return true;
}

bool CTreeItem::Notify(unsigned char code) {
  if (!m_pTree) return true;
  bool destroyed = false;
  bool* outer = m_pDestroyed;
  m_pDestroyed = &destroyed;
  // A handler may delete this row; the destructor then sets destroyed, and no member may be
  // touched afterwards.
  m_pTree->OnNotifyEvent(code, this);
  if (destroyed) {
    if (outer) *outer = true;
    return false;
  }
  // Restored only when the row survived; a deleted row has no field left to restore.
  m_pDestroyed = outer;
  return true;
}

TResult CTreeItem::OnClickEvent(const CEventArgs& args) {
  const auto* e = dynamic_cast<const CObjectEvent<CDxElement>*>(&args);
  const CDxElement* sender = e ? e->m_pObject : nullptr;
  // The sender tells the parts apart: a press on the toggle only expands or collapses, while the
  // icon and the text select first.
  if (sender == &m_Icon || sender == &m_Text) {
    // The row was deleted while being selected, so the expand step is skipped.
    if (!Notify(TREE_SELECT)) return TR_HANDLED;
  }
  if (m_byState & TREE_ITEM_EXPANDED)
    Notify(TREE_REDUCE);
  else if (m_byState & TREE_ITEM_COLLAPSED)
    Notify(TREE_EXPAND);
  return TR_HANDLED;
}

TResult CTreeItem::OnShiftEvent(const CEventArgs&) {
  Notify(TREE_HOVER);
  return TR_HANDLED;
}

TResult CTreeItem::OnLeaveEvent(const CEventArgs&) {
  Notify(TREE_LEAVE);
  return TR_HANDLED;
}

void CTreeItem::OnExpandItem(bool self) {
  if (self) {
    for (int i = 0; i < m_Items.GetSize(); ++i) {
      if (CTreeItem* child = m_Items.GetAt(i)) child->_SetVisiable(true);
    }
    OnModifyItem(TREE_ITEM_EXPANDED, TREE_ITEM_COLLAPSED);
    return;
  }
  // Walks upward from the parent and expands each ancestor, so the row becomes reachable; the
  // row's own state is left unchanged.
  for (CTreeItem* at = m_pParentItem; at; at = at->m_pParentItem) at->OnExpandItem(true);
}

void CTreeItem::OnReduceItem(bool childrenOnly) {
  for (int i = 0; i < m_Items.GetSize(); ++i) {
    CTreeItem* child = m_Items.GetAt(i);
    if (!child) continue;
    child->_SetVisiable(false);
    // Each descendant is hidden and marked collapsed, so a later expand shows one level only.
    if (!childrenOnly) child->OnReduceItem(false);
  }
  OnModifyItem(TREE_ITEM_COLLAPSED, TREE_ITEM_EXPANDED);
}

bool CTreeItem::OnReduceOver(bool skipSelf) {
  for (CTreeItem* at = skipSelf ? m_pParentItem : this; at; at = at->m_pParentItem) {
    // The first collapsed row on the path upward answers; a fully expanded path returns false.
    if (at->m_byState & TREE_ITEM_COLLAPSED) return true;
  }
  return false;
}

bool CTreeItem::OnModifyItem(unsigned char set, unsigned char clear) {
  if (clear != 0 && (m_byState & clear) != 0) m_byState ^= clear;
  m_byState |= set;
  const float side = m_Toggle._GetHeight();
  // Expanded shows the second toggle cell; if both bits are set, the collapsed cell drawn next
  // wins.
  if (m_byState & TREE_ITEM_EXPANDED) m_Toggle.SetCliperRect(SRect(side, 0, 2 * side, side));
  if (m_byState & TREE_ITEM_COLLAPSED) m_Toggle.SetCliperRect(SRect(0, 0, side, side));
  return true;
}

void CTreeItem::DeleteChild(CTreeItem* child) {
  // Depth first: the child's own branch goes before the child, each row reported to the tree while
  // it is still linked.
  child->OnRemoveItem(nullptr);
  // The tree hears of the row while it is still linked, so it can tell whether the selection
  // lies inside the branch.
  if (child->m_pTree) child->m_pTree->OnNotifyEvent(TREE_REMOVE, child);
  m_Items.Remove(child);
  // Unlinked first, so the destructor skips its own reporting and list removal.
  child->m_pParentItem = nullptr;
  delete child;
}

bool CTreeItem::OnRemoveItem(CTreeItem* child) {
  if (child) {
    // Returns true whether or not the row was found among the children.
    if (m_Items.Find(child) >= 0) DeleteChild(child);
    return true;
  }
  // Always takes index 0, since DeleteChild removes the entry; a null entry is dropped without
  // deletion.
  while (m_Items.GetSize() > 0) {
    CTreeItem* first = m_Items.GetAt(0);
    if (first)
      DeleteChild(first);
    else
      m_Items.RemoveAt(0);
  }
  return true;
}

bool CTreeItem::OnUpdateItem(CTreeItem* target, float indent, float parentIndent, unsigned char visible,
                             float& height, bool& reached) {
  float total = m_fRowHeight;
  // Positions are relative to the parent row: x is this row's indent plus the parent's, y the
  // height gathered so far within the parent. Rows before the target keep their place; the root,
  // lacking the PLACED bit, is never moved.
  if (reached && visible == 1 && (m_byState & TREE_ITEM_PLACED)) _SetPos(SPoint(m_fIndent + parentIndent, height));
  if (m_byState & TREE_ITEM_EXPANDED) {
    for (int i = 0; i < m_Items.GetSize(); ++i) {
      CTreeItem* child = m_Items.GetAt(i);
      if (!child) continue;
      // Placing starts at the target and stays on for every later row of the pass.
      if (!reached && child == target) reached = true;
      // Children stack below this row: with rows 20 high and leaf children, the first goes at y 20
      // and the second at 40, and this row adds 60 to height.
      child->OnUpdateItem(target, indent + m_fIndent, m_fIndent, 1, total, reached);
    }
  }
  height += total;
  return true;
}

}  // namespace NEngine
