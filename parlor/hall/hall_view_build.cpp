// The build of the hall: its panels added in drawing order, their pictures, the scroll bars and
// their links, the events it hooks and its sounds.
#include <cstdio>

#include "engine/elements/ui_root.h"
#include "engine/render/dx_engine.h"
#include "engine/widgets/edit.h"
#include "engine/widgets/tree_ctrl.h"
#include "expand/email_dlg.h"
#include "expand/expand_events.h"
#include "expand/merchandise.h"
#include "expand/parcel_dlg.h"
#include "expand/picture_loading.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/file_version.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/matches/circus_event.h"
#include "parlor/hall/money_figures.h"
#include "parlor/views/strips/level_award.h"
#include "parlor/views/strips/tool_item_view.h"
#include "parlor/views/view_support.h"

namespace {

using NEngine::TCallBack;

// Preloads the picture, then initialises the button with the given state count laid out vertically
// in that picture.
void InitButton(NEngine::CButton& button, const char* picture, DWORD states) {
  lobby_view::PreloadPicture(picture);
  button.Init(picture, states, NEngine::BTN_RES_VERTICAL);
}

// Preloads the digit strip and sets the number up with the given rows, columns, slot count and
// alignment. It shows 0 until real figures arrive.
void InitNumber(NEngine::CNumberImage& number, const char* strip, int rows, int columns, int slots,
                NEngine::BerthFlag alignment) {
  lobby_view::PreloadPicture(strip);
  number.initImage(strip, rows, columns, slots, false, false, alignment);
  number.ShowNumber(0);
}

}  // namespace

// Builds the whole hall once. The order of the steps matters because later steps use what earlier
// ones made, and the layout follows g_GlobalUnit.m_cbScreenMode.
bool CHallViewItem::InitHallView(uint8_t) {
  // 1, 2: the panels, in drawing order.
  _SetEnableMouse(true);
  // AddChild order is drawing order, so these panels sit under the ones added in the next loop.
  NEngine::CDxElement* const panels[] = {
      &m_ToylistView, &m_UserInfoView, &m_imgRoofTop, &m_imgRoofGround, &m_HeadImage, &m_btnSendChat,
      &m_btnTopGame[0], &m_btnTopGame[1], &m_btnTopGame[2], &m_imgLevel, &m_numLevel, &m_numMoney,
      &m_numQVGold, &m_btnPhrase, &m_CircusFrame};
  for (NEngine::CDxElement* panel : panels) AddChild(panel);
  // The match list goes inside the frame's client area, so the frame's scrolling moves it.
  m_CircusFrame.AddClientChild(&m_CircusDatum);
  NEngine::CDxElement* const upper[] = {
      &m_btnGameHelp, &m_TreeHScroll, &m_TreeVScroll, &m_SpareScroll, &m_UserListScroll, &m_RankDatum,
      &m_InterBanner, &m_RoomHotView, &m_MeteVision, &m_txtNickName, &m_PhraseList, &m_imgEntering,
      &m_txtEnterStatus, &m_txtEnterGame};
  for (NEngine::CDxElement* panel : upper) AddChild(panel);
  // 3: the version line floats over everything.
  NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr();
  // Without a UI root, the version text is not added under any parent.
  if (root) root->AddPeakLevel(&m_txtVersion);
  // 4, 5: the notices and the registration.
  NEngine::CDxElement* const notices[] = {&m_Activity,   &m_imgNoticeGround, &m_txtNotice,
                                          &m_btnNotice,  &m_btnRegister,     &m_UserRegedit,
                                          &m_UserRegeditTips, &m_btnExchange, &m_SystemTips};
  // These are added after the upper panels, so the notices, the registration and the tips draw
  // above them.
  for (NEngine::CDxElement* panel : notices) AddChild(panel);
  m_SystemTips.InitSystemTips();
  // 370 is the normal mode's tips start; LayoutScreen sets it again for each mode.
  m_SystemTips._SetPos(SPoint(217, 370));
  // 6: the lobby's own file version, read relative to the current directory.
  m_txtVersion._SetEnableMouse(false);
  m_txtVersion._SetVisiable(true);
  m_txtVersion._SetPos(SPoint(942, 21));
  m_txtVersion.SetColor(0xFFCAFFFF);
  DWORD version[4] = {0, 0, 0, 0};
  // The four version parts start at zero before the read.
  GetFileVersion("Parlor.exe", version);
  m_txtVersion.SetTextFmt("Ver: %d.%d.%d.%d", static_cast<int>(version[0]), static_cast<int>(version[1]),
                          static_cast<int>(version[2]), static_cast<int>(version[3]));
  // 7, 8, 9.
  m_CircusFrame.ScrollCreate("QV\\scroll_1", NEngine::ScrollFlag(3), true);
  lobby_view::PreloadPicture("QV\\system\\tips.png");
  lobby_view::PreloadPicture("QV\\Common\\TISel.png");
  m_PhraseList.CreateList(SRect(0, 0, 136, 100), "QV\\system\\tips.png", "QV\\Common\\TISel.png", 16);
  m_PhraseList.NExcursion(3, 4);
  // The three texts share a font 14 high with weight 500. snprintf keeps the face name within
  // FaceName and null-terminated.
  for (NEngine::CDxText* text : {&m_txtNickName, &m_txtEnterStatus, &m_txtEnterGame}) {
    _D3DXFONT_DESCA font = {};
    font.Height = 14;
    font.Weight = 500;
    std::snprintf(font.FaceName, sizeof font.FaceName, "%s", "宋体");
    text->SetFont(font);
    text->SetColor(0xFF000000);
  }
  // 10: the sub-views.
  m_ToylistView.InitToylistView();
  m_InterBanner.InitInterBanner();
  m_UserInfoView.InitUserInfoView();
  m_RoomHotView.InitRoomHotView();
  m_RankDatum.InitRankDatum();
  m_HeadImage.Init(false);
  m_Activity.InitActivity(this);
  // 11: the entering picture, the disconnected notice and the hall's buttons.
  LoadPictureInto(m_imgEntering, "QV\\exitwnd\\ConnectGame.png");
  LoadPictureInto(m_imgNoticeGround, "QV\\exitwnd\\ground.png");
  InitButton(m_btnNotice, "QV\\exitwnd\\insure.png", 4);
  // The disconnection notice stays hidden here; PlaceNotice only positions it.
  m_imgNoticeGround._SetVisiable(false);
  m_btnNotice._SetVisiable(false);
  m_txtNotice._SetVisiable(false);
  InitButton(m_btnPhrase, "QV\\Common\\elect.png", 4);
  InitButton(m_btnSendChat, "QV\\Common\\issue.png", 3);
  InitButton(m_btnRegister, "QV\\Common\\UserRegedit.png", 3);
  m_btnRegister._SetVisiable(false);
  // 12, 13, 14.
  m_UserRegedit.InitUserRegedit();
  m_UserRegeditTips.InitUserRegeditTips(&m_UserRegedit);
  LoadPictureInto(m_imgLevel, "QV\\userinfo\\总等级 图标.PNG");
  InitNumber(m_numLevel, "QV\\userinfo\\总等级 数字.png", 1, 10, 3, 4);
  InitNumber(m_numMoney, hall_figures::kMoneyStrip.path, hall_figures::kMoneyStrip.rows, 1,
             hall_figures::kMoneyStrip.slots, 1);
  InitNumber(m_numQVGold, hall_figures::kSecondMoneyStrip.path, hall_figures::kSecondMoneyStrip.rows, 1,
             hall_figures::kSecondMoneyStrip.slots, 1);
  InitButton(m_btnExchange, "QV\\Common\\barter.png", 2);
  InitButton(m_btnGameHelp, "QV\\roof_1\\play_help.png", 3);
  // 15: the scroll bars.
  m_TreeHScroll.ScrollCreate("QV\\scroll_1", SRect(13, 678, 182, 16), 1);
  m_TreeVScroll.ScrollCreate("QV\\scroll_1", SRect(194, 298, 16, 381), 2);
  m_UserListScroll.ScrollCreate("QV\\scroll_1", SRect(194, 214, 16, 136), 2);
  m_SpareScroll.ScrollCreate("QV\\scroll_1", SRect(194, 214, 16, 121), 2);
  // The spare and user-list bars start hidden; EnterView shows the user-list bar only for mode 64.
  m_SpareScroll._SetVisiable(false);
  m_UserListScroll._SetVisiable(false);
  m_InterBanner._SetVisiable(false);
  // 16: the match list, the sign-up plug-in, the kind strip, the updater, rank and hot rooms.
  m_CircusDatum.InitCircusDatum(this);
  m_CircusDatum.LoadDepict();
  m_MeteVision.InitMeteVision();
  // The module updater takes its game list from the global games XML.
  InitModuleUpdater(&g_GlobalUnit.m_GamesXml);
  m_RankDatum._SetVisiable(true);
  m_RoomHotView.LayoutColumns(40, 100);
  // 17: the scroll links.
  m_ToylistView.GetTree().TreeScroll(&m_TreeHScroll, &m_TreeVScroll);
  m_UserInfoView.GetUserList().SetScrollVer(&m_UserListScroll);
  // The game tree is bound to the tree control here, so game kinds and rooms reported from now on
  // reach it.
  InitGameViews();
  // 18.
  HookHallEvents();
  FillMessageViews();
  // 19: what the hall home does not show.
  m_btnExchange._SetEnableMouse(true);
  _SetEnableMouse(true);
  m_HeadImage._SetVisiable(true);
  NEngine::CDxElement* const hidden[] = {&m_btnSendChat,   &m_btnTopGame[0], &m_btnTopGame[1], &m_btnTopGame[2],
                                         &m_btnPhrase,     &m_PhraseList,    &m_TreeHScroll,   &m_TreeVScroll,
                                         &m_ToylistView,   &m_imgEntering};
  // EnterView for modes 4, 16 and 64 shows the top-game buttons, the tree scroll bars and the game
  // list again.
  for (NEngine::CDxElement* element : hidden) element->_SetVisiable(false);
  // A single space blanks the entering texts, the same way ShowEnterStatus's hide path does.
  m_txtEnterStatus.SetText(" ");
  m_txtEnterGame.SetText(" ");
  // 20.
  LoadHallSounds();
  // 21.
  m_HeadImage._SetEnableMouse(true);
  _SetEnableMouse(true);
  // Lays out for the global screen mode (only when it is 1 or 2) and places the disconnection
  // notice for the render rect.
  ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
  // The global views are laid out for the mode the hall is built for.
  g_GlobalUnit.ApplyScreenMode();
  // 22: the login server's answer that came before the hall's figures existed is shown now.
  HandleKeptLoginReply();
  return true;
}

// The hall's sounds come from hall.aud: index 0 is item.mp3 and index 1 is NewEmail.mp3, both
// under SOUND_HALL.
void CHallViewItem::LoadHallSounds() {
  m_MusicManager.SetAudFileName("hall.aud");
  m_MusicManager.AddMusic(NEngine::SOUND_HALL, 0, "item.mp3", 0);
  m_MusicManager.AddMusic(NEngine::SOUND_HALL, 1, "NewEmail.mp3", 0);
}

// Connects each control's events to the hall's handlers; the parcel, level award, mail,
// merchandise and tool windows are hooked only when they exist. SendChat is reached both from the
// send button and from Enter in the chat input.
void CHallViewItem::HookHallEvents() {
  using H = CHallViewItem;
  m_ToylistView.GetTree().HookEvent(NEngine::TreeEvent::ITEM_CLICK, TCallBack(&H::OnTreeItemClick, this));
  m_PhraseList.HookEvent(NEngine::ListEvent::LIST_CLICK, TCallBack(&H::OnPhraseClick, this));
  m_btnPhrase.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&H::OnPhraseButton, this));
  m_MeteVision.HookEvent(lobby_events::ITEM_SELECT, TCallBack(&H::OnKindSelect, this));
  // All three top-game buttons report clicks to the same handler; their hover and leave events are
  // hooked in the loop further down.
  for (NEngine::CButton& button : m_btnTopGame) {
    button.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&H::OnTopGameClick, this));
  }
  m_HeadImage.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&H::OnFaceClick, this));
  m_HeadImage.HookEvent(lobby_events::EVT_MOVE, TCallBack(&H::OnFaceMove, this));
  m_HeadImage.HookEvent(lobby_events::EVT_LEAVE, TCallBack(&H::OnFaceLeave, this));
  m_btnSendChat.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&H::SendChat, this));
  for (NEngine::CButton& button : m_btnTopGame) {
    button.HookEvent(lobby_events::EVT_HOVER, TCallBack(&H::OnTopGameHover, this));
    button.HookEvent(lobby_events::EVT_LEAVE, TCallBack(&H::OnTopGameLeave, this));
  }
  m_CircusDatum.HookEvent(lobby_events::EVT_CLOSE_CIRCUS, TCallBack(&H::OnCloseCircus, this));
  m_CircusDatum.HookEvent(lobby_events::SGIN_Circus, TCallBack(&H::OnSignCircusCheck, this));
  m_UserInfoView.GetChatInput().HookEvent(NEngine::EditEvent::EDIT_ENTER, TCallBack(&H::SendChat, this));
  // The global windows exist once the global views are built; a hall built alone has none.
  if (g_GlobalUnit.m_pParcelDlg) {
    g_GlobalUnit.m_pParcelDlg->HookEvent(DBLCLKItemEvent::DBLCLKItem, TCallBack(&H::OnUseProp, this));
  }
  if (g_GlobalUnit.m_pLevelAward) {
    g_GlobalUnit.m_pLevelAward->HookEvent(lobby_events::UserItem, TCallBack(&H::OnUserItem, this));
  }
  if (CEmailDlg* mail = g_GlobalUnit.m_pEmailDlg) {
    mail->HookEvent(EventOPenEmail::SelectOpenEmail, TCallBack(&H::OnOpenEmail, this));
    mail->HookEvent(EventSendEmail::SelectSendEmail, TCallBack(&H::OnSendEmail, this));
    mail->HookEvent(EventGetMailList::EventGetMailListAll, TCallBack(&H::OnGetEmailList, this));
  }
  if (g_GlobalUnit.m_pMerchandise) {
    g_GlobalUnit.m_pMerchandise->HookEvent(BuyAndoversellEvent::BuyAndoversell, TCallBack(&H::OnBuyAndoversell, this));
  }
  m_InterBanner.HookEvent(lobby_events::ListExit, TCallBack(&H::OnListExit, this));
  m_btnNotice.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&H::OnReloginButton, this));
  m_UserRegedit.HookEvent(lobby_events::EventUserRegedit, TCallBack(&H::OnUserRegedit, this));
  m_btnRegister.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&H::OnRegisterButton, this));
  if (g_GlobalUnit.m_pToolItemView) {
    g_GlobalUnit.m_pToolItemView->HookEvent(lobby_events::SelectOPenAward, TCallBack(&H::OpenIndexPage, this));
  }
  m_btnExchange.HookEvent(lobby_events::EVT_LCLICK, TCallBack(&H::OnOpenExchangePage, this));
}

// Passes the face's mouse move on to the head image and always reports the event as handled.
NEngine::TResult CHallViewItem::OnFaceMove(const NEngine::CEventArgs&) {
  m_HeadImage.MouseMoveFace();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnFaceLeave(const NEngine::CEventArgs&) {
  m_HeadImage.MouseLeaveFace();
  return NEngine::TR_HANDLED;
}
