// The match list: three match cards (room kinds 1, 2 and 4) of the match kind the player picked,
// the player's sign-up records, the entry-condition dictionary and the start block of the match
// about to be played. It binds the sign-up component (Depict.dll) and is its IItemDepict; it
// opens a match's sign-up window (after checking that the match hall and the lobby carry the
// same version) and starts the match hall when the component or the hall server says the match
// begins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "depict/sign_circus.h"
#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "parlor/hall/matches/circus_store.h"
#include "parlor/views/matches/circus_item.h"
#include "platform/win32/kernel/types.h"

class CircusEvent;
class CHallViewItem;

class CCircusDatum : public NEngine::CDxContainer, public NEngine::CGameTimer, public IItemDepict {
 public:
  static constexpr int kCards = 3;

  CCircusDatum();
  ~CCircusDatum() override;
  CCircusDatum(const CCircusDatum&) = delete;
  CCircusDatum& operator=(const CCircusDatum&) = delete;

  // Showing or hiding the list shows or hides the hall's scroll view that hosts it too.
  void _SetVisiable(bool visible) override;

  // False for a null owner. Builds the three cards (kinds 1, 2, 4), hooks their events and hides
  // the list.
  bool InitCircusDatum(CHallViewItem* owner);
  // Binds the sign-up component: "Depict.dll" of the program folder unless a path is given.
  // False (and a message) when it is missing, lacks its export or makes no window.
  bool LoadDepict(const char* path = nullptr);
  // Show: stacks the cards and shows the list and its scroll view; hide: hides both. True.
  bool ShowCircusDatum(bool show);
  bool ArrangeCards(bool show) { return ShowCircusDatum(show); }
  // Card 1, 2, 3 in turn: an empty card hides; a card with rows shows, lays its rows out and is
  // placed at x 22 and y 6 (card 1) or 10 below the card before.
  void StackCards();
  // The hall's scroll view takes the list's lower edge plus 10 as its client height.
  void FitScrollView();
  // The card of the group's room kind (1, 2, 4) takes it; false only for a null group.
  bool AddGroupItem(const tagGroupInfo* group);
  // The card of the room kind adds or refreshes the row; the list is re-stacked and shown.
  void UpdateGroupList(const tagGroupInfo* group);
  // The stored group and the row of the match follow the fresh record; true when a card held it.
  bool UpdateGroupItem(int32_t matchId, const tagGroupInfo* group);
  // The first card holding the match drops its row; the list is re-stacked and shown.
  void RemoveGroupItem(int32_t matchId);
  // Every sign-up record's state onto its row, in list order; false.
  bool ApplySignStates();
  // A new, unfilled entry condition appended to the dictionary; null when memory runs out.
  tagEnterFor* NewEnterFor();
  tagEnterFor* FindEnterFor(int32_t id);
  // The sign-up window of the match without the version check (the activity strip).
  bool ShowSignWindow(int32_t matchId);
  // The hall server's "startGame": fills the start block and starts the match hall; false when the
  // record is refused (a login token over 32 characters) or the kind is unknown.
  bool StartGameCircus(const tagStartGame* start);
  // The lower edge of the lowest shown card (its last row, or its title when collapsed); 0 when
  // none shows or it holds no rows.
  float GetCardsBottom() const;
  // Starts the match hall of the start block's match (Tourney.exe of the program folder) with its
  // command line; false when the match's group is unknown, there is no hall to link with, or the
  // program cannot be started.
  bool RunCircus(const char* moduleName, const char* caption, uint16_t kindValue);
  // Whether the versions of "Tourney.exe" and "Parlor.exe" in the current folder agree in major,
  // minor and build; otherwise the version message is shown.
  bool CheckCircusVersion();

  // The cards' events.
  NEngine::TResult OnFlexCircus(const NEngine::CEventArgs& args);
  NEngine::TResult OnSignCircus(const CircusEvent& event);
  NEngine::TResult OnGoOnCircus(const CircusEvent& event);
  NEngine::TResult OnExitCircus(const CircusEvent& event);

  // IItemDepict.
  bool EnterCircus(bool enter) override;
  bool SetStartInfo(const tagStartInfo* start) override;
  bool CheckEnterFor(int32_t id, int32_t count, tagEnterOption* answer) override;
  bool GetEnterForText(int32_t id, char* out) override;
  uint16_t GetEnterForType(int32_t id) override;
  void HideLobbyWindow(bool hide) override;
  bool SetCircusState(int32_t matchId, uint16_t state) override;
  bool AddSignInfo(const tagSignInfo* sign) override;
  bool DeleteSignInfo(int32_t matchId) override;
  bool IsCircusStarted(int32_t matchId) override;
  void CloseCircus(int64_t value) override;
  uint16_t GetCircusType(int32_t matchId) override;
  void ShowEnterStatus(bool show, const char* text) override;
  void OpenAdequatePage(uint32_t unused) override;
  uint8_t GetSignFlag(int32_t matchId) override;
  bool SetSignState(int32_t matchId, uint8_t state) override;
  bool SetSignValue(int32_t matchId, int32_t value) override;
  void ShowUserRegedit() override;
  void MessageBox(const char* caption, const char* text, uint32_t type) override;

  // The card of a room kind (1, 2 or 4), null for other kinds.
  CCircusItem* CardOfKind(uint16_t roomKind);
  CCircusItem* GetCard(int index) { return index >= 0 && index < kCards ? &m_Cards[index] : nullptr; }
  const tagSignInfo* FindSign(int32_t matchId) const;
  size_t GetSignCount() const { return m_arrSigns.size(); }
  ISignCircus* GetSignCircus() const { return m_pSignCircus; }
  // Takes the sign-up window as its sign interface and hands it this list as its sink (the last
  // step of LoadDepict).
  void BindSignCircus(ISignCircus* sign);
  const tagSignMatchInfo& GetSignRecord() const { return m_SignRecord; }
  const tagStartInfo& GetStartBlock() const { return m_StartBlock; }

 private:
  struct SignHolder {
    ISignCircus* pSignCircus = nullptr;
  };
  // Opens the sign-up window of a row event after the version check (steps shared by
  // "SGIN_Circus" and "GoOnCircus").
  NEngine::TResult OpenSignWindow(const CircusEvent& event, bool goOn);
  bool FillAndShowSign(int32_t matchId, int32_t buttonState, bool takeContinue);
  CCircusItem* CardHolding(int32_t matchId);
  tagSignInfo* FindSignRecord(int32_t matchId);

  HMODULE m_hDepict = nullptr;
  ISpanCircus* m_pSpanCircus = nullptr;
  tagSignMatchInfo m_SignRecord = {};
  std::vector<tagEnterFor*> m_arrEnterFor;
  tagStartInfo m_StartBlock;
  CCircusItem m_Cards[kCards];
  std::vector<tagSignInfo*> m_arrSigns;
  SignHolder* m_pHolder = nullptr;
  ISignCircus* m_pSignCircus = nullptr;
  CHallViewItem* m_pOwner = nullptr;
};
