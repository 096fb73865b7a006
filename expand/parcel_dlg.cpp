/*
 * Shows the player's bag in a draggable window and keeps the data behind it. Init loads the item
 * descriptions from a file under the sink's root path. Bag records are raw memory-manager blocks
 * owned by the window: AddUserItem appends one and fills its cell, while SetUserItem edits the
 * list and redraws every cell in list order. Showing and hiding are refused to guest users. Cell
 * double clicks are re-fired from the window itself.
 */
#include "expand/parcel_dlg.h"

#include <cstdio>

#include "engine/base/memory_manager.h"
#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "expand/item_descriptions.h"
#include "expand/picture_loading.h"

int32_t CParcelDlg::m_SAllParceCount = 0;

namespace {

constexpr int kColumns = 5;
// Descriptions of this type are drawn as gift packs by FillCell.
constexpr uint8_t kGiftPack = 3;
// Message shown to guest users by ShowParcelDlg and HideParcelDlg.
const char kGuestRefused[] = "需注册后才能使用该功能！";

SPoint CellPosition(int n) {
  // Five columns 50 apart: cell 7 sits at (117, 101).
  return SPoint(static_cast<float>(17 + 50 * (n % kColumns)), static_cast<float>(51 + 50 * (n / kColumns)));
}

}  // namespace

CParcelDlg::CParcelDlg() : m_nLevel(0), m_pGlobalSink(nullptr) {}

CParcelDlg::~CParcelDlg() {
  ClearUserItem();
  FreeItemTable(m_mapItemTable);
  RemoveAllChild();
}

bool CParcelDlg::InitParcelDlg(IGlobalSink* sink) {
  if (!sink) return false;
  // Built hidden: its pictures decode when it first shows.
  CQueuedPictureLoads queued;
  m_pGlobalSink = sink;
  AddChild(&m_imgBack);
  AddChild(&m_btnClose);
  for (int n = 0; n < kCellCount; ++n) {
    AddChild(&m_Cells[n]);
    m_Cells[n].InitItemLeal(true, sink);
    m_Cells[n].VisePosition(CellPosition(n).x, CellPosition(n).y);
    m_Cells[n].HookEvent(DBLCLKItemEvent::DBLCLKItem, NEngine::TCallBack(&CParcelDlg::OnDBLCLKItem, this));
  }
  LoadPictureInto(m_imgBack, "QV\\parcel\\ground.png");
  m_imgBack._SetPos(SPoint(0, 0));
  PreloadPicture("QV\\parcel\\close.png");
  m_btnClose.Init("QV\\parcel\\close.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_btnClose._SetPos(SPoint(223, 1));
  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CParcelDlg::OnClickFinish, this));
  m_imgBack._SetEnableMouse(true);
  m_imgBack._SetEnableDrag(true);
  _SetVisiable(false);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // The size is taken from the background loaded above, so that load must come first.
  _SetSize(m_imgBack._GetSize());
  LoadConfige(sink->GetRootPath());
  return true;
}

bool CParcelDlg::LoadConfige(const char* rootPath) {
  char path[1024];
  // The root is joined with no separator added, so it must end in one. A null root gives a
  // relative path, and a path of 1024 characters or more returns false.
  const int length = std::snprintf(path, sizeof path, "%sdata\\desc.enc", rootPath ? rootPath : "");
  if (length < 0 || length >= static_cast<int>(sizeof path)) return false;
  return LoadItemDescriptions(path, m_mapItemTable);
}

bool CParcelDlg::IsGuest() {
  // Counts as a guest only when the sink and its user data exist and cbGuest is nonzero.
  tagLoginUser* user = m_pGlobalSink ? m_pGlobalSink->GetUserData() : nullptr;
  return user && user->cbGuest != 0;
}

void CParcelDlg::PlaceByMode(uint8_t mode) {
  if (mode & 1) _SetPos(SPoint(700, 320));
  // With both bits set, the second position wins: (700, 127).
  if (mode & 2) _SetPos(SPoint(700, 127));
}

bool CParcelDlg::ShowParcelDlg(bool show, uint8_t mode) {
  // For a guest, visibility is unchanged and the result is still true.
  if (IsGuest()) {
    m_pGlobalSink->ShowMessageBox(kGuestRefused, "提示", 2, -1);
    return true;
  }
  _SetVisiable(show);
  if (show) PlaceByMode(mode);
  return true;
}

bool CParcelDlg::ViseParcelDlg(uint8_t screenMode) {
  // Replaces the size taken from the background.
  _SetSize(SSize(256, 345));
  PlaceByMode(screenMode);
  return true;
}

void CParcelDlg::HideParcelDlg() {
  // Runs before the guest check, so it also happens for guests.
  if (m_pGlobalSink) m_pGlobalSink->SetToolCartoon(0, 0);
  if (IsGuest()) {
    m_pGlobalSink->ShowMessageBox(kGuestRefused, "提示", 2, -1);
    return;
  }
  _SetVisiable(false);
}

bool CParcelDlg::ClearUserItem() {
  // Records are only freed, with no destructor run, matching the raw Malloc in SetUserItem.
  for (tagPropOption* item : m_vecUserBag) CSimpleMemoryManager::Free(item);
  m_vecUserBag.clear();
  return true;
}

void CParcelDlg::FillCell(int n, const tagPropOption& item, const tagStoreDesc& desc) {
  char extra[260] = "";
  char describe[520];
  uint8_t colour = 255;
  if (desc.Type == kGiftPack) {
    // A gift pack above the player's level (limit 20 at level 15) gets colour 1 and the level
    // message; a reachable one gets colour 0 and the opening prompt; other types get colour 255
    // and no extra line.
    if (m_nLevel < desc.LevelLimited) {
      std::snprintf(extra, sizeof extra, "您需要达到%d级才能开启礼包,请加油哦!", desc.LevelLimited);
      colour = 1;
    } else {
      std::snprintf(extra, sizeof extra, "%s", "双击鼠标左键打开包裹");
      colour = 0;
    }
    std::snprintf(describe, sizeof describe, "\n\n%s", desc.Describe.c_str());
  } else {
    std::snprintf(describe, sizeof describe, "%s", desc.Describe.c_str());
  }
  m_Cells[n].LoadItemLeal(static_cast<uint16_t>(desc.ImageIndex), static_cast<uint16_t>(item.nItemID), desc.Type);
  m_Cells[n].SetTips(desc.Name.c_str(), describe, item.nCount, extra, colour);
}

bool CParcelDlg::AddUserItem(tagPropOption* item) {
  if (!item || item->nCount <= 0) return false;
  m_vecUserBag.push_back(item);
  // The record is kept before the cell check, so the 25th record fills cell 24 and later ones stay
  // in the bag unshown.
  const int n = static_cast<int>(m_vecUserBag.size()) - 1;
  if (n >= kCellCount) return false;
  m_Cells[n].ShowItemLeal(true);
  auto found = m_mapItemTable.find(item->nItemID);
  // An undescribed item leaves its cell visible but unfilled.
  if (found == m_mapItemTable.end()) return false;
  FillCell(n, *item, *found->second);
  return true;
}

bool CParcelDlg::SetUserItem(int32_t itemId, int32_t count) {
  for (auto at = m_vecUserBag.begin(); at != m_vecUserBag.end(); ++at) {
    // Only the first record with the id is changed.
    if ((*at)->nItemID != itemId) continue;
    if (count < 1) {
      CSimpleMemoryManager::Free(*at);
      m_vecUserBag.erase(at);
    } else {
      (*at)->nCount = count;
    }
    // The break is required after erase, because the iterator is invalid from that point.
    break;
  }
  // The id is added only when no record held it; a failed allocation adds nothing.
  if (count > 0 && !HaveUserItemByID(itemId)) {
    auto* item = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
    if (item) {
      item->nItemID = itemId;
      item->nCount = count;
      AddUserItem(item);
    }
  }
  // Redrawing from list order means a removal shifts every later item back one cell.
  for (CItemLeal& cell : m_Cells) {
    cell.ShowItemLeal(false);
    cell.RestItemLeal();
  }
  for (int i = 0; i < static_cast<int>(m_vecUserBag.size()) && i < kCellCount; ++i) {
    m_Cells[i].ShowItemLeal(true);
    auto found = m_mapItemTable.find(m_vecUserBag[i]->nItemID);
    if (found != m_mapItemTable.end()) FillCell(i, *m_vecUserBag[i], *found->second);
  }
  return true;
}

bool CParcelDlg::HaveUserItemByID(int32_t itemId) {
  for (tagPropOption* item : m_vecUserBag) {
    if (item->nItemID == itemId) return true;
  }
  return false;
}

bool CParcelDlg::HaveUserItem(int32_t itemId, int32_t count) {
  // True for any record of the id holding at least count pieces.
  for (tagPropOption* item : m_vecUserBag) {
    if (item->nItemID == itemId && item->nCount >= count) return true;
  }
  return false;
}

NEngine::TResult CParcelDlg::OnDBLCLKItem(const NEngine::CEventArgs& args) {
  const auto& cell = static_cast<const DBLCLKItemEvent&>(args);
  // Re-fires a copy carrying the same id, amount and click.
  DBLCLKItemEvent event(cell.m_wItemID, cell.m_wAmount, cell.m_cbClick);
  FireEvent(DBLCLKItemEvent::DBLCLKItem, event);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CParcelDlg::OnClickFinish(const NEngine::CEventArgs&) {
  // Goes through HideParcelDlg, so the guest refusal applies to the close button too.
  HideParcelDlg();
  return NEngine::TR_HANDLED;
}
