// The stage's frame views: the title bar and the mission strip it owns, and the global settings
// panel whose sound changes it stores and applies.
#include "engine/render/dx_engine.h"
#include "tourney/app/global_unit.h"
#include "tourney/frame/frame_events.h"
#include "tourney/frame/system_dlg.h"
#include "tourney/stage/circus_stage.h"

namespace {

// Right edge that ShowExperience aligns the experience text against: for a text 100 pixels wide, x
// = 800 - 100 - 20 = 680.
constexpr float kStripWidth = 800;

}  // namespace

void CCircusStage::InitFrameViews() {
  m_CaptionView.InitCaptionView();
  m_MissionView.InitMissionView();
  // The title bar's finish event takes the same path as the window's close command, so it quits
  // after the awards and asks first before them.
  m_CaptionView.HookEvent(EVT_ON_FINISH, NEngine::TCallBack(&CCircusStage::OnCaptionFinish, this));
  m_MissionView.HookEvent(EVT_OPEN_UMLAWARD, NEngine::TCallBack(&CCircusStage::OnOpenAward, this));
  // Without a global settings panel, the mission strip is not handed to it and no sound change
  // reaches the stage.
  if (CSystemDlg* dialog = g_GlobalUnit.m_pSystemDlg) {
    dialog->SetMissionView(&m_MissionView);
    dialog->HookEvent(EVT_CLOSE_SOUND, NEngine::TCallBack(&CCircusStage::OnCloseSound, this));
  }
}

// Undoes the panel side of InitFrameViews so the longer-lived panel holds no pointer into, or hook
// onto, the deleted stage.
void CCircusStage::ReleaseFrameViews() {
  if (CSystemDlg* dialog = g_GlobalUnit.m_pSystemDlg) {
    dialog->SetMissionView(nullptr);
    dialog->UnHookEvent(EVT_CLOSE_SOUND);
  }
}

void CCircusStage::ShowExperience(int32_t experience, int32_t span) {
  NEngine::CProcessBar& bar = m_MissionView.GetExpBar();
  bar.ReSetIt();
  // Negative values become 0 before the unsigned conversion; span goes first and experience
  // second, so experience -5 with span 300 gives StepIt(300, 0).
  bar.StepIt(static_cast<unsigned long>(span > 0 ? span : 0), static_cast<unsigned long>(experience > 0 ? experience : 0));
  NEngine::CDxText& text = m_MissionView.GetExpText();
  // The text shows the raw values, negatives included, even where the bar clamped them.
  text.SetTextFmt("经验：%ld/%ld", static_cast<long>(experience), static_cast<long>(span));
  text._SetX(kStripWidth - text.GetWidth() - 20);
}

void CCircusStage::ApplySoundVolumes() {
  CSystemDlg* dialog = g_GlobalUnit.m_pSystemDlg;
  NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr();
  // Either one missing leaves the engine volumes unchanged.
  if (!dialog || !engine) return;
  // A checked mute box sends 0 in place of the slider's value; music drives the game channel and
  // sound drives the other channel.
  engine->SetMusicVolume(NEngine::SOUND_GAME, dialog->GetMusicMute().GetCheck() ? 0 : dialog->GetMusicSlider().GetValue());
  engine->SetMusicVolume(NEngine::SOUND_OTHER, dialog->GetSoundMute().GetCheck() ? 0 : dialog->GetSoundSlider().GetValue());
}

NEngine::TResult CCircusStage::OnCaptionFinish(const NEngine::CEventArgs&) {
  OnCloseRequest();
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCircusStage::OnOpenAward(const NEngine::CEventArgs&) {
  OpenIndexUml(0);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CCircusStage::OnCloseSound(const NEngine::CEventArgs& args) {
  // Only a CloseSoundEvent carries a kind and a value; any other argument type is left unhandled.
  const auto* sound = dynamic_cast<const CloseSoundEvent*>(&args);
  if (!sound) return NEngine::TR_UNHANDLED;
  // The panel stores the new state first, because ApplySoundVolumes reads the volumes back from
  // the panel.
  if (CSystemDlg* dialog = g_GlobalUnit.m_pSystemDlg) dialog->SetSoundState(sound->kind, sound->value);
  ApplySoundVolumes();
  return NEngine::TR_HANDLED;
}
