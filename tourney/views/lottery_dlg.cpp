/*
 * Builds the award dialog: a back panel with OK and exit buttons, the result texts, up to kLinks
 * prize links and five animated strips (the trophy, the figures and three flowers). InitLotteryDlg
 * adds the trophy before the panel so it draws behind it, and the other strips after the texts so
 * they draw over them. SetAward fills the texts from server strings cut to the dialog's limits and
 * remembers the stage, which the buttons and links then call. ShowLottery starts or stops the
 * strips' timers. Each timer moves its strip one frame per tick; the trophy stops on a rest frame
 * and the others start a new round, the flowers at a fresh random place.
 */
#include "tourney/views/lottery_dlg.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "engine/events/event_names.h"
#include "tourney/app/bounded_text.h"
#include "tourney/app/circus_log.h"
#include "tourney/stage/circus_stage.h"
#include "tourney/views/dialog_place.h"
#include "tourney/views/panel_text.h"

namespace {

constexpr const char* kStripPictures[CLotteryDlg::kStrips] = {
    "circus\\meed\\panel_3.png", "circus\\meed\\ren2.png", "circus\\meed\\hua1.png", "circus\\meed\\hua2.png",
    "circus\\meed\\hua3.png"};
const SPoint kStripPlaces[CLotteryDlg::kStrips] = {SPoint(-124, 0), SPoint(-120, 398), SPoint(0, 340),
                                                   SPoint(300, 340), SPoint(400, 330)};
// Interval (ms) and ticks of a round of each animation.
constexpr DWORD kIntervals[CLotteryDlg::kStrips] = {100, 60, 100, 100, 100};
// The frame the trophy stands on once it has played.
constexpr DWORD kTrophyRest = 8;

}  // namespace

constexpr WORD CLotteryDlg::kTimers[CLotteryDlg::kStrips];

const tagSpriteStrip CLotteryDlg::kStripCells[CLotteryDlg::kStrips] = {
    {20, 20, 248, 403},  // trophy: one row
    {1, 6, 800, 139},    // figures: one column
    {13, 13, 230, 305},  // flower 1
    {13, 13, 230, 305},  // flower 2
    {10, 10, 90, 218},   // flower 3
};

CLotteryDlg::CLotteryDlg() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_pStage(nullptr), m_bTrophy(false) {}

CLotteryDlg::~CLotteryDlg() {
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgBack, &m_btnOk, &m_btnExit, &m_txtChampion, &m_txtNickname, &m_txtResult, &m_txtPrizes})
    RemoveChild(child);
  for (NEngine::CDxText& link : m_txtLinks) RemoveChild(&link);
  for (NEngine::CDxImage& strip : m_imgStrips) RemoveChild(&strip);
}

void CLotteryDlg::InitLotteryDlg() {
  // The trophy stands behind the panel, beside its left edge; the figures and flowers come over
  // its foot without taking the mouse from its buttons.
  for (int i = 0; i < kStrips; ++i) {
    NEngine::CDxImage& strip = m_imgStrips[i];
    strip.LoadResource(kStripPictures[i]);
    ShowStripFrame(strip, kStripCells[i], 0);
    strip._SetPos(kStripPlaces[i]);
    strip._SetEnableMouse(false);
    // The trophy and figures stay hidden until StartAnimation shows them, while the three flowers
    // show from the start on their first frame.
    strip._SetVisiable(i != kTrophy && i != kFigure);
  }
  AddChild(&m_imgStrips[kTrophy]);
  m_imgBack.LoadResource("circus\\meed\\panel_2.png");
  m_imgBack._SetEnableMouse(true);
  AddChild(&m_imgBack);
  m_btnOk.Init("circus\\meed\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnExit.Init("circus\\meed\\exit.png", 4, NEngine::BTN_RES_HORIZONTAL);
  // Both buttons sit on the panel's bottom edge, and the exit button is placed by the OK button's
  // height.
  m_btnOk._SetPos(SPoint(140, m_imgBack._GetHeight() - m_btnOk._GetHeight()));
  m_btnExit._SetPos(SPoint(314, m_imgBack._GetHeight() - m_btnOk._GetHeight()));
  m_btnOk.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CLotteryDlg::OnOk, this));
  m_btnExit.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CLotteryDlg::OnExit, this));
  AddChild(&m_btnOk);
  AddChild(&m_btnExit);
  AddPanelText(*this, m_txtChampion, 130, 190, 60, 14, 0xFFFF0000);
  m_txtChampion.SetText(" 冠军!");
  m_txtChampion._SetVisiable(false);
  AddPanelText(*this, m_txtNickname, 104, 174, 140, 14, 0xFF141414);
  AddPanelText(*this, m_txtResult, 130, 190, 336, 64, 0xFF141414);
  m_txtResult.SetAutoBreak(16);
  AddPanelText(*this, m_txtPrizes, 130, 222, 336, 100, 0xFF141414);
  for (int i = 0; i < kLinks; ++i) {
    NEngine::CDxText& link = m_txtLinks[i];
    // The links stack 12 pixels apart from y 222, so link 2 sits at 246.
    AddPanelText(*this, link, 270, 222 + 12 * static_cast<float>(i), 145, 14, 0xFFFF0000);
    link.SetFont(12, 0, 400, 0, 0, 0, "宋体");
    link._SetVisiable(false);
    link.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CLotteryDlg::OnLink, this));
  }
  for (int i = kFigure; i < kStrips; ++i) AddChild(&m_imgStrips[i]);
  _SetSize(m_imgBack._GetSize());
  _SetEnableMouse(true);
  _SetVisiable(false);
}

bool CLotteryDlg::SetAward(const char* title, CCircusStage* stage, int32_t rank, const std::vector<bool>& isAuto,
                           const char* prizes, const char* nickname) {
  // A null nickname, title or stage rejects the call before anything changes.
  if (!nickname || !title || !stage) return false;
  m_pStage = stage;
  // Server texts reach the texts only as arguments, and only as much as the dialog can hold.
  const std::string name = tourney::CutGbk(nickname, kNameLimit);
  const std::string match = tourney::CutGbk(title, kTitleLimit);
  m_txtPrizes.SetText(tourney::CutGbk(prizes, kPrizesLimit).c_str());
  m_txtNickname.SetTextFmt("%s:", name.c_str());
  if (rank == 1) {
    m_txtResult.SetTextFmt("恭喜您在“%s” 中获得了", match.c_str());
    // For a champion the red champion text follows the result line: its x is the line's measured
    // width added to the line's own x of 130.
    m_txtChampion._SetPos(SPoint(m_txtResult.GetWidth() + 130, 190));
    m_txtChampion._SetVisiable(true);
  } else {
    m_txtChampion._SetVisiable(false);
    m_txtResult.SetTextFmt("恭喜您在“%s” 中获得第 %d 名！", match.c_str(), static_cast<int>(rank));
  }
  for (NEngine::CDxText& link : m_txtLinks) link._SetVisiable(false);
  // Only as many links are handled as both isAuto and kLinks allow; an entry marked true leaves
  // its link hidden and only writes a log line.
  const size_t links = isAuto.size() < kLinks ? isAuto.size() : kLinks;
  for (size_t i = 0; i < links; ++i) {
    NEngine::CDxText& link = m_txtLinks[i];
    if (isAuto[i]) {
      g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "不能点击领奖");
      continue;
    }
    // Every shown link takes the same x, 60 pixels past the prizes text's width as measured now.
    link._SetX(m_txtPrizes.GetWidth() + 60);
    link.SetText("点击领奖");
    link._SetVisiable(true);
    link._SetEnableMouse(true);
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "%s", "点击领奖");
  }
  m_imgBack._SetVisiable(true);
  return true;
}

void CLotteryDlg::ShowLottery(bool show, bool trophy) {
  _SetVisiable(show);
  if (show) {
    StartAnimation(trophy);
  } else {
    StopAnimation();
  }
}

void CLotteryDlg::StopAnimation() {
  for (WORD id : kTimers) KillGameTimer(id);
  m_bTrophy = false;
}

void CLotteryDlg::StartAnimation(bool trophy) {
  // Every strip timer is killed first, so a restart never leaves a timer from the last show
  // running.
  StopAnimation();
  m_bTrophy = trophy;
  for (int i = 0; i < kStrips; ++i) ShowStripFrame(m_imgStrips[i], kStripCells[i], 0);
  m_imgStrips[kTrophy]._SetVisiable(trophy);
  // Without the trophy its timer is never set, so only the figures and flowers animate.
  if (trophy) SetGameTimer(kTimers[kTrophy], kIntervals[kTrophy], static_cast<DWORD>(kStripCells[kTrophy].nFrames));
  SetGameTimer(kTimers[kFigure], kIntervals[kFigure], static_cast<DWORD>(kStripCells[kFigure].nFrames));
  m_imgStrips[kFigure]._SetVisiable(true);
  for (int i = kFlower1; i < kStrips; ++i) {
    SetGameTimer(kTimers[i], kIntervals[i], static_cast<DWORD>(kStripCells[i].nFrames));
  }
}

void CLotteryDlg::ApplyWindowMode(uint32_t mode) { PlaceDialog(*this, mode == 2 ? 40 : 20); }

SPoint CLotteryDlg::NextFlowerPlace(Strip flower) const {
  // Each draw in the order written: the x of a flower is a sum of two draws.
  if (flower == kFlower1) {
    // Flower 1's x falls in -117 to 249, flower 2's in 0 to 516, and flower 3's in -117 to 680.
    const int a = std::rand() % 250;
    const int b = std::rand() % 118;
    return SPoint(static_cast<float>(a - b), 340);
  }
  if (flower == kFlower2) {
    const int a = std::rand() % 400;
    const int b = std::rand() % 118;
    return SPoint(static_cast<float>(a + b), 340);
  }
  int x = std::rand() % 564;
  const bool right = std::rand() % 2 == 1;
  const int step = std::rand() % 118;
  x += right ? step : -step;
  return SPoint(static_cast<float>(x), 330);
}

bool CLotteryDlg::OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) {
  int strip = 0;
  while (strip < kStrips && kTimers[strip] != id) ++strip;
  if (strip == kStrips) return NEngine::CGameTimer::OnGameTimer(id, elapsed, fires, remaining);
  const tagSpriteStrip& cells = kStripCells[strip];
  NEngine::CDxImage& image = m_imgStrips[strip];
  // Each tick before the last shows the frame numbered by fires; the last tick, where fires equals
  // the frame count, either rests the strip or starts a new round.
  if (fires != static_cast<DWORD>(cells.nFrames)) {
    ShowStripFrame(image, cells, fires);
    return true;
  }
  if (strip == kTrophy) {
    // The trophy plays once and stays.
    ShowStripFrame(image, cells, kTrophyRest);
    KillGameTimer(id);
    return true;
  }
  if (strip != kFigure) image._SetPos(NextFlowerPlace(static_cast<Strip>(strip)));
  // Setting the same id again starts a new round of nFrames ticks, so the figures and flowers loop
  // while the trophy does not.
  SetGameTimer(id, kIntervals[strip], static_cast<DWORD>(cells.nFrames));
  return true;
}

NEngine::TResult CLotteryDlg::OnLink(const NEngine::CEventArgs&) {
  // Every link shares this handler, so the stage gets OpenIndexUml(0) whichever link was clicked.
  if (m_pStage) m_pStage->OpenIndexUml(0);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CLotteryDlg::OnOk(const NEngine::CEventArgs&) {
  StopAnimation();
  // The trophy is hidden here as well, because StopAnimation does not hide it.
  m_imgStrips[kTrophy]._SetVisiable(false);
  _SetVisiable(false);
  if (m_pStage) {
    // The stage pointer is dropped after ShowExitButton, so later clicks reach no stage until
    // SetAward sets one again.
    m_pStage->ShowExitButton();
    m_pStage = nullptr;
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CLotteryDlg::OnExit(const NEngine::CEventArgs&) {
  StopAnimation();
  // The pointer is cleared before QuitCircus runs, so nothing during the quit can reach the stage
  // through this dialog again.
  if (CCircusStage* stage = m_pStage) {
    m_pStage = nullptr;
    stage->QuitCircus();
  }
  return NEngine::TR_HANDLED;
}
