/*
 * Builds and runs the player card for a room user. InitUserPanel adds the nine frame pieces, the
 * background, the face strip and six text rows as children, hooks the scene root's left and right
 * button releases, hides the card and lays the frame out at the given size. ShowUserCard moves the
 * card to the pointer in client coordinates, fills the texts from the user's record and shows it.
 * OnButtonUp hides a visible card when a release lands outside it. The destructor unhooks only the
 * root recorded at init, and only while that root is still the live singleton.
 */
#include "parlor/views/panels/user_panel.h"

#include <cstring>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/events/input_events.h"
#include "engine/render/dx_engine.h"
#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"
#include "platform/win32/user/display/screen.h"

namespace {

const char kFramePicture[] = "QV\\toy_box\\datum.png";
const char kBackPicture[] = "QV\\toy_box\\back.png";
const char kFaceStrip[] = "QV\\Common\\image.png";
constexpr float kFaceCell = 48;
constexpr float kBorder = 3;
constexpr DWORD kTextColour = 0xC80A0A0A;

}  // namespace

// Integer division truncates, and the result is clamped to 0..100: part 1 of total 3 gives 33, and
// a negative part gives 0.
int WholePercent(int64_t part, int64_t total) {
  if (total <= 0) return 0;
  const int64_t percent = part * 100 / total;
  return static_cast<int>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

CUserPanel::~CUserPanel() {
  // The root may have gone first at the end of the program; only a live root is told.
  if (m_pHookedRoot && NEngine::CUIRoot::SingletonPtr() == m_pHookedRoot) {
    m_pHookedRoot->UnHookEvent(lobby_events::EVT_LUP, static_cast<const NEngine::CEventSet*>(this));
    m_pHookedRoot->UnHookEvent(lobby_events::EVT_RUP, static_cast<const NEngine::CEventSet*>(this));
  }
}

void CUserPanel::InitUserPanel(const RECT& rect) {
  for (NEngine::CDxImage& piece : m_Frame) AddChild(&piece);
  AddChild(&m_imgBack);
  AddChild(&m_imgFace);
  NEngine::CDxText* const texts[] = {&m_txtNickName, &m_txtWealth, &m_txtLevel,
                                     &m_txtWinRate,  &m_txtFleeRate, &m_txtRecord};
  for (NEngine::CDxText* text : texts) AddChild(text);
  LoadPictureInto(m_imgBack, kBackPicture);
  LoadPictureInto(m_imgFace, kFaceStrip);
  // Until a user is shown, the face clip is the strip's first 48 x 48 cell.
  m_imgFace.SetCliperRect(SRect(0, 0, kFaceCell, kFaceCell));
  for (NEngine::CDxImage& piece : m_Frame) LoadPictureInto(piece, kFramePicture);
  // Five rows of 100 x 14 down the right of the face, the record wider below them.
  for (int row = 0; row < 6; ++row) {
    // texts[] follows the card's row order, nickname first and record last. Row 3, the win rate,
    // lands at y = 11 + 19 * 3 = 68.
    lobby_view::UseSongFont(*texts[row], 12, kTextColour);
    texts[row]->_SetSize(SSize(row == 5 ? 200 : 100, 14));
    texts[row]->_SetPos(SPoint(70, 11 + 19 * static_cast<float>(row)));
  }
  // Without a root the card is never hooked and m_pHookedRoot stays null, so the destructor has
  // nothing to undo.
  if (NEngine::CUIRoot* root = NEngine::CUIRoot::SingletonPtr()) {
    root->HookEvent(lobby_events::EVT_LUP, NEngine::TCallBack(&CUserPanel::OnButtonUp, this));
    root->HookEvent(lobby_events::EVT_RUP, NEngine::TCallBack(&CUserPanel::OnButtonUp, this));
    m_pHookedRoot = root;
  }
  m_imgBack._SetPos(SPoint(10, 10));
  m_imgFace._SetPos(SPoint(11, 11));
  _SetVisiable(false);
  _SetEnableMouse(true);
  LayOutFrame(static_cast<float>(rect.right), static_cast<float>(rect.bottom));
}

void CUserPanel::LayOutFrame(float width, float height) {
  // Every piece loads the same frame picture, so the centre piece's resource size stands for all
  // of them.
  const SSize picture = m_Frame[kCentre].GetResourceSize();
  // A picture or card narrower than two borders keeps what fits: no piece gets a negative size.
  auto border = [](float size) { return size < 2 * kBorder ? size / 2 : kBorder; };
  const float w = picture.width, h = picture.height, bw = border(w), bh = border(h);
  // The clips follow the Piece enum order as (left, top, right, bottom) in the picture. For a 30 x
  // 30 picture with bw = 3, kTop is (3, 0, 27, 3) and kBottomRight is (27, 27, 30, 30).
  const SRect clips[kPieces] = {
      SRect(bw, 0, w - bw, bh),     SRect(bw, h - bh, w - bw, h), SRect(0, bh, bw, h - bh),
      SRect(w - bw, bh, w, h - bh), SRect(bw, bh, w - bw, h - bh), SRect(0, 0, bw, bh),
      SRect(0, h - bh, bw, h),      SRect(w - bw, 0, w, bh),      SRect(w - bw, h - bh, w, h)};
  for (int piece = 0; piece < kPieces; ++piece) m_Frame[piece].SetCliperRect(clips[piece]);
  // Edges stretch along the card while the corners keep the border size. For a 200 x 150 card,
  // kTop sits at (3, 0) with size 194 x 3, and kCentre sits at (3, 3) with size 194 x 144.
  const float W = width, H = height, cw = border(W), ch = border(H);
  struct Place {
    float x, y, width, height;
  } places[kPieces] = {{cw, 0, W - 2 * cw, ch},     {cw, H - ch, W - 2 * cw, ch}, {0, ch, cw, H - 2 * ch},
                       {W - cw, ch, cw, H - 2 * ch}, {cw, ch, W - 2 * cw, H - 2 * ch}, {0, 0, cw, ch},
                       {0, H - ch, cw, ch},          {W - cw, 0, cw, ch},          {W - cw, H - ch, cw, ch}};
  for (int piece = 0; piece < kPieces; ++piece) {
    m_Frame[piece]._SetPos(SPoint(places[piece].x, places[piece].y));
    m_Frame[piece]._SetSize(SSize(places[piece].width, places[piece].height));
  }
  _SetSize(SSize(W, H));
}

bool CUserPanel::ShowUserCard(const tagUserData* user) {
  POINT cursor = {0, 0};
  if (!user || !GetCursorPos(&cursor)) return false;
  // Without an engine window the client area is taken to start at the screen's corner.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ScreenToClient(&cursor);
  _SetPos(SPoint(static_cast<float>(cursor.x), static_cast<float>(cursor.y)));
  // strnlen is bounded by the field's size, so a nickname filling the whole array without a
  // terminator still stops at the array's end.
  const std::string nickName(user->szNickName, strnlen(user->szNickName, sizeof user->szNickName));
  m_txtNickName.SetText(("昵称: " + nickName).c_str());
  const float face = static_cast<float>(user->cbFaceIndex);
  // The face index picks a 48-pixel column of the strip: index 2 clips x 96 to 144.
  m_imgFace.SetCliperRect(SRect(kFaceCell * face, 0, kFaceCell * (face + 1), kFaceCell));
  m_txtWealth.SetTextFmt("财富: %ld", static_cast<long>(user->lMoney));
  m_txtLevel.SetTextFmt("等级: %ld", static_cast<long>(user->lLevel));
  // The counters come from the room's server: summed wide, so no sum overflows or divides by 0.
  const int64_t total = static_cast<int64_t>(user->lWinCount) + user->lLostCount + user->lFleeCount + user->lDrawCount;
  // A user with no games shows fixed zero texts and never reaches WholePercent.
  if (total <= 0) {
    m_txtWinRate.SetText("胜率: 0%");
    m_txtFleeRate.SetText("逃跑率: 0%");
    m_txtRecord.SetText("战绩: 胜 0,负 0,和 0");
  } else {
    // With 7 wins in 9 games the card reads 77% (700 / 9 = 77.7, truncated).
    m_txtWinRate.SetTextFmt("胜率: %d%%", WholePercent(user->lWinCount, total));
    m_txtFleeRate.SetTextFmt("逃跑率: %d%%", WholePercent(user->lFleeCount, total));
    m_txtRecord.SetTextFmt("战绩: 胜 %ld,负 %ld,和 %ld", static_cast<long>(user->lWinCount),
                           static_cast<long>(user->lLostCount), static_cast<long>(user->lDrawCount));
  }
  _SetVisiable(true);
  return true;
}

NEngine::TResult CUserPanel::OnButtonUp(const NEngine::CEventArgs& args) {
  // Only mouse events carry a position; any other argument is ignored while the card keeps its
  // state.
  const auto* mouse = dynamic_cast<const NEngine::SMouseEvent*>(&args);
  if (!mouse || !_GetVisiable()) return NEngine::TR_UNHANDLED;
  SPoint point(mouse->m_fX, mouse->m_fY);
  // The result is always unhandled, so other listeners of the root still receive the same release.
  if (!IsHit(point)) _SetVisiable(false);
  return NEngine::TR_UNHANDLED;
}
