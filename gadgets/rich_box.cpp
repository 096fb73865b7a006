/*
 * Keeps the shown rows in m_UsedRows, in display order, and parked rows in m_FreeRows. GetFreeItem
 * moves a row to the end of the shown ones, InsertItem attaches it under m_Rows, RemoveFreeItem
 * detaches and parks it, and UpdateRichItem restacks the rows and informs the scroll bar. Rows are
 * found by the user id keyed into them. Scrolling moves the m_Rows container, not the rows, and
 * clicks are mapped back to rows through that offset. Initialize with a rect must run before rows
 * are added, because it sets the row height that the layout and the hit tests use.
 */
#include "gadgets/rich_box.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "platform/win32/kernel/crt.h"

const BaseString RichREvent::RichEvent("RichEvent");

namespace {

constexpr char kBackgroundPicture[] = "QV\\toy_box\\userinfo.png";
constexpr char kFocusPicture[] = "QV\\toy_box\\focus.png";
constexpr char kFramePicture[] = "QV\\toy_box\\unitebox.png";
constexpr char kSeparatorPicture[] = "QV\\toy_box\\alter.png";
constexpr WORD kNormalRows = 6;
constexpr WORD kShortRows = 4;

void PermuteRootScroll(NEngine::IScrollSink* scroll, bool remove) {
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) root->PermuteScroll(scroll, remove);
}

}  // namespace

CRichBox::CRichBox()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_fRowHeight(0), m_Rows(NEngine::DX_ELE_CONTAINER),
      m_pScrollBar(nullptr), m_wVisibleRows(kNormalRows) {}

// Rows are parked first, so the loop over the free rows deletes every row exactly once; the bar
// stops being the root's scroll target before the box goes.
CRichBox::~CRichBox() {
  RemoveFreeItem(nullptr);
  PermuteRootScroll(m_pScrollBar, true);
  m_UsedRows.RemoveAll();
  for (int i = 0; i < m_FreeRows.GetSize(); ++i) delete m_FreeRows.GetAt(i);
  m_FreeRows.RemoveAll();
  RemoveAllChild();
}

bool CRichBox::IsValid() { return !IsBadReadPtr(this, 4) && !IsBadWritePtr(this, 4); }

bool CRichBox::Release() {
  if (IsValid()) delete this;
  return true;
}

void* CRichBox::QueryInterface(const GUID& id, DWORD version) {
  return InterfaceMatches(id, version, IID_IUserInfoSink) ? static_cast<IUserInfoSink*>(this) : nullptr;
}

int CRichBox::RemoveFull() {
  RemoveFreeItem(nullptr);
  m_Focus._SetVisiable(false);
  return -1;
}

int CRichBox::InsertItem(IUserStatus* user) {
  if (user == nullptr) return -1;
  // A user who is already listed has their row refreshed and gets its index, or -1 if the refresh
  // fails.
  const int found = LookupItem(user->GetUserID());
  if (found >= 0) return ModifyItem(user, found) ? found : -1;

  CUniteItem* row = GetFreeItem();
  if (row == nullptr) return -1;
  m_Rows.AddChild(row);
  // A new row's index is the last one in m_UsedRows, where GetFreeItem put it; a header of
  // kNoColumn columns or more parks it again. A new row returns -1, as a failure does.
  row->Initialize(&m_Header, m_fRowHeight, user->GetUserID());
  if (m_Header.GetExternalCount() >= kNoColumn) {
    RemoveFreeItem(row);
    return -1;
  }
  ModifyItem(user, m_UsedRows.GetSize() - 1);
  UpdateRichItem();
  return -1;
}

int CRichBox::DeleteItem(IUserStatus* user) {
  if (user == nullptr) return -1;
  const int index = LookupItem(user->GetUserID());
  if (index < 0) return -1;
  RemoveFreeItem(m_UsedRows.GetAt(index));
  UpdateRichItem();
  return index;
}

// Writes the value into cell 1, the column GetTextByUserData fills with lMoney, of every row keyed
// `key`, not only the first; 16 bytes hold any 32-bit value with its sign.
int CRichBox::ModifyItem(uint32_t key, int32_t value) {
  char money[16];
  std::snprintf(money, sizeof money, "%ld", static_cast<long>(value));
  for (int i = 0; i < m_UsedRows.GetSize(); ++i) {
    CUniteItem* row = m_UsedRows.GetAt(i);
    if (row->EqualValue(static_cast<LONG>(key))) row->ModifyItemNode(1, money);
  }
  return -1;
}

bool CRichBox::ModifyItem(IUserStatus* user, int index) {
  CUniteItem* row = m_UsedRows.GetAt(index);
  const BYTE columns = m_Header.GetExternalCount();
  if (row == nullptr || user == nullptr || columns >= kNoColumn) return false;
  const tagUserData* data = user->GetUserData();
  for (WORD c = 0; c < columns; ++c) {
    const char* text = data != nullptr ? GetTextByUserData(c, data) : nullptr;
    // A column without a text still gets its cell, so later columns keep their places.
    if (text == nullptr) text = "";
    if (!row->IsInitOver(c + 1)) row->UpdateData(text, columns);
    else row->ModifyItemNode(c, text);
  }
  return true;
}

int CRichBox::LookupItem(LONG key) const {
  for (int i = 0; i < m_UsedRows.GetSize(); ++i) {
    if (m_UsedRows.GetAt(i)->EqualValue(key)) return i;
  }
  return -1;
}

CUniteItem* CRichBox::GetFreeItem() {
  // A null first free row means none is parked, so a new one is made; std::nothrow turns a failed
  // allocation into null instead of an exception.
  CUniteItem* row = m_FreeRows.GetAt(0);
  if (row != nullptr) {
    m_FreeRows.RemoveAt(0);
  } else {
    row = new (std::nothrow) CUniteItem;
    if (row == nullptr) return nullptr;
  }
  m_UsedRows.Add(row);
  return row;
}

bool CRichBox::UpdateRichItem() {
  for (int i = 0; i < m_UsedRows.GetSize(); ++i) {
    CUniteItem* row = m_UsedRows.GetAt(i);
    // Row i sits one pixel below the header, i rows down: with a 20-high header and 18-high rows,
    // row 2 goes to y 57 within m_Rows.
    row->_SetY(m_Header._GetHeight() + i * m_fRowHeight + 1);
  }
  if (m_pScrollBar == nullptr) return false;
  m_pScrollBar->ScrollExcursion(static_cast<float>(m_UsedRows.GetSize()), 1, m_wVisibleRows);
  return true;
}

// Parking a row detaches it from m_Rows; a row that is not among the shown ones is left alone.
// With null, every shown row is parked in order.
void CRichBox::RemoveFreeItem(CUniteItem* row) {
  if (row != nullptr) {
    const int index = m_UsedRows.Find(row);
    if (index < 0) return;
    m_FreeRows.Add(row);
    m_Rows.RemoveChild(row);
    m_UsedRows.RemoveAt(index);
    return;
  }
  for (int i = 0; i < m_UsedRows.GetSize(); ++i) {
    CUniteItem* used = m_UsedRows.GetAt(i);
    m_FreeRows.Add(used);
    m_Rows.RemoveChild(used);
  }
  m_UsedRows.RemoveAll();
}

BYTE CRichBox::QueryItemSeiral(const SPoint& point, int& index) const {
  const float y = point.y - GetRealY();
  if (y <= HeaderBottom()) {
    index = -1;
    return kOnHeader;
  }
  // Counted from the first row, not the first one in view: the rows move up as the list scrolls.
  index = static_cast<int>((y - HeaderBottom() - m_Rows._GetY()) / m_fRowHeight);
  return kOnRow;
}

CUniteItem* CRichBox::RowUnder(const NEngine::CEventArgs& args) const {
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  // A non-mouse event or a row height of zero or less gives null before QueryItemSeiral divides by
  // the height; an index past the last row, below the list, also gives null.
  if (mouse == nullptr || m_fRowHeight <= 0) return nullptr;
  int index = -1;
  if (QueryItemSeiral(SPoint(mouse->m_fX, mouse->m_fY), index) != kOnRow) return nullptr;
  return index >= 0 && index < m_UsedRows.GetSize() ? m_UsedRows.GetAt(index) : nullptr;
}

NEngine::TResult CRichBox::OnMouseClick(const NEngine::CEventArgs& args) {
  // Any left press makes this box's bar the root's scroll target again.
  PermuteRootScroll(m_pScrollBar, false);
  CUniteItem* row = RowUnder(args);
  if (row == nullptr) {
    m_Focus._SetVisiable(false);
    return NEngine::TR_HANDLED;
  }
  // The mark is a sibling of m_Rows, so the row's y is shifted by the list's scroll offset.
  m_Focus._SetPos(SPoint(row->_GetX(), row->_GetY() + m_Rows._GetY()));
  m_Focus._SetVisiable(true);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CRichBox::OnMouseRUndo(const NEngine::CEventArgs& args) {
  CUniteItem* row = RowUnder(args);
  if (row != nullptr) {
    // A right release and a left double-click both end here and fire RichEvent with the row's key.
    RichREvent event(static_cast<uint32_t>(row->GetKeyValue()));
    FireEvent(RichREvent::RichEvent, event);
  }
  return NEngine::TR_HANDLED;
}

bool CRichBox::OnScrollEnlarge(int steps, unsigned char kind) {
  // Only kinds with bit 1 set move the rows; the mark hides because it would no longer sit on its
  // row.
  if (kind & 2) {
    m_Focus._SetVisiable(false);
    m_Rows._SetY(m_Rows._GetY() - m_fRowHeight * steps);
  }
  return true;
}

bool CRichBox::Initialize(const SRect& rect, float rowHeight, NEngine::CTipControl*) {
  AddChild(&m_Background);
  AddChild(&m_Focus);
  AddChild(&m_Rows);
  AddChild(&m_Frame);
  AddChild(&m_Header);
  _SetEnableMouse(true);
  m_Background._SetEnableMouse(true);
  m_Header.SetExternScene(kSeparatorPicture, 197, 20);
  m_fRowHeight = rowHeight;
  // A room may hold thousands of users while a few rows show: the rows out of view cost nothing.
  m_Rows.SetSkipUnseenRows(rowHeight);
  m_Background._SetVisiable(true);
  m_Frame._SetVisiable(true);
  m_Focus._SetVisiable(false);
  m_Background.Load("%s", kBackgroundPicture);
  m_Focus.Load("%s", kFocusPicture);
  m_Frame.Load("%s", kFramePicture);
  // The mouse hooks sit on the background, whose mouse input is enabled above.
  m_Background.HookEvent(NEngine::EVT_RUP, NEngine::TCallBack(&CRichBox::OnMouseRUndo, this));
  m_Background.HookEvent(NEngine::EVT_LDBLCLK, NEngine::TCallBack(&CRichBox::OnMouseRUndo, this));
  m_Background.HookEvent(NEngine::EVT_LDOWN, NEngine::TCallBack(&CRichBox::OnMouseClick, this));
  _SetPos(SPoint(rect.left, rect.top));
  // The rect's right and bottom are used as the width and height, not as edges.
  _SetSize(SSize(rect.right, rect.bottom));
  return true;
}

bool CRichBox::Initialize(const tagColumnBlock* columns) {
  if (columns == nullptr) return false;
  // At most five columns are taken, the number GetTextByUserData has texts for (columns 0 to 4).
  const WORD count = columns->wCount < 5 ? columns->wCount : 5;
  for (WORD i = 0; i < count; ++i) m_Header.InsertExternalNode(columns->entries[i].item, columns->entries[i].cbKind);
  return true;
}

bool CRichBox::SetExcursion(float x, float y) {
  m_Background._SetPos(SPoint(-x, -y));
  return true;
}

bool CRichBox::UpdateVision(BYTE mode) {
  // Bit 1 is tested last, so mode 3 gives four rows; mode 0 keeps the count but still resets the
  // view.
  if (mode & 1) m_wVisibleRows = kNormalRows;
  if (mode & 2) m_wVisibleRows = kShortRows;
  m_Rows._SetY(0);
  m_Focus._SetVisiable(false);
  if (m_pScrollBar != nullptr) {
    m_pScrollBar->ScrollSituation(0, 0);
    m_pScrollBar->ScrollExcursion(static_cast<float>(m_UsedRows.GetSize()), 1, m_wVisibleRows);
  }
  return true;
}

bool CRichBox::SetScrollVer(NEngine::IScrollSink* scroll) {
  if (scroll == nullptr) return false;
  m_pScrollBar = scroll;
  // The bar gets the box as its extent target, so its steps come back through OnScrollEnlarge.
  scroll->ScrollExtentPtr(this);
  return true;
}

const char* CRichBox::GetTextByUserData(WORD column, const tagUserData* data) {
  static char text[256];
  if (data == nullptr) return nullptr;
  // The record's texts come from the server and need not be terminated.
  switch (column) {
    case 0:
      std::snprintf(text, sizeof text, "%.*s", static_cast<int>(strnlen(data->szNickName, sizeof data->szNickName)),
                    data->szNickName);
      return text;
    case 1:
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(data->lMoney));
      return text;
    case 2:
      std::snprintf(text, sizeof text, "%.*s",
                    static_cast<int>(strnlen(data->szUnderWrite, sizeof data->szUnderWrite)), data->szUnderWrite);
      return text;
    case 3:
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(data->wShowValue));
      return text;
    case 4: {
      // Summed wide: four counters from the server may pass the 32-bit range together.
      const long long total = static_cast<long long>(data->lWinCount) + data->lLostCount + data->lFleeCount +
                              data->lDrawCount;
      // The win rate is wins over all four counters, rounded: 3 wins and 1 loss give 75%, and 2
      // wins of 3 games give 67%; with no games it shows 100%.
      if (total == 0) std::snprintf(text, sizeof text, "%ld%%", 100L);
      else std::snprintf(text, sizeof text, "%.0f%%", data->lWinCount * 100.0 / static_cast<double>(total));
      return text;
    }
    default:
      return nullptr;
  }
}
