/*
 * Builds one row of a match card from a match record. BuildElements creates the row's child
 * elements once, on the first fill. FillFieldItem then sets the layout, pictures, texts and state
 * from the whole record, while RefreshFieldItem changes only the sign-up count, the description
 * and the state. The state button, the name and a big row's background fire the circus events with
 * the row's kind, match and state. The fold button flips the row's unfolded flag, swaps its
 * picture and fires EventTten carrying the row.
 */
#include "parlor/views/matches/field_item.h"

#include <cstdio>

#include "parlor/app/common/event_names.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/views/matches/circus_flex_event.h"
#include "parlor/views/view_support.h"

namespace {

constexpr float kRowWidth = 732;
constexpr float kBandHeight = 24;
constexpr float kBigWidth = 664;
constexpr float kBigHeight = 59;
constexpr DWORD kNameColour = 0xFF000000;
constexpr DWORD kHoverColour = 0xFFFF0000;
// The x positions of the three icon slots, which PlaceIcons fills from the left with the icons
// that are shown.
constexpr float kIconX[] = {510, 542, 574};

// One entry per state 1 to 7, taken at index state minus 1. The first picture serves variants 1
// and 2, the second variant 4, and the frame count goes to InitButton.
struct StatePictures {
  const char* first;
  const char* second;
  DWORD frames;
};
// Clickable states are four-frame buttons, the others a single picture.
constexpr StatePictures kStatePictures[] = {
    {"QV\\circus\\sign.png", "QV\\circus\\sign2.png", 4},
    {"QV\\circus\\free.png", "QV\\circus\\free2.png", 4},
    {"QV\\circus\\readying1.png", "QV\\circus\\readying2.png", 1},
    {"QV\\circus\\underway1.png", "QV\\circus\\underway2.png", 1},
    {"QV\\circus\\close1.png", "QV\\circus\\close2.png", 1},
    {"QV\\circus\\exit.png", "QV\\circus\\exit2.png", 4},
    {"QV\\circus\\continue1.PNG", "QV\\circus\\continue2.PNG", 4},
};

// Each text gets a 12-point font in the name colour, its size and vertical centring before it is
// added as a child of the row.
void AddText(NEngine::CDxContainer& row, NEngine::CDxText& text, const SSize& size) {
  lobby_view::UseSongFont(text, 12, kNameColour);
  text._SetSize(size);
  text.SetAlignVertical(NEngine::ALIGN_VCENTER);
  row.AddChild(&text);
}

}  // namespace

CFieldItem::CFieldItem() = default;

// Detaches the member elements that BuildElements added as children.
CFieldItem::~CFieldItem() { RemoveAllChild(); }

void CFieldItem::BuildElements() {
  // The guard keeps repeated fills from adding the same children twice.
  if (m_bBuilt) return;
  m_bBuilt = true;
  AddChild(&m_imgBack);
  AddChild(&m_imgDetail);
  LoadPictureInto(m_imgDetail, "QV\\circus\\depict.png");
  m_imgDetail._SetVisiable(false);
  AddText(*this, m_txtName, SSize(300, kBandHeight));
  AddText(*this, m_txtSecond, SSize(300, kBandHeight));
  m_txtSecond._SetVisiable(false);
  AddText(*this, m_txtDescribe, SSize(200, kBandHeight));
  AddText(*this, m_txtCount, SSize(38, kBandHeight));
  for (NEngine::CDxText& prize : m_txtPrize) AddText(*this, prize, SSize(95, kBandHeight));
  for (int i = 0; i < kIcons; ++i) {
    LoadPictureInto(m_imgIcon[i], "QV\\circus\\expand.png");
    const SSize& whole = m_imgIcon[i].GetResourceSize();
    // expand.png is split into kIcons equal cells and icon i is clipped to cell i. With four icons
    // and a 128-wide picture, each cell is 32 wide and icon 2 shows x 64 to 96.
    const float cell = whole.width / kIcons;
    const float left = cell * static_cast<float>(i);
    m_imgIcon[i].SetCliperRect(SRect(left, 0, left + cell, whole.height));
    m_imgIcon[i]._SetVisiable(false);
    AddChild(&m_imgIcon[i]);
  }
  m_FillBar.Create("QV\\circus\\account2.png", "QV\\circus\\account1.png", SRect(0, 0, 40, 8), 100,
                   NEngine::PROCESS_HORIZONTAL, "");
  m_FillBar._SetPos(SPoint(503, 8));
  AddChild(&m_FillBar);
  AddChild(&m_btnState);
  // The name text and the background both lead to OnNameClick. The background takes the mouse only
  // on big rows, so only there does a click on it sign up.
  m_btnState.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CFieldItem::OnStateClick, this));
  AddChild(&m_btnExpand);
  m_btnExpand._SetVisiable(false);
  m_btnExpand.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CFieldItem::OnExpandClick, this));
  m_txtName._SetEnableMouse(true);
  m_txtName.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CFieldItem::OnNameClick, this));
  m_txtName.HookEvent(lobby_events::EVT_MOVE, NEngine::TCallBack(&CFieldItem::OnNameHover, this));
  m_txtName.HookEvent(lobby_events::EVT_LEAVE, NEngine::TCallBack(&CFieldItem::OnNameLeave, this));
  m_imgBack.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CFieldItem::OnNameClick, this));
}

void CFieldItem::FillFieldItem(const tagGroupInfo* group) {
  if (!group) return;
  BuildElements();
  m_nMatchID = group->nMatchID;
  m_wKindID = group->wKindID;
  // A negative value A keeps the group key from an earlier fill, or the member's initial value on
  // the first fill.
  if (group->nValueA >= 0) m_nGroupKey = group->nValueA;
  m_nSortKey = group->nValueC;
  m_cbRoomKind = group->cbRoomKind;
  // The room kind goes in the high byte and value E in the low byte. For example, kind 4 with
  // value E of 3 gives 0x0403, which is 1027.
  m_wRoomValue = static_cast<uint16_t>(group->cbRoomKind << 8 | group->cbValueE);
  m_nContinue = group->nFlag;
  m_nMaxPlayers = group->nMaxPlayers;
  m_txtPrize[0].SetText(group->szRowText2);
  m_txtPrize[1].SetText(group->szRowText1);
  char name[192];
  // snprintf cuts an overlong name so that it fits the 192-byte buffer.
  std::snprintf(name, sizeof name, "%s(约%d分钟)", group->szMatchName, static_cast<int>(group->wDuration));
  m_txtName.SetText(name);
  m_txtName.SetColor(kNameColour);
  // Only room kind 4 gets the big layout.
  const bool big = m_cbRoomKind == 4;
  m_cbBig = big ? 1 : 0;
  if (big) {
    char picture[48];
    std::snprintf(picture, sizeof picture, "QV\\circus\\prix_%d.png", static_cast<int>(group->cbValueE));
    LoadPictureInto(m_imgBack, picture);
    // The upper half for a match that goes on or a free sign-up, else the lower half.
    const float half = m_imgBack.GetResourceSize().height / 2;
    const bool upper = m_nContinue == 1 || group->wState == 2;
    // For a picture 118 high, half is 59, so the lower half is clipped from 59 to 118.
    const float top = upper ? 0 : half;
    m_imgBack.SetCliperRect(SRect(0, top, m_imgBack.GetResourceSize().width, top + half));
    m_imgBack._SetSize(SSize(kBigWidth, kBigHeight));
    m_imgBack._SetEnableMouse(true);
  } else {
    LoadPictureInto(m_imgBack, "QV\\circus\\nor_back.png");
    const SSize& whole = m_imgBack.GetResourceSize();
    // Normal rows always show the upper half of their background.
    m_imgBack.SetCliperRect(SRect(0, 0, whole.width, whole.height / 2));
    m_imgBack._SetSize(SSize(kRowWidth, kBandHeight));
    m_imgBack._SetEnableMouse(false);
  }
  const float rowHeight = big ? kBigHeight : kBandHeight;
  for (int i = 0; i < 2; ++i) {
    m_txtPrize[i]._SetPos(SPoint(i == 0 ? 300.0f : 395.0f, 5));
    m_txtPrize[i]._SetVisiable(!big);
  }
  m_txtName._SetVisiable(!big);
  m_txtDescribe._SetVisiable(m_cbRoomKind != 1);
  if (big) {
    m_txtDescribe._SetSize(SSize(55, rowHeight));
    m_txtDescribe._SetPos(SPoint(530, 0));
    m_txtCount._SetSize(SSize(38, rowHeight));
    m_txtCount._SetPos(SPoint(585, 0));
    // On a big row this gives (59 - 20) / 2 - 14 = 5.5.
    m_btnState._SetPos(SPoint(664, (rowHeight - 20) / 2 - 14));
    lobby_view::InitButton(m_btnExpand, "QV\\circus\\大奖房间_展开.png", 3);
    m_btnExpand._SetPos(SPoint(638, 3));
  } else {
    m_txtDescribe._SetSize(SSize(200, kBandHeight));
    m_txtDescribe._SetPos(SPoint(m_cbRoomKind == 1 ? 354.0f : 511.0f, 0));
    m_txtCount._SetSize(SSize(38, kBandHeight));
    m_txtCount._SetPos(SPoint(600, 0));
    m_btnState._SetPos(SPoint(664, 2));
    lobby_view::InitButton(m_btnExpand, "QV\\circus\\普通房间_展开.png", 3);
    m_btnExpand._SetPos(SPoint(640, 3));
    const float iconX[] = {4, 542, 574};
    for (int i = 0; i < 3; ++i) m_imgIcon[i]._SetPos(SPoint(iconX[i], 3));
  }
  // Scheduled rows (kind 2) always have their fold button hidden here. For other kinds this fill
  // does not change its visibility.
  if (m_cbRoomKind == 2) m_btnExpand._SetVisiable(false);
  // Bits 0, 1 and 3 of value D each show one feature icon; the fourth icon stays hidden.
  const uint16_t features = group->wValueD;
  m_imgIcon[0]._SetVisiable((features & 1) != 0);
  m_imgIcon[1]._SetVisiable((features & 2) != 0);
  m_imgIcon[2]._SetVisiable((features & 8) != 0);
  m_imgIcon[3]._SetVisiable(false);
  // This runs after the visibility is set, so the slots go only to shown icons. With value D set
  // to 8, icon 2 alone shows and lands at x 510.
  PlaceIcons();
  SetSignCount(group->nSignCount);
  // An empty description keeps the text already shown.
  if (group->szDescribe[0]) m_txtDescribe.SetText(group->szDescribe);
  // Room kind 0 leaves the state and its picture unchanged.
  if (m_cbRoomKind != 0) SetState(group->wState, PictureVariant());
  m_txtName._SetPos(SPoint(25, 0));
  m_txtSecond._SetPos(SPoint(25, 6));
  _SetSize(SSize(big ? kBigWidth : kRowWidth, rowHeight));
  _SetEnableMouse(true);
}

void CFieldItem::RefreshFieldItem(const tagGroupInfo* group) {
  if (!group) return;
  SetSignCount(group->nSignCount);
  if (group->szDescribe[0]) m_txtDescribe.SetText(group->szDescribe);
  if (group->cbRoomKind != 0) SetState(group->wState, PictureVariant());
}

void CFieldItem::SetSignCount(int32_t count) {
  // A count of 0xFFFF leaves both the text and the bar as they are.
  if (count == 0xFFFF) return;
  // Normal rows show count over maximum, for example "12/64". The other kinds show the count
  // alone.
  if (m_cbRoomKind == 1) {
    m_txtCount.SetTextFmt("%d/%d", static_cast<int>(count), static_cast<int>(m_nMaxPlayers));
  } else {
    m_txtCount.SetTextFmt("%d", static_cast<int>(count));
  }
  m_FillBar.ReSetIt();
  // A negative maximum or count is passed to the bar as 0.
  const unsigned long total = m_nMaxPlayers > 0 ? static_cast<unsigned long>(m_nMaxPlayers) : 0;
  m_FillBar.StepIt(total, count > 0 ? static_cast<unsigned long>(count) : 0);
}

bool CFieldItem::SetState(uint16_t state, uint8_t variant) {
  // A state outside 1 to 7, or a variant other than 1, 2 or 4, returns false and keeps the old
  // state and picture. For example, state 6 with variant 4 loads exit2.png as a four-frame button.
  if (state < 1 || state > 7) return false;
  if (variant != 1 && variant != 2 && variant != 4) return false;
  const StatePictures& pictures = kStatePictures[state - 1];
  lobby_view::InitButton(m_btnState, variant == 4 ? pictures.second : pictures.first, pictures.frames);
  m_wState = state;
  return true;
}

// Shown icons are packed into the kIconX slots in index order. At most three are placed, and
// hidden icons keep their position.
void CFieldItem::PlaceIcons() {
  int slot = 0;
  for (int i = 0; i < kIcons && slot < 3; ++i) {
    if (!m_imgIcon[i]._GetVisiable()) continue;
    m_imgIcon[i]._SetPos(SPoint(kIconX[slot++], 3));
  }
}

void CFieldItem::ShowExpandPicture() {
  // The picture shows the next action: an unfolded row shows the fold-up picture and a folded row
  // shows the expand picture.
  const char* picture = m_cbBig ? (m_cbUnfolded ? "QV\\circus\\大奖房间_回收.png" : "QV\\circus\\大奖房间_展开.png")
                                : (m_cbUnfolded ? "QV\\circus\\普通房间_回收.png" : "QV\\circus\\普通房间_展开.png");
  lobby_view::InitButton(m_btnExpand, picture, 3);
}

NEngine::TResult CFieldItem::OnStateClick(const NEngine::CEventArgs&) {
  const char* name = nullptr;
  // States 1 and 2 sign up, 6 withdraws and 7 goes on. States 3 to 5 fire nothing.
  switch (m_wState) {
    case 1:
    case 2:
      name = lobby_events::SGIN_Circus;
      break;
    case 6:
      name = lobby_events::EXIT_Circus;
      break;
    case 7:
      name = lobby_events::GoOnCircus;
      break;
    default:
      return NEngine::TR_HANDLED;
  }
  return FireEvent(name, CircusEvent(static_cast<int16_t>(m_wKindID), m_nMatchID, m_wState));
}

NEngine::TResult CFieldItem::OnNameClick(const NEngine::CEventArgs&) {
  // This fires a sign-up whatever the state, so clicking the name of a row in state 6 still sends
  // SGIN_Circus.
  return FireEvent(lobby_events::SGIN_Circus, CircusEvent(static_cast<int16_t>(m_wKindID), m_nMatchID, m_wState));
}

NEngine::TResult CFieldItem::OnNameHover(const NEngine::CEventArgs&) {
  m_txtName.SetColor(kHoverColour);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CFieldItem::OnNameLeave(const NEngine::CEventArgs&) {
  m_txtName.SetColor(kNameColour);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CFieldItem::OnExpandClick(const NEngine::CEventArgs&) {
  // The picture shows what a click will do next; the flag says what is shown now.
  SetUnfolded(!IsUnfolded());
  ShowExpandPicture();
  return FireEvent(lobby_events::EventTten, FlexEventTten(this));
}
