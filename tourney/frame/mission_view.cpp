/*
 * Builds the bottom strip and reacts to its input. InitMissionView adds the children, sets up the
 * award cartoon, dresses the mute buttons from the saved settings and hooks every button and
 * cartoon event. Clicks on the music and sound buttons only toggle the settings panel's mute
 * boxes. The button pictures change only through SetSoundButton, which CSystemDlg::SetSoundState
 * calls. RefreshExperience redraws the bar and its text from the global state.
 */
#include "tourney/frame/mission_view.h"

#include "engine/events/event_names.h"
#include "gadgets/cartoon_event.h"
#include "tourney/app/global_unit.h"
#include "tourney/frame/frame_events.h"
#include "tourney/frame/game_info_file.h"
#include "tourney/frame/system_dlg.h"

namespace {

// The strip width that RefreshExperience right-aligns the experience text against.
constexpr float kStripWidth = 800;

}  // namespace

CMissionView::CMissionView() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_pSystemDlg(nullptr) {}

CMissionView::~CMissionView() = default;

bool CMissionView::InitMissionView() {
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_imgBackground, &m_ExpBar, &m_Economy, &m_btnMusic, &m_btnSound, &m_txtExp})
    AddChild(child);
  // Award cartoon 6 sits at (615, 20), takes clicks in a rectangle starting at that same point,
  // and begins on frame 0.
  m_Cartoons.Init(this, SRect());
  m_Cartoons.AddCartoon("circus\\tool\\take\\take1", kAwardCartoon, SRect(), 9, 100, 11);
  m_Cartoons.SetPos(kAwardCartoon, 615, 20);
  m_Cartoons.SetVisbale(kAwardCartoon, true);
  m_Cartoons.SetEnable(kAwardCartoon, true);
  m_Cartoons.SetEvtRect(kAwardCartoon, SRect(615, 20, 39, 36));
  m_Cartoons.ShowCartoonImg(kAwardCartoon, 0);
  m_imgBackground.LoadResource("circus\\low.png");

  // Only the mute flags are used here; the settings panel reads the volumes on its own.
  const SSoundSettings settings = CGameInfoFile::Read(g_GlobalUnit.m_szGameName);
  SetSoundButton(0, settings.musicMuted);
  SetSoundButton(1, settings.soundMuted);
  m_txtExp._SetY(3);
  m_txtExp._SetSize(SSize(100, 14));
  m_txtExp.SetColor(0xFF4C4C4C);
  _SetVisiable(true);
  _SetEnableMouse(true);

  // The 798-pixel bar fits inside the 800-pixel strip, with its image offset by (1, 4).
  m_ExpBar.Create("circus\\sch\\sch_dw.png", "circus\\sch\\sch_md.png", SRect(0, 0, 798, 9), 798,
                  NEngine::PROCESS_HORIZONTAL, "circus\\sch\\sch_up.png");
  m_ExpBar.SetImgPos(SPoint(1, 4));
  m_ExpBar.SetBakPos(SPoint(0, 0));
  m_ExpBar.SetFrontPos(SPoint(0, 1));
  m_Economy.InitEconomyCahe(true);

  m_Economy._SetPos(SPoint(3, 19));
  m_ExpBar._SetPos(SPoint(0, 0));
  m_imgBackground._SetPos(SPoint(0, 17));
  m_btnMusic._SetPos(SPoint(718, 32));
  m_btnSound._SetPos(SPoint(753, 32));

  m_btnMusic.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMissionView::OnMusicClick, this));
  m_btnSound.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CMissionView::OnSoundClick, this));
  m_btnMusic.HookEvent(NEngine::EVT_HOVER, NEngine::TCallBack(&CMissionView::OnMusicHover, this));
  m_btnSound.HookEvent(NEngine::EVT_HOVER, NEngine::TCallBack(&CMissionView::OnSoundHover, this));
  m_btnMusic.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CMissionView::OnButtonLeave, this));
  m_btnSound.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CMissionView::OnButtonLeave, this));
  m_Cartoons.HookEvent(CCartoonEvent::EVENT_CARTOON_LCLICK, NEngine::TCallBack(&CMissionView::OnAwardClick, this));
  m_Cartoons.HookEvent(CCartoonEvent::EVENT_CARTOON_MOSIN, NEngine::TCallBack(&CMissionView::OnAwardIn, this));
  m_Cartoons.HookEvent(CCartoonEvent::EVENT_CARTOON_MOSLEAVE, NEngine::TCallBack(&CMissionView::OnAwardOut, this));
  m_Cartoons.HookEvent(CCartoonEvent::EVEVT_CARTOON_COMPLETE, NEngine::TCallBack(&CMissionView::OnAwardOut, this));
  return true;
}

bool CMissionView::RefreshExperience() {
  const CGlobalUnit& unit = g_GlobalUnit;
  m_ExpBar.ReSetIt();
  // The bar takes unsigned steps: a negative figure from the lobby shows as none.
  m_ExpBar.StepIt(static_cast<unsigned long>(unit.m_nLevelSpan > 0 ? unit.m_nLevelSpan : 0),
                  static_cast<unsigned long>(unit.m_nExperience > 0 ? unit.m_nExperience : 0));
  // The text shows the raw signed figures even when the bar clamps them. For example, experience
  // -5 with span 100 reads "-5/100" over an empty bar.
  m_txtExp.SetTextFmt("%ld/%ld", static_cast<long>(unit.m_nExperience), static_cast<long>(unit.m_nLevelSpan));
  // This runs after SetTextFmt so that GetWidth is the new width. A 60-pixel text lands at x 732
  // (800 - 60 - 8).
  m_txtExp._SetX(kStripWidth - m_txtExp.GetWidth() - 8);
  return true;
}

void CMissionView::SetSoundButton(int32_t kind, bool muted) {
  if (kind == 0) {
    m_btnMusic.Init(muted ? "circus\\Music1.png" : "circus\\Music.png", 2, NEngine::BTN_RES_HORIZONTAL);
  } else if (kind == 1) {
    m_btnSound.Init(muted ? "circus\\Sound1.png" : "circus\\Sound.png", 2, NEngine::BTN_RES_HORIZONTAL);
  }
}

// A panel set through SetSystemDlg wins. Otherwise the global one is used, and if that is null
// too, the click handlers do nothing.
CSystemDlg* CMissionView::SystemDlg() const { return m_pSystemDlg ? m_pSystemDlg : g_GlobalUnit.m_pSystemDlg; }

NEngine::TResult CMissionView::OnMusicClick(const NEngine::CEventArgs&) {
  // Kinds 0 and 1 are CloseSoundEvent::KIND_MUSIC_MUTE and KIND_SOUND_MUTE.
  if (CSystemDlg* dialog = SystemDlg()) dialog->ToggleMute(0);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMissionView::OnSoundClick(const NEngine::CEventArgs&) {
  if (CSystemDlg* dialog = SystemDlg()) dialog->ToggleMute(1);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMissionView::OnMusicHover(const NEngine::CEventArgs&) {
  g_GlobalUnit.ShowTip("", "关闭或打开音乐");
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMissionView::OnSoundHover(const NEngine::CEventArgs&) {
  g_GlobalUnit.ShowTip("", "关闭或打开声效");
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMissionView::OnButtonLeave(const NEngine::CEventArgs&) {
  g_GlobalUnit.HideTip();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMissionView::OnAwardClick(const NEngine::CEventArgs&) {
  // Shows frame 8 before the event goes out. OnAwardOut later puts frame 0 back.
  m_Cartoons.ShowCartoonImg(kAwardCartoon, 8);
  FireEvent(EVT_OPEN_UMLAWARD, OpenAwardEvent());
  return NEngine::TR_HANDLED;
}

NEngine::TResult CMissionView::OnAwardIn(const NEngine::CEventArgs&) {
  // Moving the mouse in plays the award cartoon.
  m_Cartoons.ShowCartoon(kAwardCartoon, -1, -1);
  return NEngine::TR_HANDLED;
}

// The same handler serves both mouse leave and cartoon completion, so either one stops the cartoon
// and resets it to frame 0.
NEngine::TResult CMissionView::OnAwardOut(const NEngine::CEventArgs&) {
  m_Cartoons.StopCartoon(kAwardCartoon);
  m_Cartoons.ShowCartoonImg(kAwardCartoon, 0);
  return NEngine::TR_HANDLED;
}
