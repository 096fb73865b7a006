// A match card of the match list: a title band, a column header and the rows (CFieldItem) of one
// room kind's match groups (1 normal, 2 scheduled, 4 big prize). Rows that share a group key form
// a row group: the first row always shows and the others fold under it. The whole card folds to
// its title band ("FLEX_Circus"); the rows' "SGIN_Circus", "EXIT_Circus" and "GoOnCircus" are
// fired again on the card.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/elements/container.h"
#include "engine/visuals/cartoon.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "parlor/hall/matches/circus_records.h"
#include "parlor/views/matches/field_item.h"

class CircusEvent;
class CCircusDatum;

class CCircusItem : public NEngine::CDxContainer {
 public:
  static constexpr float kCardWidth = 732;
  static constexpr int kHeaderTexts = 4;
  using RowGroup = std::vector<CFieldItem*>;

  // The match list it belongs to (re-stacked when rows come and go); null for a card alone.
  explicit CCircusItem(CCircusDatum* list = nullptr);
  ~CCircusItem() override;
  CCircusItem(const CCircusItem&) = delete;
  CCircusItem& operator=(const CCircusItem&) = delete;

  // Builds the card of that kind (1, 2 or 4); true.
  bool InitCircusItem(uint16_t cardKind);
  // False for a null group or a match already on the card; else a new row, sorted into its row
  // group, the group heads reset and the card laid out.
  bool AddFieldItem(const tagGroupInfo* group);
  // The match's row refreshed with the whole record, or created; then sorted, heads reset, laid
  // out, the group's fold applied to the row and the match list re-stacked. False for null only.
  bool AddOrRefreshFieldItem(const tagGroupInfo* group);
  // Sign-up count, description and (with a room kind) state from the fresh record; false when no
  // row has that match.
  bool RefreshFieldItem(int32_t matchId, const tagGroupInfo* group);
  // Takes the row out of its group and deletes it; sorts, resets the heads, lays out, re-stacks.
  bool RemoveFieldItem(CFieldItem* row);
  CFieldItem* FindFieldItem(int32_t matchId);
  // Deletes every row and group; true.
  bool RemoveAllFields();
  // "enterForInfo"'s result type: 0 state 1, 1 state 6, 2 state 4; other types change nothing.
  // False when no row has that match.
  bool SetFieldState(int32_t matchId, uint8_t resultType);
  // A state 1 to 7 goes onto the row; the card is laid out again in any case. False when no row
  // has that match.
  bool SetRowState(int32_t matchId, uint16_t state);
  // Lays the rows of an expanded card out under the header; a collapsed card keeps its layout.
  bool ArrangeFields();
  // The row-detail pass of the layout (bands, indents, pictures of each row by its place).
  bool LayoutRows();
  // Expands the card and fires "FLEX_Circus" (expanded, kind).
  void ExpandCard();
  // Collapses the card to its title band and fires "FLEX_Circus" (collapsed, kind).
  void ReduceCard();
  // Each group of more than one row: the first row shows; the others show when one of them is
  // in state 4, 6 or 7, else they fold; the first row's flag and picture follow.
  void ResetExpandImages();

  uint16_t GetRoomKind() const { return m_wCardKind; }
  uint16_t GetFlexState() const { return m_wFlexState; }
  bool IsExpanded() const { return m_wFlexState == 1; }
  size_t GetFieldCount() const;
  const std::vector<RowGroup>& Groups() const { return m_Groups; }
  // The rows in group order.
  std::vector<CFieldItem*> Fields() const;
  // The header height: (title picture height + header band height) / 3 + 4.
  float HeaderHeight() const { return m_fHeader; }
  // The lower edge of the last shown row (relative to the card), or the header's when none shows.
  float RowsBottom() const;
  NEngine::CButton& GetFoldButton() { return m_btnFold; }
  NEngine::CDxImage& GetTitle() { return m_imgTitle; }
  NEngine::CDxText& GetHeaderText(int index) { return m_txtHeader[index]; }
  NEngine::CCartoonEx& GetAnimation() { return m_Animation; }

 private:
  CFieldItem* NewRow(const tagGroupInfo* group);
  void JoinGroup(CFieldItem* row);
  void SortGroups();
  void ResetGroupHeads();
  void ApplyGroupFold(CFieldItem* row);
  void AfterRowChange();
  void RestackList();
  void ResizeScroll();
  NEngine::TResult OnFlexButton(const NEngine::CEventArgs& args);
  NEngine::TResult OnGroupTten(const NEngine::CEventArgs& args);
  NEngine::TResult OnRowEvent(const NEngine::CEventArgs& args, const char* name);
  NEngine::TResult OnRowSign(const NEngine::CEventArgs& args);
  NEngine::TResult OnRowExit(const NEngine::CEventArgs& args);
  NEngine::TResult OnRowGoOn(const NEngine::CEventArgs& args);
  void SetFlexState(uint16_t state);

  CCircusDatum* m_pList;
  NEngine::CDxImage m_imgTitle;
  NEngine::CDxImage m_imgField;
  NEngine::CButton m_btnFold;
  NEngine::CCartoonEx m_Animation;
  NEngine::CDxText m_txtHeader[kHeaderTexts];
  uint16_t m_wCardKind = 0;
  uint16_t m_wFlexState = 1;
  float m_fHeader = 4;
  std::vector<RowGroup> m_Groups;
};
