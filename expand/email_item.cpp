/*
 * Draws one mail row and the hover tooltip the mail window shows beside it. A row clips a
 * three-frame strip picture (rest, hover, selected) and a four-by-two icon sheet for its envelope
 * and badge. FillItem and ClearItem set its data, and mouse handlers on its pictures fire the
 * select, type-move and type-leave events. CEmailTypeTitle is the tooltip: ShowReadState and
 * ShowKind switch it between a read-state line and a mail-kind line with an icon. BuildItem and
 * BuildTitle must run first, since sizes come from the loaded pictures.
 */
#include "expand/email_item.h"

#include "engine/events/event_names.h"
#include "expand/picture_loading.h"

const BaseString FlexEventTtenEmail::EventEmailSelect("EventEmailSelect");
const BaseString EventEmailTypeMove::EventTypeMove("EventTypeMove");
const BaseString EventEmailTypeLeave::EventTypeLeave("EventTypeLeave");
const BaseString EventEmailTypeLeave::DeleteEventSelectEmail("DeleteEventSelectEmail");

namespace {

const char kIcons[] = "QV\\Email\\邮箱图标.PNG";
const char kStrip[] = "QV\\Email\\邮件列表_选择.PNG";
// Frames of the strip picture, top to bottom.
enum { FRAME_REST = 0, FRAME_HOVER = 1, FRAME_SELECTED = 2 };

// Truncates toward zero to whole pixels: 25.7 becomes 25.
float Whole(float value) { return static_cast<float>(static_cast<int>(value)); }

}  // namespace

CEmailItem::CEmailItem() : m_nKind(-1), m_nState(-1), m_nEmailID(-1), m_bSelect(false) {}

CEmailItem::~CEmailItem() { RemoveAllChild(); }

// Both strips share one picture and both icons share another, each clipped differently. The row
// takes its size from the strip, so the pictures load before _SetSize.
void CEmailItem::BuildItem() {
  AddChild(&m_imgHover);
  AddChild(&m_imgEnvelope);
  AddChild(&m_txtTitle);
  AddChild(&m_imgBadge);
  AddChild(&m_imgSelected);
  LoadPictureInto(m_imgHover, kStrip);
  LoadPictureInto(m_imgSelected, kStrip);
  LoadPictureInto(m_imgEnvelope, kIcons);
  LoadPictureInto(m_imgBadge, kIcons);
  m_imgEnvelope._SetPos(SPoint(5, 3));
  m_imgBadge._SetPos(SPoint(30, 3));
  m_txtTitle._SetPos(SPoint(66, 6));
  m_txtTitle._SetSize(SSize(80, 12));
  m_txtTitle.SetText("邮件名字");
  m_txtTitle.SetColor(kTitleColour);
  ShowIconCell(m_imgEnvelope, 0, 0);
  ShowIconCell(m_imgBadge, 1, 0);
  ShowStripFrame(m_imgHover, FRAME_REST);
  ShowStripFrame(m_imgSelected, FRAME_REST);
  _SetSize(SSize(GetRowWidth(), GetRowHeight()));
  _SetEnableMouse(true);
  m_imgHover._SetEnableMouse(true);
  m_imgEnvelope._SetEnableMouse(true);
  m_imgBadge._SetEnableMouse(true);
  m_nEmailID = -1;
  m_bSelect = false;
  m_imgSelected._SetVisiable(false);
  // Only the hover strip takes clicks; the icons report hover and leave so the window can show the
  // tooltip.
  m_imgHover.HookEvent(NEngine::EVT_MOVE, NEngine::TCallBack(&CEmailItem::OnHoverMove, this));
  m_imgHover.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CEmailItem::OnHoverLeave, this));
  m_imgHover.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEmailItem::OnSelect, this));
  m_imgBadge.HookEvent(NEngine::EVT_MOVE, NEngine::TCallBack(&CEmailItem::OnBadgeMove, this));
  m_imgBadge.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CEmailItem::OnIconLeave, this));
  m_imgEnvelope.HookEvent(NEngine::EVT_MOVE, NEngine::TCallBack(&CEmailItem::OnEnvelopeMove, this));
  m_imgEnvelope.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CEmailItem::OnIconLeave, this));
}

// A 150 by 75 strip gives rows 150 wide and 25 high.
float CEmailItem::GetRowHeight() { return Whole(m_imgHover.GetResourceSize().height / 3); }

float CEmailItem::GetRowWidth() { return Whole(m_imgHover.GetResourceSize().width); }

void CEmailItem::ShowStripFrame(NEngine::CDxImage& strip, int frame) {
  const float width = GetRowWidth(), height = GetRowHeight();
  // Frame n clips n*h to (n+1)*h, so frame 2 of a 25-high row is y 50 to 75.
  strip.SetCliperRect(SRect(0, height * static_cast<float>(frame), width, height * static_cast<float>(frame + 1)));
  strip._SetSize(SSize(width, height));
}

void CEmailItem::ShowIconCell(NEngine::CDxImage& icon, int column, int row) {
  const SSize& full = icon.GetResourceSize();
  // The sheet is four columns by two rows. A 120 by 60 sheet gives 30 by 30 cells, and column 3,
  // row 1 clips (90, 30, 120, 60).
  const float width = Whole(full.width / 4), height = Whole(full.height / 2);
  icon.SetCliperRect(SRect(width * static_cast<float>(column), height * static_cast<float>(row),
                           width * static_cast<float>(column + 1), height * static_cast<float>(row + 1)));
  icon._SetSize(SSize(width, height));
}

void CEmailItem::ShowSelected(bool selected) {
  m_bSelect = selected;
  m_imgSelected._SetVisiable(selected);
}

// Title, id, state, kind and selection are always stored. A kind outside 0 to 2 returns before the
// icons and colour change, leaving their previous look.
void CEmailItem::FillItem(int32_t mailId, int32_t readState, const char* title, int32_t kind, bool selected) {
  m_strTitle = title ? title : "";
  m_txtTitle.SetText(m_strTitle);
  m_nEmailID = mailId;
  m_nState = readState;
  m_nKind = kind;
  ShowSelected(selected);
  if (kind < 0 || kind > 2) return;
  // The read colour is only set here; ClearItem restores the unread colour.
  if (readState == 1) m_txtTitle.SetColor(kReadColour);
  ShowIconCell(m_imgEnvelope, 0, readState == 1 ? 1 : 0);
  // Kinds 0, 1 and 2 pick badge columns 3, 1 and 2.
  static const int kBadgeColumn[] = {3, 1, 2};
  ShowIconCell(m_imgBadge, kBadgeColumn[kind], 0);
}

// Resets the data and title colour, but the icons keep their last clip until the next FillItem.
void CEmailItem::ClearItem() {
  m_strTitle = "";
  m_txtTitle.SetText("");
  m_txtTitle.SetColor(kTitleColour);
  m_nEmailID = -1;
  m_bSelect = false;
  m_Content = tagStrEmailBuffer();
}

NEngine::TResult CEmailItem::OnHoverMove(const NEngine::CEventArgs&) {
  ShowStripFrame(m_imgHover, FRAME_HOVER);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailItem::OnHoverLeave(const NEngine::CEventArgs&) {
  ShowStripFrame(m_imgHover, FRAME_REST);
  return NEngine::TR_HANDLED;
}

// The strip stays on its selected frame until the pointer moves or leaves; the window then sets
// the selection marks across all rows.
NEngine::TResult CEmailItem::OnSelect(const NEngine::CEventArgs&) {
  ShowStripFrame(m_imgHover, FRAME_SELECTED);
  ShowStripFrame(m_imgSelected, FRAME_SELECTED);
  m_imgSelected._SetVisiable(true);
  FlexEventTtenEmail event(this);
  FireEvent(FlexEventTtenEmail::EventEmailSelect, event);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailItem::OnBadgeMove(const NEngine::CEventArgs&) {
  EventEmailTypeMove event(this, EventEmailTypeMove::PART_BADGE);
  FireEvent(EventEmailTypeMove::EventTypeMove, event);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailItem::OnEnvelopeMove(const NEngine::CEventArgs&) {
  EventEmailTypeMove event(this, EventEmailTypeMove::PART_ENVELOPE);
  FireEvent(EventEmailTypeMove::EventTypeMove, event);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEmailItem::OnIconLeave(const NEngine::CEventArgs&) {
  EventEmailTypeLeave event(this);
  FireEvent(EventEmailTypeLeave::EventTypeLeave, event);
  return NEngine::TR_HANDLED;
}

CEmailTypeTitle::CEmailTypeTitle() : m_nKind(-1) {}

CEmailTypeTitle::~CEmailTypeTitle() { RemoveAllChild(); }

void CEmailTypeTitle::BuildTitle() {
  AddChild(&m_imgBack);
  AddChild(&m_txtTitle);
  AddChild(&m_imgIcon);
  PreloadPicture("QV\\Email\\邮件 tips.png");
  m_imgBack.LoadResource("QV\\Email\\邮件 tips.png", SRect(5, 5, 10, 10));
  m_imgBack._SetPos(SPoint(0, 0));
  m_imgBack._SetSize(SSize(187, 34));
  m_txtTitle._SetPos(SPoint(10, 10));
  m_txtTitle._SetSize(SSize(140, 34));
  m_txtTitle.SetColor(0xff4bcaff);
  LoadPictureInto(m_imgIcon, "QV\\Email\\邮箱图标大.PNG");
  m_imgIcon._SetPos(SPoint(145, -8));
  _SetSize(SSize(m_imgBack._GetWidth(), m_imgBack._GetHeight() + 50));
  _SetVisiable(false);
}

// Hides the icon and narrows the back to 160. States other than 0 and 1 keep the previous text.
void CEmailTypeTitle::ShowReadState(int32_t state) {
  m_imgIcon._SetVisiable(false);
  m_imgBack._SetSize(SSize(160, 34));
  m_txtTitle._SetPos(SPoint(30, 10));
  if (state == 0) m_txtTitle.SetText("此邮件尚未阅读");
  if (state == 1) m_txtTitle.SetText("此邮件已阅读");
}

// A kind of -1 changes nothing. Kinds 0, 1 and 2 use icon columns 2, 0 and 1 of a three-column
// sheet, each with its own line of text. Any other kind shows the icon with its previous clip and
// keeps the previous text.
void CEmailTypeTitle::ShowKind(int32_t kind) {
  if (kind == -1) return;
  m_nKind = kind;
  static const int kIconColumn[] = {2, 0, 1};
  static const char* const kTexts[] = {"此邮件为QV游戏官方邮件", "此邮件为交易所邮件", "此邮件为QV游戏客服邮件"};
  if (kind >= 0 && kind <= 2) {
    const SSize& full = m_imgIcon.GetResourceSize();
    const float width = Whole(full.width / 3);
    const float left = width * static_cast<float>(kIconColumn[kind]);
    m_imgIcon.SetCliperRect(SRect(left, 0, left + width, full.height));
    m_imgIcon._SetSize(SSize(width, full.height));
  }
  m_imgIcon._SetVisiable(true);
  m_txtTitle._SetPos(SPoint(10, 10));
  if (kind >= 0 && kind <= 2) m_txtTitle.SetText(kTexts[kind]);
}
