// The match list: three match cards (room kinds 1, 2 and 4), the player's sign-up records and the
// entry conditions; it is the sign-up component's IItemDepict.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "depict/sign_circus.h"
#include "engine/core/container.h"
#include "parlor/hall/matches/circus_store.h"
#include "parlor/views/circus_item.h"
#include "parlor/views/item_depict.h"
#include "platform/win32/kernel/types.h"

class CircusEvent;

class CCircusDatum : public NEngine::CDxContainer, public IItemDepict {
 public:
  static constexpr int kCards = 3;

  CCircusDatum();
  ~CCircusDatum() override;
  CCircusDatum(const CCircusDatum&) = delete;
  CCircusDatum& operator=(const CCircusDatum&) = delete;

  // Adds the three cards and hides the list.
  void InitCircusDatum();
  // With true lays the non-empty cards out one under another (the first at y 6, each next 10
  // below the one before), hides the empty ones and shows the list; with false hides it. True.
  bool ArrangeCards(bool show);
  void AddGroupItem(const tagGroupInfo* group);
  void UpdateGroupItem(int32_t matchId, const tagGroupInfo* group);
  void UpdateGroupList(const tagGroupInfo* group);
  void RemoveGroupItem(int32_t matchId);
  // Applies every stored sign-up record's state to the card rows.
  void ApplySignStates();
  // The lower edge of the lowest visible card; 0 when none is visible.
  float GetCardsBottom() const;
  // A new entry condition appended to the list for the caller to fill; null when memory runs out.
  tagEnterFor* NewEnterFor();

  void AddSignInfo(const tagSignInfo* sign) override;
  uint8_t GetSignFlag(int32_t matchId) override;
  void SetSignValue(int32_t matchId, int32_t value) override;
  void SetSignState(int32_t matchId, uint8_t state) override;
  void SetCircusState(int32_t matchId, uint8_t state) override;
  void DeleteSignInfo(int32_t matchId) override;
  bool GetEnterForText(int32_t id, char* out) override;
  void CloseCircus(int64_t value) override;

  // Copies the start of a match into the start block, from which the match hall is started.
  void StartGameCircus(const tagStartGame* start);
  const tagStartGame& GetStartBlock() const { return m_StartBlock; }

  // Loads the sign-up component (Depict.dll beside the program unless a path is given), makes its
  // window and hands it this list as its IItemDepict; false when it is missing or refuses.
  bool LoadDepict(const char* path = "Depict.dll");
  ISignCircus* GetSignCircus() const { return m_pSignCircus; }
  // A card row's "SGIN_Circus" (circus_sign_up.cpp): a row event of a real match is put first to
  // the list's own listener, the hall, which refuses (non-0) a match the match store does not
  // hold; then the stored match and the player go to the sign-up component's window, which shows.
  // The listener's refusal, else 0.
  NEngine::TResult OnSignCircus(const CircusEvent& event);
  // The record last handed to the sign-up component.
  const tagSignMatchInfo& GetSignRecord() const { return m_SignRecord; }

  // The card of a room kind (1, 2 or 4), null for other kinds.
  CCircusItem* CardOfKind(uint16_t roomKind);
  // The cards in their order (room kinds 1, 2, 4).
  CCircusItem* GetCard(int index) { return index >= 0 && index < kCards ? m_pCards[index] : nullptr; }
  const tagSignInfo* FindSign(int32_t matchId) const;

 private:
  CCircusItem* CardHolding(int32_t matchId);

  CCircusItem* m_pCards[kCards];
  std::map<int32_t, tagSignInfo> m_mapSigns;
  std::vector<tagEnterFor*> m_vecEnterFor;
  tagStartGame m_StartBlock;
  tagSignMatchInfo m_SignRecord = {};
  HMODULE m_hDepict = nullptr;
  ISpanCircus* m_pSpanCircus = nullptr;
  ISignCircus* m_pSignCircus = nullptr;
};
