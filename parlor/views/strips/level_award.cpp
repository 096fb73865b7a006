/*
 * Builds a draggable award box from a background, a close button, a get button and five item
 * cells. It fills the cells from a JSON list of item pairs looked up in the bag's item table, and
 * fires UserItem for the pack when the get button is clicked. InitLevelAward must run before the
 * others, since it creates and places every child and leaves the box hidden. The player's level,
 * set from outside, decides the head line of a gift pack's tip.
 */
#include "parlor/views/strips/level_award.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/json_text.h"
#include "expand/bounded_text.h"
#include "expand/parcel_dlg.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/view_support.h"

namespace {

constexpr uint8_t kGiftPack = 3;
constexpr uint8_t kTipColour = 255;

// The pack's [item id, count] pairs; false unless the text is an array of such pairs.
bool ReadPairs(const char* text, std::vector<std::pair<int32_t, int32_t>>* pairs) {
  Json::Value value;
  if (!text || !NEngine::ParseJsonText(text, std::strlen(text), value) || !value.isArray()) return false;
  for (const Json::Value& pair : value) {
    // One malformed pair rejects the whole text; the pairs read before it stay in the vector,
    // which the caller then drops.
    if (!pair.isArray() || pair.size() != 2 || !pair[0u].isInt() || !pair[1u].isInt()) return false;
    pairs->emplace_back(pair[0u].asInt(), pair[1u].asInt());
  }
  return true;
}

}  // namespace

CLevelAward::CLevelAward() = default;

CLevelAward::~CLevelAward() { RemoveAllChild(); }

void CLevelAward::InitLevelAward(IGlobalSink* sink) {
  LoadPictureInto(m_imgBack, "QV\\parcel\\Levelaward.png");
  m_imgBack._SetPos(SPoint(0, 0));
  m_imgBack._SetEnableDrag(true);
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  lobby_view::InitButton(m_btnClose, "QV\\parcel\\close.png", 3);
  m_btnClose._SetPos(SPoint(215, 1));
  m_btnClose.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CLevelAward::OnCloseClick, this));
  AddChild(&m_btnClose);
  lobby_view::InitButton(m_btnGet, "QV\\parcel\\LevelGet.png", 4, true);
  m_btnGet._SetPos(SPoint(103, 105));
  m_btnGet.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CLevelAward::OnGetClick, this));
  AddChild(&m_btnGet);
  for (int i = 0; i < kCellCount; ++i) {
    AddChild(&m_Cells[i]);
    m_Cells[i].InitItemLeal(true, sink);
    // Cells stand 50 apart from x 14: cell 0 at 14 and cell 4 at 214, all at y 45.
    m_Cells[i].VisePosition(14.0f + 50.0f * static_cast<float>(i), 45);
  }
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // The box takes the background's size, so the background must be loaded before this line.
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

bool CLevelAward::LoadAwardItems(const char* text, int32_t packageId) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  if (!ReadPairs(text, &pairs)) return false;
  // Kept before the bag check, so a false return for a missing bag still leaves this id for
  // TakeAward to fire.
  m_nPackageId = packageId;
  CParcelDlg* bag = g_GlobalUnit.m_pParcelDlg;
  if (!bag) return false;
  const ItemTable& table = *bag->getItemTable();
  for (size_t i = 0; i < pairs.size() && i < static_cast<size_t>(kCellCount); ++i) {
    CItemLeal& cell = m_Cells[i];
    const auto found = table.find(pairs[i].first);
    // An id missing from the table, or mapped to null, clears the cell instead of keeping an
    // earlier pack's item there.
    if (found == table.end() || !found->second) {
      cell.RestItemLeal();
      continue;
    }
    const tagStoreDesc& desc = *found->second;
    cell.LoadItemLeal(static_cast<uint16_t>(desc.ImageIndex), static_cast<uint16_t>(desc.ID), desc.Type);
    std::string text = desc.Describe.c_str();
    if (desc.Type == kGiftPack) {
      char head[64];
      // A gift pack's tip gets a head line. Below the pack's level limit it names the level needed
      // to open the pack; otherwise it says to double-click the left button to open it. Example: a
      // limit of 10 at level 8 gives the line asking for level 10.
      if (m_nLevel < desc.LevelLimited) {
        std::snprintf(head, sizeof head, "需要%d级才能打开包裹", desc.LevelLimited);
      } else {
        std::snprintf(head, sizeof head, "双击鼠标左键打开包裹");
      }
      text = std::string(head) + "\n\n" + text;
    }
    // A long description is cut between characters.
    char tip[kTipSize];
    CopyGbkBounded(tip, text.c_str());
    // The pair's count goes in with the item's name and the cut tip text.
    cell.SetTips(desc.Name.c_str(), tip, pairs[i].second, "", kTipColour);
  }
  return true;
}

void CLevelAward::ShowLevelAward(bool show) {
  if (show) {
    // Enabled again on each show, since TakeAward leaves the button disabled.
    m_btnGet.SetEnable(true);
    lobby_view::CenterInRender(*this, 0);
  }
  for (CItemLeal& cell : m_Cells) cell.ShowItemLeal(show);
  _SetVisiable(show);
}

void CLevelAward::TakeAward() {
  m_btnGet.SetEnable(false);
  // -1 is the pack id before any load; in that case only the button is disabled.
  if (m_nPackageId != -1) FireEvent(lobby_events::UserItem, UserItemEvent(static_cast<uint16_t>(m_nPackageId)));
}

NEngine::TResult CLevelAward::OnGetClick(const NEngine::CEventArgs&) {
  TakeAward();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CLevelAward::OnCloseClick(const NEngine::CEventArgs&) {
  ShowLevelAward(false);
  return NEngine::TR_HANDLED;
}
