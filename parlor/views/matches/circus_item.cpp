/*
 * A match card: a header with column titles or, for kind 4, an animated strip, a fold button, and
 * rows of matches. Rows are kept in groups that share a group key. Each group is sorted by sort
 * key, and the groups are sorted by group key. After a row change AfterRowChange sorts, resets
 * group heads and lays the rows out. m_wFlexState 1 means expanded, and only then do rows show and
 * get placed. Row events are re-fired under the same names to the owning list. Folding fires
 * FLEX_Circus and makes the list restack and fit its scroll view.
 */
#include "parlor/views/matches/circus_item.h"

#include <algorithm>

#include "parlor/app/common/event_names.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/matches/circus_flex_event.h"
#include "parlor/views/view_support.h"

namespace {

constexpr DWORD kHeaderColour = 0xFFC5E8FB;
constexpr DWORD kTintColour = 0xFF91B2DD;
constexpr DWORD kDarkText = 0xFF141414;
// Height of one row band, used for every row strip.
constexpr float kBandHeight = 24;

// The band of a three-band picture that belongs to the card kind: top, middle or bottom.
void ShowBand(NEngine::CDxImage& image, uint16_t cardKind) {
  const SSize& whole = image.GetResourceSize();
  const float band = whole.height / 3;
  // Kind 1 takes the top band, kind 2 the middle and any other kind the bottom. A 90-high picture
  // with kind 2 clips y 30 to 60.
  const int index = cardKind == 1 ? 0 : cardKind == 2 ? 1 : 2;
  const float top = band * static_cast<float>(index);
  image.SetCliperRect(SRect(0, top, whole.width, top + band));
}

// The half of the row band picture: groups alternate between the two.
void ShowRowBand(NEngine::CDxImage& image, int alternate, float width) {
  LoadPictureInto(image, "QV\\circus\\nor_back.png");
  const SSize& whole = image.GetResourceSize();
  const float half = whole.height / 2;
  // An odd index picks the lower half, so a 48-high picture with index 1 clips y 24 to 48. The
  // picture is then stretched to the given width and a height of 24.
  const float top = alternate % 2 ? half : 0;
  image.SetCliperRect(SRect(0, top, whole.width, top + half));
  image._SetSize(SSize(width, kBandHeight));
}

// States under which ResetExpandImages shows a group's folded rows.
bool StateShowsFoldedRows(uint16_t state) { return state == 4 || state == 6 || state == 7; }

}  // namespace

// The list pointer may be null; RestackList and ResizeScroll check it.
CCircusItem::CCircusItem(CCircusDatum* list) : m_pList(list) {}

CCircusItem::~CCircusItem() {
  RemoveAllChild();
  // Rows are owned by the card and deleted here.
  RemoveAllFields();
}

bool CCircusItem::InitCircusItem(uint16_t cardKind) {
  for (NEngine::CDxText& text : m_txtHeader) AddChild(&text);
  AddChild(&m_imgTitle);
  AddChild(&m_imgField);
  AddChild(&m_btnFold);
  AddChild(&m_Animation);
  m_wCardKind = cardKind;
  LoadPictureInto(m_imgTitle, "QV\\circus\\title.png");
  LoadPictureInto(m_imgField, "QV\\circus\\field.png");
  const float titleHeight = m_imgTitle.GetResourceSize().height;
  const float fieldHeight = m_imgField.GetResourceSize().height;
  // The title and field pictures each hold three bands, so the header is a third of their summed
  // heights plus 4. Heights 60 and 30 give 34.
  m_fHeader = (titleHeight + fieldHeight) / 3 + 4;
  for (NEngine::CDxText& text : m_txtHeader) lobby_view::UseSongFont(text, 12, kHeaderColour);
  // The fold picture follows the current state: reduce while expanded, spread otherwise.
  lobby_view::InitButton(m_btnFold, m_wFlexState == 1 ? "QV\\circus\\reduce.png" : "QV\\circus\\spread.png", 3);
  static const char* const kTexts[kHeaderTexts] = {"获奖名额", "冠军奖励", "报名人数（人满开赛）", "报名人数"};
  static const float kX[kHeaderTexts] = {325, 415, 515, 610};
  for (int i = 0; i < kHeaderTexts; ++i) {
    m_txtHeader[i]._SetPos(SPoint(kX[i], 15));
    m_txtHeader[i].SetText(kTexts[i]);
  }
  m_Animation._SetVisiable(false);
  // Kind 1 drops the fourth title and kind 2 retitles the third column. Any other kind hides all
  // titles and the title picture, and plays the activity animation instead.
  switch (cardKind) {
    case 1:
      m_txtHeader[3]._SetVisiable(false);
      break;
    case 2:
      m_txtHeader[2].SetText("开赛时间");
      break;
    default:
      for (NEngine::CDxText& text : m_txtHeader) text._SetVisiable(false);
      m_imgTitle._SetVisiable(false);
      lobby_view::PreloadPicture("QV\\circus\\activaty.png");
      m_Animation.AddFrameIndexImage("QV\\circus\\activaty.png", 1, 4, SPoint(0, 0), 0);
      m_Animation.initTime(200, -1);
      m_Animation._SetVisiable(true);
      m_Animation.Play(true);
      break;
  }
  ShowBand(m_imgTitle, cardKind);
  ShowBand(m_imgField, cardKind);
  _SetEnableMouse(true);
  m_btnFold.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CCircusItem::OnFlexButton, this));
  m_imgTitle._SetPos(SPoint(25, 0));
  m_Animation._SetPos(SPoint(25, 0));
  m_btnFold._SetPos(SPoint(0, 9));
  // The field strip starts one title band down, rounded down to a whole pixel.
  m_imgField._SetPos(SPoint(0, static_cast<float>(static_cast<int>(titleHeight / 3))));
  m_imgField._SetSize(SSize(kCardWidth, fieldHeight / 3));
  m_txtHeader[2]._SetSize(SSize(m_txtHeader[2].GetWidth(), 12));
  // The card starts at header height only.
  _SetSize(SSize(kCardWidth, m_fHeader));
  return true;
}

size_t CCircusItem::GetFieldCount() const {
  size_t count = 0;
  // Counts every row, visible or not.
  for (const RowGroup& group : m_Groups) count += group.size();
  return count;
}

std::vector<CFieldItem*> CCircusItem::Fields() const {
  std::vector<CFieldItem*> rows;
  for (const RowGroup& group : m_Groups) rows.insert(rows.end(), group.begin(), group.end());
  return rows;
}

CFieldItem* CCircusItem::FindFieldItem(int32_t matchId) {
  for (const RowGroup& group : m_Groups) {
    for (CFieldItem* row : group) {
      if (row->GetMatchID() == matchId) return row;
    }
  }
  return nullptr;
}

CFieldItem* CCircusItem::NewRow(const tagGroupInfo* group) {
  // The card owns the row. It shows only while the card is expanded, and its group's fold is
  // applied later by the caller where needed.
  auto* row = new CFieldItem;
  row->FillFieldItem(group);
  row->HookEvent(lobby_events::SGIN_Circus, NEngine::TCallBack(&CCircusItem::OnRowSign, this));
  row->HookEvent(lobby_events::EXIT_Circus, NEngine::TCallBack(&CCircusItem::OnRowExit, this));
  row->HookEvent(lobby_events::GoOnCircus, NEngine::TCallBack(&CCircusItem::OnRowGoOn, this));
  AddChild(row);
  row->_SetVisiable(m_wFlexState == 1);
  JoinGroup(row);
  return row;
}

void CCircusItem::JoinGroup(CFieldItem* row) {
  for (RowGroup& group : m_Groups) {
    // Rows join the group whose first row has the same key. A new key starts a group at the end,
    // which SortGroups then moves into place.
    if (group.front()->GetGroupKey() == row->GetGroupKey()) {
      group.push_back(row);
      return;
    }
  }
  m_Groups.push_back(RowGroup{row});
}

void CCircusItem::SortGroups() {
  // Stable: equal keys keep the order they came in.
  for (RowGroup& group : m_Groups) {
    std::stable_sort(group.begin(), group.end(),
                     [](const CFieldItem* a, const CFieldItem* b) { return a->GetSortKey() < b->GetSortKey(); });
  }
  // All rows of a group share its key, so comparing the first rows orders whole groups.
  std::stable_sort(m_Groups.begin(), m_Groups.end(), [](const RowGroup& a, const RowGroup& b) {
    return a.front()->GetGroupKey() < b.front()->GetGroupKey();
  });
}

void CCircusItem::ResetGroupHeads() {
  for (RowGroup& group : m_Groups) {
    for (CFieldItem* row : group) {
      // Every row loses its expand button and hook first, so a row that is no longer a head after
      // re-sorting keeps no stale hook.
      row->GetExpandButton()._SetVisiable(false);
      row->GetExpandButton().UnHookEvent(lobby_events::EventTten);
      row->UnHookEvent(lobby_events::EventTten);
    }
    // A single-row group gets no expand button.
    if (group.size() < 2) continue;
    CFieldItem* head = group.front();
    head->GetExpandButton()._SetVisiable(true);
    head->HookEvent(lobby_events::EventTten, NEngine::TCallBack(&CCircusItem::OnGroupTten, this));
    // The head's unfolded flag is read from whether its second row is visible, which keeps the
    // fold across re-sorts.
    head->SetUnfolded(group[1]->_GetVisiable());
    head->ShowExpandPicture();
  }
}

void CCircusItem::ApplyGroupFold(CFieldItem* row) {
  for (const RowGroup& group : m_Groups) {
    if (std::find(group.begin(), group.end(), row) == group.end()) continue;
    // A row shows only while the card is expanded, and only if it is its group's head or the head
    // is unfolded.
    const bool shown = m_wFlexState == 1 && (group.front() == row || group.front()->IsUnfolded());
    row->_SetVisiable(shown);
  }
}

void CCircusItem::AfterRowChange() {
  // Rows must be sorted before heads are reset and rows placed, or heads and positions would
  // follow the old order.
  SortGroups();
  ResetGroupHeads();
  ArrangeFields();
}

void CCircusItem::RestackList() {
  if (m_pList) m_pList->StackCards();
}

void CCircusItem::ResizeScroll() {
  if (m_pList) m_pList->FitScrollView();
}

bool CCircusItem::AddFieldItem(const tagGroupInfo* group) {
  // A duplicate match id is refused.
  if (!group || FindFieldItem(group->nMatchID)) return false;
  NewRow(group);
  AfterRowChange();
  return true;
}

bool CCircusItem::AddOrRefreshFieldItem(const tagGroupInfo* group) {
  if (!group) return false;
  CFieldItem* row = FindFieldItem(group->nMatchID);
  if (row) {
    // A known row is updated in place; otherwise a new row is made. The group's fold is then
    // applied, the rows are placed again with their new visibility, and the list is restacked.
    row->UpdateFieldItem(group);
  } else {
    row = NewRow(group);
  }
  AfterRowChange();
  ApplyGroupFold(row);
  ArrangeFields();
  RestackList();
  return true;
}

bool CCircusItem::RefreshFieldItem(int32_t matchId, const tagGroupInfo* group) {
  CFieldItem* row = FindFieldItem(matchId);
  if (!row || !group) return false;
  // Only the row's data changes; rows are not re-sorted or re-grouped.
  row->RefreshFieldItem(group);
  ArrangeFields();
  return true;
}

bool CCircusItem::RemoveFieldItem(CFieldItem* row) {
  for (auto group = m_Groups.begin(); group != m_Groups.end(); ++group) {
    auto at = std::find(group->begin(), group->end(), row);
    if (at == group->end()) continue;
    group->erase(at);
    // Erasing the group invalidates the iterator, so the loop breaks right after.
    if (group->empty()) m_Groups.erase(group);
    break;
  }
  RemoveChild(row);
  delete row;
  AfterRowChange();
  RestackList();
  return true;
}

bool CCircusItem::RemoveAllFields() {
  for (RowGroup& group : m_Groups) {
    for (CFieldItem* row : group) {
      RemoveChild(row);
      delete row;
    }
  }
  m_Groups.clear();
  // With no rows, the card shrinks back to its header.
  _SetSize(SSize(kCardWidth, m_fHeader));
  return true;
}

bool CCircusItem::SetFieldState(int32_t matchId, uint8_t resultType) {
  CFieldItem* row = FindFieldItem(matchId);
  if (!row) return false;
  // Result types 0, 1 and 2 map to states 1, 6 and 4. Other types change nothing but still return
  // true.
  static const uint16_t kStates[] = {1, 6, 4};
  if (resultType < 3) row->SetState(kStates[resultType], row->PictureVariant());
  return true;
}

bool CCircusItem::SetRowState(int32_t matchId, uint16_t state) {
  CFieldItem* row = FindFieldItem(matchId);
  if (!row) return false;
  // States outside 1 to 7 are ignored, but the rows are still laid out again.
  if (state >= 1 && state <= 7) row->SetState(state, row->PictureVariant());
  ArrangeFields();
  return true;
}

bool CCircusItem::ArrangeFields() {
  // A collapsed card is left at its header size.
  if (m_wFlexState != 1) return true;
  float offset = 0;
  int groupIndex = 0;
  for (const RowGroup& group : m_Groups) {
    const bool big = group.front()->IsBig();
    for (size_t i = 0; i < group.size(); ++i) {
      CFieldItem* row = group[i];
      if (!row->_GetVisiable()) continue;
      row->_SetPos(SPoint(0, m_fHeader + offset));
      // A head adds its background height minus 3 in a big group, or plus 1 otherwise. A folded
      // row adds 25 in a big group, or its height plus 1 after the last row. A normal group of
      // three visible 24-high rows adds 25, 24 and 25, which is 74.
      if (i == 0) {
        offset += big ? row->GetBackground()._GetHeight() - 3 : row->GetBackground()._GetHeight() + 1;
      } else if (big) {
        offset += 25;
      } else {
        offset += row->GetBackground()._GetHeight() + (i + 1 == group.size() ? 1 : 0);
      }
    }
    ++groupIndex;
  }
  // The card's height is the header plus all placed rows.
  _SetSize(SSize(kCardWidth, offset + m_fHeader));
  LayoutRows();
  return true;
}

bool CCircusItem::LayoutRows() {
  int groupIndex = 0;
  // groupIndex alternates the band of each normal group's head.
  for (const RowGroup& group : m_Groups) {
    const bool big = group.front()->IsBig();
    for (size_t i = 0; i < group.size(); ++i) {
      CFieldItem* row = group[i];
      NEngine::CDxImage& back = row->GetBackground();
      if (i == 0) {
        if (big) {
          // A big head keeps its state and switches to picture variant 4.
          row->SetState(row->GetState(), 4);
        } else {
          ShowRowBand(back, groupIndex, kCardWidth);
          back.SetColor(0xFFFFFFFF);
          row->GetNameText()._SetX(25);
        }
        continue;
      }
      if (!big) {
        // A folded-in row of a normal group: a thin tinted strip, indented, no icons.
        ShowRowBand(back, 0, kCardWidth);
        back.SetColor(kTintColour);
        row->GetNameText()._SetX(40);
        row->GetExpandButton()._SetVisiable(false);
        for (int icon = 0; icon < CFieldItem::kIcons; ++icon) row->GetIcon(icon)._SetVisiable(false);
        continue;
      }
      // A row under a big-prize head is drawn as a normal row.
      ShowRowBand(back, static_cast<int>(i), 730);
      back.SetColor(0xFFFFFFFF);
      row->GetNameText()._SetX(40);
      row->GetNameText()._SetVisiable(true);
      row->GetDescribeText()._SetPos(SPoint(354, 1));
      row->GetDescribeText()._SetSize(SSize(200, kBandHeight));
      row->GetCountText()._SetSize(SSize(38, kBandHeight));
      row->GetDescribeText().SetColor(kDarkText);
      row->GetCountText().SetColor(kDarkText);
      const float iconX[] = {4, 519, 542, 574};
      // The first icon sits at y 2 and the others at y 3.
      for (int icon = 0; icon < CFieldItem::kIcons; ++icon) row->GetIcon(icon)._SetPos(SPoint(iconX[icon], icon ? 3.0f : 2.0f));
      row->GetStateButton()._SetPos(SPoint(663, 2));
      row->SetState(row->GetState(), 1);
      row->_SetSize(SSize(730, kBandHeight));
    }
    ++groupIndex;
  }
  return true;
}

float CCircusItem::RowsBottom() const {
  // Starts at the header height, so a card with no visible rows reports its header bottom.
  float bottom = m_fHeader;
  for (const RowGroup& group : m_Groups) {
    for (const CFieldItem* row : group) {
      if (row->_GetVisiable()) bottom = std::max(bottom, row->_GetY() + row->_GetHeight());
    }
  }
  return bottom;
}

void CCircusItem::SetFlexState(uint16_t state) {
  m_wFlexState = state;
  lobby_view::InitButton(m_btnFold, state == 1 ? "QV\\circus\\reduce.png" : "QV\\circus\\spread.png", 3);
}

void CCircusItem::ExpandCard() {
  SetFlexState(FlexEvent::kExpanded);
  for (const RowGroup& group : m_Groups) {
    // Each row takes its group's fold before the rows are placed and the event fires.
    for (CFieldItem* row : group) ApplyGroupFold(row);
  }
  ArrangeFields();
  FireEvent(lobby_events::FLEX_Circus, FlexEvent(FlexEvent::kExpanded, m_wCardKind));
}

void CCircusItem::ReduceCard() {
  SetFlexState(FlexEvent::kCollapsed);
  for (const RowGroup& group : m_Groups) {
    for (CFieldItem* row : group) row->_SetVisiable(false);
  }
  // Every row is hidden and the card shrinks to its header.
  _SetSize(SSize(kCardWidth, m_fHeader));
  FireEvent(lobby_events::FLEX_Circus, FlexEvent(FlexEvent::kCollapsed, m_wCardKind));
}

void CCircusItem::ResetExpandImages() {
  for (const RowGroup& group : m_Groups) {
    if (group.size() < 2) continue;
    bool anyRunning = false;
    // A group's folded rows show when any of them is in state 4, 6 or 7, and the head's unfolded
    // flag follows the same test.
    for (size_t i = 1; i < group.size(); ++i) anyRunning = anyRunning || StateShowsFoldedRows(group[i]->GetState());
    const bool expanded = m_wFlexState == 1;
    group.front()->_SetVisiable(expanded);
    for (size_t i = 1; i < group.size(); ++i) group[i]->_SetVisiable(expanded && anyRunning);
    group.front()->SetUnfolded(anyRunning);
    group.front()->ShowExpandPicture();
  }
  ArrangeFields();
}

NEngine::TResult CCircusItem::OnFlexButton(const NEngine::CEventArgs&) {
  if (m_wFlexState == 1) {
    ReduceCard();
  } else {
    ExpandCard();
  }
  ResizeScroll();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCircusItem::OnGroupTten(const NEngine::CEventArgs& args) {
  // Arguments of any other type are ignored but still reported as handled.
  const auto* event = dynamic_cast<const FlexEventTten*>(&args);
  if (!event || !event->m_pFieldItem) return NEngine::TR_HANDLED;
  for (const RowGroup& group : m_Groups) {
    // Only the group whose head sent the event changes, following that head's unfolded flag.
    if (group.front() != event->m_pFieldItem) continue;
    for (size_t i = 1; i < group.size(); ++i) group[i]->_SetVisiable(m_wFlexState == 1 && group.front()->IsUnfolded());
  }
  // The card's position is taken before the layout and scroll fit and put back afterwards, so the
  // card stays where it was.
  const float x = _GetX(), y = _GetY();
  ArrangeFields();
  ResizeScroll();
  _SetPos(SPoint(x, y));
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCircusItem::OnRowEvent(const NEngine::CEventArgs& args, const char* name) {
  const auto* event = dynamic_cast<const CircusEvent*>(&args);
  // Events without a kind or a match id (-1) are answered with -1 and not passed on.
  if (!event || event->m_nKind == -1 || event->m_nMatchID == -1) return static_cast<NEngine::TResult>(-1);
  // Compared by pointer: only OnRowExit passes this constant, so an exit always carries state 0
  // and the others carry the row's state.
  const uint16_t state = name == lobby_events::EXIT_Circus ? 0 : event->m_wState;
  return FireEvent(name, CircusEvent(event->m_nKind, event->m_nMatchID, state));
}

NEngine::TResult CCircusItem::OnRowSign(const NEngine::CEventArgs& args) { return OnRowEvent(args, lobby_events::SGIN_Circus); }
NEngine::TResult CCircusItem::OnRowExit(const NEngine::CEventArgs& args) { return OnRowEvent(args, lobby_events::EXIT_Circus); }
NEngine::TResult CCircusItem::OnRowGoOn(const NEngine::CEventArgs& args) { return OnRowEvent(args, lobby_events::GoOnCircus); }
