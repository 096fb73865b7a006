// One row of a match card: one match group with its name and duration, prize texts, the sign-up
// count with its fill bar, feature icons and the state button. A row whose group key it shares
// with others belongs to a row group; the first row of a group carries the expand button that
// folds the others under it.
//
// Clicks become row events: the state button fires "SGIN_Circus" (states 1 and 2), "EXIT_Circus"
// (6) or "GoOnCircus" (7) with (kind, match id, state), nothing in states 3 to 5; a click on the
// name (and on a big-prize row's picture) fires "SGIN_Circus" whatever the state. The expand
// button fires "EventTten".
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/process_bar.h"
#include "parlor/hall/matches/circus_records.h"

class CFieldItem : public NEngine::CDxContainer {
 public:
  static constexpr uint16_t kNoState = 0xFFFF;
  static constexpr int kIcons = 4;

  CFieldItem();
  ~CFieldItem() override;
  CFieldItem(const CFieldItem&) = delete;
  CFieldItem& operator=(const CFieldItem&) = delete;

  // Builds the row's elements once and fills them from the group.
  void FillFieldItem(const tagGroupInfo* group);
  // The whole record again (a group that was sent anew).
  void UpdateFieldItem(const tagGroupInfo* group) { FillFieldItem(group); }
  // The sign-up count, the description and (for a record with a room kind) the state.
  void RefreshFieldItem(const tagGroupInfo* group);
  // 0xFFFF: nothing. Room kind 1 shows "count/maximum", the others "count"; the bar follows.
  void SetSignCount(int32_t count);
  // A state 1 to 7 with variant 1 or 2 (first picture set) or 4 (second set) puts the state's
  // picture on the state button and keeps the state; false, nothing changed, otherwise.
  bool SetState(uint16_t state, uint8_t variant);
  // The picture set of the row's own state button: 4 for a big-prize row, else 1.
  uint8_t PictureVariant() const { return m_cbBig ? 4 : 1; }
  // Packs the shown icons at y 3 from the x positions 510, 542 and 574.
  void PlaceIcons();
  // The expand button's picture for the unfolded flag: "_回收" while unfolded, "_展开" while folded.
  void ShowExpandPicture();
  void SetUnfolded(bool unfolded) { m_cbUnfolded = unfolded ? 1 : 0; }
  bool IsUnfolded() const { return m_cbUnfolded != 0; }

  int32_t GetMatchID() const { return m_nMatchID; }
  uint16_t GetKindID() const { return m_wKindID; }
  uint16_t GetState() const { return m_wState; }
  int32_t GetGroupKey() const { return m_nGroupKey; }
  int32_t GetSortKey() const { return m_nSortKey; }
  uint8_t GetRoomKind() const { return m_cbRoomKind; }
  uint8_t GetPictureNumber() const { return static_cast<uint8_t>(m_wRoomValue & 0xFF); }
  bool IsBig() const { return m_cbBig != 0; }
  int32_t GetContinueFlag() const { return m_nContinue; }

  NEngine::CDxText& GetNameText() { return m_txtName; }
  NEngine::CDxText& GetDescribeText() { return m_txtDescribe; }
  NEngine::CDxText& GetCountText() { return m_txtCount; }
  NEngine::CDxText& GetPrizeText(int index) { return m_txtPrize[index ? 1 : 0]; }
  NEngine::CButton& GetStateButton() { return m_btnState; }
  NEngine::CButton& GetExpandButton() { return m_btnExpand; }
  NEngine::CDxImage& GetBackground() { return m_imgBack; }
  NEngine::CDxImage& GetIcon(int index) { return m_imgIcon[index]; }
  NEngine::CProcessBar& GetFillBar() { return m_FillBar; }

 private:
  void BuildElements();
  NEngine::TResult OnStateClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnNameClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnNameHover(const NEngine::CEventArgs& args);
  NEngine::TResult OnNameLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnExpandClick(const NEngine::CEventArgs& args);

  uint16_t m_wRoomValue = 0;  // low byte: the big-prize picture number; high byte: the room kind
  uint16_t m_wState = kNoState;
  uint16_t m_wKindID = 0xFFFF;
  int32_t m_nMatchID = -1;
  int32_t m_nGroupKey = -1;
  int32_t m_nSortKey = 0;
  uint8_t m_cbBig = 0;
  int32_t m_nContinue = 0;
  NEngine::CDxText m_txtName;
  NEngine::CDxText m_txtSecond;
  NEngine::CDxText m_txtDescribe;
  NEngine::CDxText m_txtCount;
  NEngine::CButton m_btnState;
  NEngine::CDxImage m_imgIcon[kIcons];
  NEngine::CDxImage m_imgDetail;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtPrize[2];
  NEngine::CButton m_btnExpand;
  uint8_t m_cbUnfolded = 0;
  NEngine::CProcessBar m_FillBar;
  int32_t m_nMaxPlayers = 0;
  uint8_t m_cbRoomKind = 0;
  bool m_bBuilt = false;
};
