/*
 * Builds and drives a pop-up text list. CreateList registers the frame, highlight and
 * mouse-surface images as children and hooks the surface's move, press and leave events.
 * InsertItem pairs a text record with a row element, each taken from its free list before anything
 * is allocated, then restacks the rows. UpdateList with an anchor then sizes the list and lays out
 * its frame. The pointer handlers turn a position into a row index from the insets and the row
 * height, so they expect rows stacked at exactly that height.
 */
#include "engine/widgets/list_ctrl.h"

#include <algorithm>
#include <new>

#include "engine/base/string_utility.h"
#include "engine/base/truncate.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "platform/win32/kernel/codepage.h"

namespace NEngine {

const BaseString ListEvent::LIST_CLICK("LIST_CLICK");

namespace {

// Shortens the text of a row that is wider than the row so that it ends in an ellipsis.
void FitWithEllipsis(CDxText& row, const BaseString& text) {
  // Negative widths count as 0, so the search below never starts left of the row.
  const int w = std::max(Truncate(row._GetWidth()), 0);
  row.SetText(text);
  int c = 0, trailing = 0;
  // If no character position is found, the row keeps the whole text it was just given.
  if (row.XtoCP(w, &c, &trailing) < 0 || c < 0) return;
  const int count = row.GetNP();
  if (trailing && c < count) ++c;
  int x = 0;
  row.CPtoX(c, 0, &x);
  // Example: the width falls inside character 12 of 20 with trailing 0, so c becomes 11 and 10
  // characters are kept before the ellipsis. The text stays whole only when the position found is
  // the last one and its x is short of the width.
  if (x > w || c < count) {
    --c;
  } else if (x != w) {
    return;
  }
  // A row too narrow for even one character shows the ellipsis alone.
  const int keep = c - 1 > 0 ? c - 1 : 0;
  // Cutting is done on the wide string so that a multi-byte character in the ANSI code page is
  // never split in half.
  BaseStringW wide = NStringUtility::StringToWString(text, CP_ACP);
  if (static_cast<size_t>(keep) < wide.length()) wide = wide.substr(0, static_cast<size_t>(keep));
  const BaseString left = NStringUtility::WStringToString(wide, CP_ACP);
  row.SetTextFmt("%s…", left.c_str());
}

}  // namespace

// Holds kNoRow until GetFreeListItem gives it a record number.
CListItem::CListItem(float x, float width, float height) : m_wRow(kNoRow) {
  _SetX(x);
  _SetWidth(width);
  _SetHeight(height);
  SetAlignVertical(ALIGN_VCENTER);
}

CListItem::~CListItem() = default;

// The hover row starts at 0xFFFF, which no row index can equal, because InsertItem keeps the count
// below kNoRow. m_pFrame is filled in NineFramePart order, so it can be handed straight to the
// frame helpers.
CListCtrl::CListCtrl()
    : CDxContainer(DX_ELE_CONTAINER),
      m_fRowHeight(0),
      m_fExcursionV(0),
      m_fExcursionH(0),
      m_nHoverRow(0xFFFF),
      m_pFrame{&m_imgTop,     &m_imgBottom,     &m_imgLeft,        &m_imgRight,      &m_imgCenter,
               &m_imgTopLeft, &m_imgBottomLeft, &m_imgTopRight, &m_imgBottomRight} {}

CListCtrl::~CListCtrl() {
  for (CSafePtrArray<CListItem>* rows : {&m_ListItems, &m_FreeListItems}) {
    for (int i = 0; i < rows->GetSize(); ++i) {
      CListItem* item = rows->GetAt(i);
      if (!item) continue;
      // Shown rows are still children and are detached before deletion; free rows were detached
      // when they were freed.
      if (item->_GetParent() == this) RemoveChild(item);
      delete item;
    }
    rows->RemoveAll();
  }
  for (CSafePtrArray<ListItem>* records : {&m_TextItems, &m_FreeTextItems}) {
    for (int i = 0; i < records->GetSize(); ++i) delete records->GetAt(i);
    records->RemoveAll();
  }
  // Clears what remains: the frame, highlight and mouse-surface members, which are not deleted
  // here.
  RemoveAllChild();
}

bool CListCtrl::CreateList(const SRect& rect, const char* frame, const char* highlight, float rowHeight) {
  if (!frame || !*frame || !highlight || !*highlight) return false;
  // A second build would list every part twice among the children.
  if (m_imgMouse._GetParent() == this) return false;
  m_fRowHeight = rowHeight;
  AddChild(&m_imgMouse);
  _SetPos(SPoint(rect.left, rect.top));
  // rect.right and rect.bottom are used as the width and height.
  _SetSize(SSize(rect.right, rect.bottom));
  for (CDxImage* part : m_pFrame) {
    AddChild(part);
    part->LoadResource(frame);
  }
  CutNineFrame(m_pFrame);
  AddChild(&m_imgHighlight);
  m_imgHighlight.LoadResource(highlight);
  m_imgHighlight._SetSize(SSize(rect.right, rowHeight));
  m_imgHighlight._SetVisiable(false);
  m_imgHighlight._SetEnableMouse(false);
  // The mouse surface covers the whole list and receives every pointer event; the rows themselves
  // are not hooked.
  m_imgMouse._SetSize(SSize(rect.right, rect.bottom));
  m_imgMouse._SetEnableMouse(true);
  _SetEnableMouse(true);
  m_imgMouse.HookEvent(EVT_MOVE, TCallBack(&CListCtrl::OnMouseShift, this));
  m_imgMouse.HookEvent(EVT_LDOWN, TCallBack(&CListCtrl::OnMouseClick, this));
  m_imgMouse.HookEvent(EVT_LEAVE, TCallBack(&CListCtrl::OnMouseLeave, this));
  return true;
}

void CListCtrl::NExcursion(float horizontal, float vertical) {
  m_fExcursionH = horizontal;
  m_fExcursionV = vertical;
  // Only the highlight moves at once; rows made later take both new insets.
  m_imgHighlight._SetX(horizontal);
}

bool CListCtrl::InsertItem(const char* text, DWORD colour) {
  if (!text || !*text) return false;
  // Row numbers are 16 bits and the last value means "no row".
  if (m_TextItems.GetSize() >= CListItem::kNoRow) return false;
  ListItem* record = GetFreeTextItem();
  if (!record) return false;
  // The row takes the record's number. If no row can be made, the record goes back to the free
  // list, so both lists stay the same length.
  CListItem* row = GetFreeListItem(record->m_wRow);
  if (!row) {
    RemoveTextItem(record);
    return false;
  }
  const BaseString whole(text);
  // Sizing for the ellipsis uses the row's current width, so a reused row keeps the width it had
  // when it was first made.
  FitWithEllipsis(*row, whole);
  row->SetColor(colour);
  record->m_strText = whole;
  UpdateList();
  return true;
}

void CListCtrl::UpdateList() {
  float y = m_fExcursionV;
  for (int i = 0; i < m_ListItems.GetSize(); ++i) {
    CListItem* row = m_ListItems.GetAt(i);
    if (!row) continue;
    row->_SetY(y);
    y += row->_GetHeight();
  }
}

bool CListCtrl::UpdateList(const SPoint& anchor, float width) {
  const int rows = m_ListItems.GetSize();
  if (rows == 0) return false;
  // Example: 3 rows of height 20 with a vertical inset of 5 give 10 + 60 = 70, so the top sits 70
  // above the anchor.
  const float total = 2 * m_fExcursionV + static_cast<float>(rows) * m_fRowHeight;
  // The list's own fields, not its setters: it opens upwards with its bottom edge on the anchor.
  CDxElement::_SetSize(SSize(width, total));
  CDxElement::_SetPos(SPoint(anchor.x, anchor.y - total));
  m_imgMouse._SetSize(SSize(width, total));
  m_imgHighlight._SetSize(SSize(width - 2 * m_fExcursionH, m_fRowHeight));
  LayNineFrame(m_pFrame, width, total);
  return true;
}

bool CListCtrl::Visiable(bool show) {
  _SetVisiable(show);
  return true;
}

const char* CListCtrl::GetContent(unsigned short row) {
  ListItem* record = m_TextItems.GetAt(row);
  return record ? record->m_strText.c_str() : nullptr;
}

bool CListCtrl::RevertRich() {
  RemoveTextItem(nullptr);
  RemoveListItem(nullptr);
  return true;
}

// Example: inset 5, row height 20, pointer 47 below the top: (47 - 5) / 20 = 2.1, which gives row
// 2.
int CListCtrl::RowAt(const CEventArgs& args) const {
  const auto* e = dynamic_cast<const SMouseEvent*>(&args);
  // A list without a row height has no rows to point at.
  if (!e || !(m_fRowHeight > 0)) return -1;
  const float dx = e->m_fX - GetRealX();
  const float dy = e->m_fY - GetRealY();
  if (!(dx >= m_fExcursionH) || !(dy >= m_fExcursionV)) return -1;
  const float row = (dy - m_fExcursionV) / m_fRowHeight;
  if (!(row < static_cast<float>(m_ListItems.GetSize()))) return -1;
  return static_cast<int>(row);
}

TResult CListCtrl::OnMouseShift(const CEventArgs& args) {
  const int row = RowAt(args);
  // The highlight moves only when the row changes, so plain motion inside a row costs nothing.
  if (row < 0 || row == m_nHoverRow) return TR_HANDLED;
  m_nHoverRow = row;
  m_imgHighlight._SetVisiable(true);
  // Uses the same top-down stacking as UpdateList.
  m_imgHighlight._SetY(static_cast<float>(row) * m_fRowHeight + m_fExcursionV);
  return TR_HANDLED;
}

TResult CListCtrl::OnMouseClick(const CEventArgs& args) {
  const int row = RowAt(args);
  if (row < 0) return TR_HANDLED;
  CListItem* item = m_ListItems.GetAt(row);
  if (!item) return TR_HANDLED;
  _SetVisiable(false);
  // Reports the record number carried by the row, not necessarily its place in the shown list.
  ListEvent chosen(item->m_wRow);
  // Last: the owner may refill or destroy the list from its callback.
  FireEvent(ListEvent::LIST_CLICK, chosen);
  return TR_HANDLED;
}

TResult CListCtrl::OnMouseLeave(const CEventArgs&) {
  // Before any hover the row is 0xFFFF and nothing is hidden; the hover row itself is kept.
  if (m_nHoverRow >= 0 && m_nHoverRow < m_ListItems.GetSize()) m_imgHighlight._SetVisiable(false);
  return TR_HANDLED;
}

ListItem* CListCtrl::GetFreeTextItem() {
  // The first free record is reused, otherwise a new one is allocated; it is numbered by its index
  // in the shown list.
  ListItem* record = m_FreeTextItems.GetAt(0);
  if (record) {
    m_FreeTextItems.RemoveAt(0);
  } else {
    record = new (std::nothrow) ListItem;
    if (!record) return nullptr;
  }
  m_TextItems.Add(record);
  record->m_wRow = static_cast<unsigned short>(m_TextItems.GetSize() - 1);
  return record;
}

CListItem* CListCtrl::GetFreeListItem(unsigned short row) {
  CListItem* item = m_FreeListItems.GetAt(0);
  if (item) {
    m_FreeListItems.RemoveAt(0);
  } else {
    // A new row spans the list's width minus both horizontal insets, as they stand at this call.
    item = new (std::nothrow) CListItem(m_fExcursionH, _GetWidth() - 2 * m_fExcursionH, m_fRowHeight);
    if (!item) return nullptr;
  }
  m_ListItems.Add(item);
  AddChild(item);
  item->m_wRow = row;
  return item;
}

bool CListCtrl::RemoveTextItem(ListItem* record) {
  if (!record) {
    for (int i = 0; i < m_TextItems.GetSize(); ++i) m_FreeTextItems.Add(m_TextItems.GetAt(i));
    m_TextItems.RemoveAll();
    return true;
  }
  // A record that is not shown is left alone and still reports success.
  if (m_TextItems.Find(record) < 0) return true;
  m_FreeTextItems.Add(record);
  m_TextItems.Remove(record);
  return true;
}

bool CListCtrl::RemoveListItem(CListItem* item) {
  if (!item) {
    for (int i = 0; i < m_ListItems.GetSize(); ++i) {
      CListItem* row = m_ListItems.GetAt(i);
      m_FreeListItems.Add(row);
      // Freed rows are detached at once, so only shown rows are drawn.
      RemoveChild(row);
    }
    m_ListItems.RemoveAll();
    return true;
  }
  if (m_ListItems.Find(item) < 0) return true;
  m_FreeListItems.Add(item);
  m_ListItems.Remove(item);
  RemoveChild(item);
  return true;
}

}  // namespace NEngine
