// The hall's layout for each screen mode, the panels each view mode shows and hides, and the
// entering status.
#include "engine/render/dx_engine.h"
#include "expand/picture_loading.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/hall/money_figures.h"
#include "parlor/views/matches/circus_item.h"

namespace {

// The places of one screen mode; index 0 is the normal window, 1 the small one.
struct ScreenPlaces {
  // Path of the top roof picture, loaded into m_imgRoofTop by LayoutScreen; roofGround is loaded
  // the same way into m_imgRoofGround.
  const char* roofTop;
  SPoint roofTopAt;
  const char* roofGround;
  SPoint roofGroundAt, activity, gameHelp, face, sendChat, nickName, phrase, levelIcon,
      regedit, exchange, topGames, banner, roomHot, userInfo, toylist, rank;
  // The scroll bar rectangles go to ScrollMofidy, circusFrame becomes the match frame's scroll
  // rect, and circusList is the size given to the match list.
  SRect treeH, treeV, spare, userList, circusFrame;
  SSize circusList;
  // MoveVision receives these in its left, top, right and bottom slots, so those fields carry x,
  // y, width and height here.
  SRect kindStrip;  // x, y, width, height
  // tipsCurrentY is where the system tips strip starts and tipsTargetY is where its slide stops;
  // the tips move timer steps from the first toward the second.
  int tipsTargetY, tipsCurrentY;
};

// Each row lists its values in the struct's field order. Rows are indexed by screen mode minus
// one, so only modes 1 and 2 have a layout.
const ScreenPlaces kPlaces[2] = {
    {"QV\\roof_1\\normal_top.png", SPoint(0, 73), "QV\\roof_1\\ground_norB.png", SPoint(220, 73), SPoint(11, 194),
     SPoint(920, 571), SPoint(18, 87), SPoint(158, 702), SPoint(73, 120), SPoint(137, 704),
     SPoint(130, 78), SPoint(150, 83), SPoint(165, 144), SPoint(28, 225), SPoint(220, 73),
     SPoint(220, 172), SPoint(10, 195), SPoint(0, 290), SPoint(0, 144), SRect(13, 678, 182, 16),
     SRect(194, 298, 16, 381), SRect(194, 360, 16, 334), SRect(194, 216, 16, 136), SRect(220, 174, 1021, 687),
     SSize(800, 501), SRect(220, 80, 800, 501), 80, 370},
    {"QV\\roof_1\\book_top.png", SPoint(0, 9), "QV\\roof_1\\ground_norS.png", SPoint(220, 10), SPoint(11, 149),
     SPoint(915, 405), SPoint(18, 48), SPoint(158, 510), SPoint(73, 81), SPoint(137, 512),
     SPoint(131, 39), SPoint(150, 44), SPoint(165, 103), SPoint(28, 180), SPoint(220, 10),
     SPoint(220, 104), SPoint(10, 150), SPoint(0, 238), SPoint(0, 102), SRect(13, 486, 182, 16),
     SRect(194, 246, 16, 241), SRect(194, 274, 16, 228), SRect(194, 171, 16, 96), SRect(220, 111, 1021, 496),
     SSize(800, 372), SRect(220, 38, 800, 396), 10, 320},
};

// With the normal row's topGames at (28, 225), the three buttons land at x 28, 88 and 148.
constexpr float kTopGamePitch = 60;
// Match cards sit at x 22. The first card's top starts from y 6, and EnterView adds 10 above each
// later card.
constexpr float kCardX = 22, kFirstCardY = 6, kCardGap = 10;

// Gives every listed element the same visibility; each pointer must be non-null.
void ShowAll(std::initializer_list<NEngine::CDxElement*> elements, bool show) {
  for (NEngine::CDxElement* element : elements) element->_SetVisiable(show);
}

// Asks the engine singleton for its render rect. With no engine the rect stays all zeros, so
// callers centre on (0, 0).
RECT RenderRect() {
  RECT render = {0, 0, 0, 0};
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  return render;
}

}  // namespace

// Centres the element horizontally between left and right and changes only its X. The result is
// rounded to a whole pixel by adding 0.5 and truncating: left 400, right 601 and width 150 give
// (1001 - 150) * 0.5 = 425.5, plus 0.5, which gives X 426.
void CenterBetween(NEngine::CDxElement& element, float left, float right) {
  const SRect& rect = element._GetRect();
  const float width = rect.right - rect.left;
  element._SetX(static_cast<float>(static_cast<int>((left + right - width) * 0.5f + 0.5f)));
}

// Only modes 1 and 2 get a layout. Any other value skips LayoutScreen but still places the
// disconnection notice, and the call returns true in every case.
bool CHallViewItem::ApplyScreenMode(uint8_t screenMode) {
  if (screenMode == 1 || screenMode == 2) LayoutScreen(screenMode);
  PlaceNotice();
  return true;
}

void CHallViewItem::LayoutScreen(uint8_t screenMode) {
  // Precondition: screenMode is 1 or 2, because it indexes the two-row tables at screenMode - 1.
  const ScreenPlaces& p = kPlaces[screenMode - 1];
  // The hall is 1024 wide in both modes; it is 546 high in mode 2 and 738 high in mode 1.
  _SetSize(SSize(1024, screenMode == 2 ? 546 : 738));
  LoadPictureInto(m_imgRoofTop, p.roofTop);
  m_imgRoofTop._SetPos(p.roofTopAt);
  LoadPictureInto(m_imgRoofGround, p.roofGround);
  m_imgRoofGround._SetPos(p.roofGroundAt);
  m_Activity._SetPos(p.activity);
  m_btnGameHelp._SetPos(p.gameHelp);
  m_HeadImage._SetPos(p.face);
  m_btnSendChat._SetPos(p.sendChat);
  m_txtNickName._SetPos(p.nickName);
  m_btnPhrase._SetPos(p.phrase);
  // The money figures come from their own tables, which are indexed the same way as kPlaces.
  const hall_figures::FigureAt money = hall_figures::kMoneyAt[screenMode - 1];
  const hall_figures::FigureAt secondMoney = hall_figures::kSecondMoneyAt[screenMode - 1];
  m_numMoney._SetPos(SPoint(static_cast<float>(money.x), static_cast<float>(money.y)));
  m_numQVGold._SetPos(SPoint(static_cast<float>(secondMoney.x), static_cast<float>(secondMoney.y)));
  m_imgLevel._SetPos(p.levelIcon);
  // The level number sits 21 to the right of and 5 below the level icon, for example at (151, 83)
  // for the normal icon at (130, 78).
  m_numLevel._SetPos(SPoint(p.levelIcon.x + 21, p.levelIcon.y + 5));
  m_btnRegister._SetPos(p.regedit);
  m_btnExchange._SetVisiable(true);
  m_btnExchange._SetPos(p.exchange);
  for (int button = 0; button < 3; ++button) {
    m_btnTopGame[button]._SetPos(SPoint(p.topGames.x + kTopGamePitch * static_cast<float>(button), p.topGames.y));
  }
  m_InterBanner._SetPos(p.banner);
  m_RoomHotView._SetPos(p.roomHot);
  m_UserInfoView._SetPos(p.userInfo);
  m_ToylistView._SetPos(p.toylist);
  m_RankDatum._SetPos(p.rank);
  m_TreeHScroll.ScrollMofidy(p.treeH);
  m_TreeVScroll.ScrollMofidy(p.treeV);
  m_SpareScroll.ScrollMofidy(p.spare);
  m_UserListScroll.ScrollMofidy(p.userList);
  // The game list and the user info view each do their own per-mode layout.
  m_ToylistView.ApplyScreenMode(screenMode);
  m_UserInfoView.ApplyScreenMode(screenMode);
  m_Activity.LoadActivityItems();
  m_CircusFrame.SetScrollRect(p.circusFrame);
  m_CircusDatum._SetPos(SPoint(0, 0));
  m_CircusDatum._SetSize(p.circusList);
  m_MeteVision.MoveVision(0, p.kindStrip.left, p.kindStrip.top, p.kindStrip.right, p.kindStrip.bottom);
  // The slide restarts from these values; the tips move timer counts m_nTipsCurrentY down toward
  // m_nTipsTargetY.
  m_nTipsTargetY = p.tipsTargetY;
  m_nTipsCurrentY = p.tipsCurrentY;
  m_SystemTips._SetPos(SPoint(217, static_cast<float>(p.tipsCurrentY)));
}

// Places the disconnection notice around the centre of the render area. With a 1024 by 738 render
// rect, the ground picture's corner is at (412, 269), the text row at y 319 and the button row at
// y 349. The X values set here are then replaced when the text and the button are centred over the
// ground picture.
void CHallViewItem::PlaceNotice() {
  const RECT render = RenderRect();
  const LONG midX = render.right / 2, midY = render.bottom / 2;
  m_imgNoticeGround._SetPos(SPoint(static_cast<float>(midX - 100), static_cast<float>(midY - 100)));
  m_txtNotice._SetPos(SPoint(static_cast<float>(midX - 40), static_cast<float>(midY - 50)));
  m_btnNotice._SetPos(SPoint(static_cast<float>(midX + 30), static_cast<float>(midY - 20)));
  const SRect& ground = m_imgNoticeGround._GetRect();
  CenterBetween(m_txtNotice, ground.left, ground.right);
  CenterBetween(m_btnNotice, ground.left, ground.right);
  m_txtNotice.SetText("与服务器链接断开，请重新登录!");
  m_txtNotice._SetWidth(150);
  m_txtNotice.SetColor(0xFF000000);
}

// Records mode and step on every call. Step 1 enters the mode, step 2 leaves it, and any other
// step only records them.
bool CHallViewItem::ChangeViewMode(uint8_t mode, uint8_t step) {
  m_cbLastMode = mode;
  m_cbLastStep = step;
  if (step == 1) EnterView(mode);
  if (step == 2) LeaveView(mode);
  return true;
}

// Modes are the single-bit values 2, 4, 8, 16, 32 and 64. An unknown mode returns before the roof
// ground reload at the end.
void CHallViewItem::EnterView(uint8_t mode) {
  NEngine::CDxElement& back = m_InterBanner.GetBackButton();
  switch (mode) {
    case 2:
      m_btnGameHelp._SetVisiable(true);
      break;
    case 4:
    case 16:
    case 64:
      // Modes 4, 16 and 64 share the game-list layout. Mode 16 adds the hot rooms, and modes 16
      // and 64 also show the banner's back button.
      ShowAll({&m_btnTopGame[0], &m_btnTopGame[1], &m_btnTopGame[2], &m_TreeHScroll, &m_TreeVScroll, &m_InterBanner},
              true);
      if (mode == 16) m_RoomHotView._SetVisiable(true);
      ShowAll({&m_ToylistView, &m_Activity}, true);
      if (mode != 4) back._SetVisiable(true);
      // In a room the left column holds the room's users and its chat in place of the game tree
      // and the activities.
      if (mode == 64) {
        // These panels were shown just above for every shared mode, so mode 64 ends with them
        // hidden.
        ShowAll({&m_ToylistView, &m_TreeHScroll, &m_TreeVScroll, &m_Activity}, false);
        ShowAll({&m_UserInfoView, &m_UserListScroll}, true);
      }
      break;
    case 8:
      m_InterBanner._SetVisiable(true);
      back._SetVisiable(false);
      m_MeteVision._SetVisiable(true);
      m_InterBanner.SetBannerText(0, "QV\\roof_2\\arena.png");
      m_InterBanner._SetVisiable(false);
      break;
    case 32: {
      m_InterBanner._SetVisiable(true);
      // The cards open expanded: a collapsed card shows no match row, and the player has nothing
      // to sign up from until it is unfolded. Expanded first, so each is placed at its full height.
      for (int index = 0; index < CCircusDatum::kCards; ++index) m_CircusDatum.GetCard(index)->ExpandCard();
      // The gap goes above every card but the first of the three, shown or not.
      float y = kFirstCardY;
      // Worked example: if the first card is empty it is hidden and y stays 6. A second card 120
      // high then goes to y 16 and moves y to 136, so the third card goes to y 146.
      for (int index = 0; index < CCircusDatum::kCards; ++index) {
        CCircusItem& card = *m_CircusDatum.GetCard(index);
        if (card.GetFieldCount() == 0) {
          card._SetVisiable(false);
          continue;
        }
        card._SetVisiable(true);
        card.ArrangeFields();
        card._SetPos(SPoint(kCardX, index == 0 ? y : y + kCardGap));
        // The next position comes from where the card actually sits and from its height after
        // ArrangeFields.
        y = card._GetY() + card._GetHeight();
      }
      m_CircusDatum._SetVisiable(true);
      m_CircusFrame._SetVisiable(true);
      back._SetVisiable(true);
      break;
    }
    default:
      return;
  }
  // Modes 2, 4 and 8 reload the roof ground picture to suit the global screen mode: the mode 1
  // picture when it is 1, otherwise the mode 2 picture.
  if (mode == 2 || mode == 4 || mode == 8) {
    LoadPictureInto(m_imgRoofGround,
                g_GlobalUnit.m_cbScreenMode == 1 ? "QV\\roof_1\\ground_norB.png" : "QV\\roof_1\\ground_norS.png");
  }
}

// Undoes EnterView for the same mode. Mode 64 also hides the room's user list and its scroll bar,
// and unknown modes do nothing.
void CHallViewItem::LeaveView(uint8_t mode) {
  switch (mode) {
    case 2:
      m_btnGameHelp._SetVisiable(false);
      break;
    case 4:
    case 16:
    case 64:
      ShowAll({&m_btnTopGame[0], &m_btnTopGame[1], &m_btnTopGame[2], &m_TreeHScroll, &m_TreeVScroll, &m_InterBanner,
               &m_ToylistView},
              false);
      if (mode == 16) m_RoomHotView._SetVisiable(false);
      if (mode == 64) ShowAll({&m_UserInfoView, &m_UserListScroll}, false);
      break;
    case 8:
      ShowAll({&m_InterBanner, &m_MeteVision}, false);
      break;
    case 32:
      m_InterBanner._SetVisiable(false);
      m_CircusDatum.ArrangeCards(false);
      m_CircusFrame._SetVisiable(false);
      break;
    default:
      break;
  }
}

// Hiding, or showing with no game name, blanks both texts and gives the mouse back to the hall.
// Showing starts the 15 second entering timer, whose first tick closes this status with an error
// if it is still up; until then the hall's mouse is blocked.
void CHallViewItem::ShowEnterStatus(bool show, const char* gameName) {
  m_imgEntering._SetVisiable(show);
  if (!show || !gameName) {
    m_txtEnterStatus.SetText(" ");
    m_txtEnterGame.SetText(" ");
    _SetEnableMouse(true);
    return;
  }
  SetGameTimer(kTimerEnter, 15000, NEngine::CGameTimer::INFINITE_FIRES);
  const RECT render = RenderRect();
  m_txtEnterStatus.SetText("正在进入游戏......");
  m_txtEnterGame.SetText(gameName);
  // Each text is sized to its reported width by 100 high before centring, so CenterBetween works
  // from the width of the new text.
  for (NEngine::CDxText* text : {&m_txtEnterStatus, &m_txtEnterGame}) text->_SetSize(SSize(text->GetWidth(), 100));
  // The entering picture's corner is 100 left of and 100 above the render centre. The status row
  // is 80 above the centre and the game name row 50 above it.
  m_imgEntering._SetPos(SPoint(static_cast<float>(render.right / 2 - 100), static_cast<float>(render.bottom / 2 - 100)));
  m_txtEnterStatus._SetY(static_cast<float>(render.bottom / 2 - 80));
  m_txtEnterGame._SetY(static_cast<float>(render.bottom / 2 - 50));
  const SRect& picture = m_imgEntering._GetRect();
  CenterBetween(m_txtEnterGame, picture.left, picture.right);
  CenterBetween(m_txtEnterStatus, picture.left, picture.right);
  _SetEnableMouse(false);
}
