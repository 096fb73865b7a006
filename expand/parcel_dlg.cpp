#include "expand/parcel_dlg.h"

#include <cstdio>

#include "engine/core/memory_manager.h"
#include "expand/picture_loading.h"

int32_t CParcelDlg::m_SAllParceCount = 0;

namespace {

constexpr float kCellPitch = 44;
constexpr int kColumns = 5;
// Gift packs (type 3) open only from their level on.
constexpr uint8_t kGiftPack = 3;

}  // namespace

CParcelDlg::CParcelDlg() : m_pGlobalSink(nullptr), m_nLevel(0) {}

CParcelDlg::~CParcelDlg() {
  ClearUserItem();
  for (auto& entry : m_mapItemTable) {
    entry.second->~tagStoreDesc();
    CSimpleMemoryManager::Free(entry.second);
  }
}

bool CParcelDlg::InitParcelDlg(IGlobalSink* sink) {
  m_pGlobalSink = sink;
  LoadPictureInto(m_imgBack, "QV\\parcel\\back.png");
  AddChild(&m_imgBack);
  for (int i = 0; i < kCellCount; ++i) {
    m_imgCells[i]._SetPos(SPoint(12 + (i % kColumns) * kCellPitch, 40 + (i / kColumns) * kCellPitch));
    m_imgCells[i]._SetVisiable(false);
    AddChild(&m_imgCells[i]);
  }
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
  return true;
}

bool CParcelDlg::ViseParcelDlg(uint8_t screenMode) {
  if (screenMode != 1 && screenMode != 2) return false;
  _SetPos(SPoint(600, screenMode == 1 ? 150 : 60));
  return true;
}

bool CParcelDlg::ClearUserItem() {
  for (tagPropOption* item : m_vecUserBag) CSimpleMemoryManager::Free(item);
  m_vecUserBag.clear();
  ShowCells();
  return true;
}

bool CParcelDlg::AddUserItem(tagPropOption* item) {
  if (!item || item->nCount <= 0) return false;
  m_vecUserBag.push_back(item);
  bool known = m_mapItemTable.count(item->nItemID) != 0;
  ShowCells();
  return known;
}

bool CParcelDlg::SetUserItem(int32_t itemId, int32_t count) {
  for (auto at = m_vecUserBag.begin(); at != m_vecUserBag.end(); ++at) {
    if ((*at)->nItemID != itemId) continue;
    if (count < 1) {
      CSimpleMemoryManager::Free(*at);
      m_vecUserBag.erase(at);
    } else {
      (*at)->nCount = count;
    }
    ShowCells();
    return true;
  }
  if (count > 0) {
    auto* item = static_cast<tagPropOption*>(CSimpleMemoryManager::Malloc(sizeof(tagPropOption)));
    if (item) {
      item->nItemID = itemId;
      item->nCount = count;
      AddUserItem(item);
    }
  }
  ShowCells();
  return true;
}

BaseString CParcelDlg::CellTip(const tagStoreDesc& desc) const {
  if (desc.Type == kGiftPack && desc.LevelLimited > m_nLevel) {
    char tip[128];
    std::snprintf(tip, sizeof tip, "您需要达到%d级才能开启礼包,请加油哦!", desc.LevelLimited);
    return BaseString(tip);
  }
  return desc.Describe;
}

void CParcelDlg::ShowCells() {
  for (int i = 0; i < kCellCount; ++i) {
    m_imgCells[i]._SetVisiable(false);
    m_strTips[i].clear();
  }
  int cell = 0;
  for (tagPropOption* item : m_vecUserBag) {
    if (cell >= kCellCount) break;
    auto found = m_mapItemTable.find(item->nItemID);
    if (found == m_mapItemTable.end()) continue;
    char picture[64];
    std::snprintf(picture, sizeof picture, "QV\\parcel\\%d.png", found->second->ImageIndex);
    LoadPictureInto(m_imgCells[cell], picture);
    m_imgCells[cell]._SetVisiable(true);
    m_strTips[cell] = CellTip(*found->second);
    ++cell;
  }
}
