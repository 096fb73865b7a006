// A match card of the match list: the rows of one room kind's matches, expanded or collapsed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "parlor/hall/matches/circus_store.h"

// One row of a card: a match.
class CCircusField : public NEngine::CDxContainer {
 public:
  int32_t m_nMatchID = 0;
  uint8_t m_cbResult = 0;  // the state picture: 0 sign-up, 6, 4
  NEngine::CDxText m_txtName;
  NEngine::CDxText m_txtInfo;
  NEngine::CDxImage m_imgState;
  NEngine::CDxImage m_imgExpand;
};

class CCircusItem : public NEngine::CDxContainer {
 public:
  static constexpr float kHeaderHeight = 30;

  explicit CCircusItem(uint16_t roomKind = 0);
  ~CCircusItem() override;
  CCircusItem(const CCircusItem&) = delete;
  CCircusItem& operator=(const CCircusItem&) = delete;

  // Adds a row unless the match id is there, then sorts by match id and re-lays the card.
  void AddFieldItem(const tagGroupInfo* group);
  // The row's state picture: result 0 sign-up, 1 state 6, 2 state 4. False when there is no row.
  bool SetFieldState(int32_t matchId, uint8_t resultType);
  // Each row's expand picture, by the card's room kind.
  void ResetExpandImages();
  // Re-lays the rows of an expanded card, (h1 + h2) / 3 + 4 apart; a collapsed card is left. True.
  bool ArrangeFields();
  // Collapses the card (picture "QV\\circus\\reduce.png") and fires "FLEX_Circus".
  void ReduceCard();
  void ExpandCard() { m_bExpanded = true; ArrangeFields(); }
  // Deletes every row; the row count becomes 0.
  void RemoveAllFields();
  // Removes the row of that match; false when there is none.
  bool RemoveField(int32_t matchId);
  CCircusField* FindField(int32_t matchId);
  // A click on a row's state picture: a row open for sign-up fires "SGIN_Circus" on the card with
  // the card's room kind, the match and the sign-up state 1.
  NEngine::TResult OnStateClick(const NEngine::CEventArgs& args);

  uint16_t GetRoomKind() const { return m_wRoomKind; }
  size_t GetFieldCount() const { return m_vecFields.size(); }
  bool IsExpanded() const { return m_bExpanded; }
  const std::vector<CCircusField*>& Fields() const { return m_vecFields; }

 private:
  uint16_t m_wRoomKind;
  bool m_bExpanded = true;
  std::vector<CCircusField*> m_vecFields;
  NEngine::CDxImage m_imgHeader;
};
