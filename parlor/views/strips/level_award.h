// The level-award box: five item cells listing a gift pack's contents (a JSON array of [item id,
// count] pairs, the items described by the bag's item table); its get button fires "UserItem"
// with the pack's item id, and its close button hides it.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "expand/global_sink.h"
#include "expand/item_leal.h"

class UserItemEvent : public NEngine::CEventArgs {
 public:
  explicit UserItemEvent(uint16_t itemId = 0) : m_wItemID(itemId) { m_strTypeName = "UserItemEvent"; }
  uint16_t m_wItemID;
};

class CLevelAward : public NEngine::CDxContainer {
 public:
  static constexpr int kCellCount = 5;
  // A cell's tip text holds at most this many bytes with its end.
  static constexpr size_t kTipSize = 520;

  CLevelAward();
  ~CLevelAward() override;
  CLevelAward(const CLevelAward&) = delete;
  CLevelAward& operator=(const CLevelAward&) = delete;

  void InitLevelAward(IGlobalSink* sink);
  // Fills the cells from the pack's text and keeps the pack's item id. False, changing nothing,
  // for a text that is not an array of [item id, count] pairs; false without the bag window (the
  // pack id taken). Pairs beyond the fifth are not shown; an item the bag's table does not
  // describe leaves its cell empty; cells beyond the list keep what they showed.
  bool LoadAwardItems(const char* text, int32_t packageId);
  // Shown centred with the get button enabled again, or hidden, the cells with the box.
  void ShowLevelAward(bool show);
  // The get button's work: disables the button and, when a pack was loaded, fires "UserItem" with
  // its item id (the hall hides the box once the server took it).
  void TakeAward();

  int32_t GetPackageID() const { return m_nPackageId; }
  // The player's level, kept from each login and figure update.
  void SetLevel(int32_t level) { m_nLevel = level; }
  int32_t GetLevel() const { return m_nLevel; }
  NEngine::CButton& GetGetButton() { return m_btnGet; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  CItemLeal& GetCell(int cell) { return m_Cells[cell]; }
  // The item a cell shows; -1 for none.
  int32_t GetCellItem(int cell) const {
    return m_Cells[cell].GetItemID() == CItemLeal::kEmpty ? -1 : m_Cells[cell].GetItemID();
  }

 private:
  NEngine::TResult OnGetClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnCloseClick(const NEngine::CEventArgs& args);

  NEngine::CDxImage m_imgBack;
  NEngine::CButton m_btnClose;
  NEngine::CButton m_btnGet;
  CItemLeal m_Cells[kCellCount];
  int32_t m_nPackageId = -1;
  int32_t m_nLevel = 0;
};
