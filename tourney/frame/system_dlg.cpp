/*
 * Runs the sound settings panel: two mute check boxes and two volume sliders, seeded from the
 * game's settings file. Every change is announced as a CloseSoundEvent through FireSound. Changes
 * reach the file only through SaveSettings, which the modify button and SetSoundState call.
 * m_nSavedMusic and m_nSavedSound hold the volumes that the close button announces again;
 * InitSystemDlg and KeepVolumes set them.
 */
#include "tourney/frame/system_dlg.h"

#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "tourney/app/global_unit.h"
#include "tourney/frame/frame_events.h"
#include "tourney/frame/game_info_file.h"
#include "tourney/frame/mission_view.h"

CSystemDlg::CSystemDlg()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_nSavedSound(80), m_nSavedMusic(80), m_pMissionView(nullptr) {}

CSystemDlg::~CSystemDlg() = default;

void CSystemDlg::InitSystemDlg() {
  for (NEngine::CDxElement* child :
       std::initializer_list<NEngine::CDxElement*>{&m_imgPanel, &m_imgText, &m_btnModify, &m_btnClose, &m_MusicMute,
                                                   &m_SoundMute, &m_MusicSlider, &m_SoundSlider})
    AddChild(child);
  m_imgPanel.LoadResource("circus\\economy\\panel.png");
  m_imgText.LoadResource("circus\\economy\\text.png");
  m_btnModify.Init("circus\\economy\\modify.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_btnModify._SetPos(SPoint(237, 287));
  m_btnClose.Init("circus\\btn\\close.png", 3, NEngine::BTN_RES_HORIZONTAL);
  m_btnClose._SetPos(SPoint(270, 4));
  m_imgText._SetPos(SPoint(42, 129));
  m_MusicMute.InitCheck("circus\\economy\\checkbox.png", "", SSize(50, 16));
  m_SoundMute.InitCheck("circus\\economy\\checkbox.png", "", SSize(50, 16));
  m_MusicMute._SetPos(SPoint(50, 129));
  m_SoundMute._SetPos(SPoint(50, 169));
  m_MusicSlider.InitSliderBar("circus\\economy\\slider.png", "circus\\economy\\sliderbt.png");
  m_SoundSlider.InitSliderBar("circus\\economy\\slider.png", "circus\\economy\\sliderbt.png");
  m_MusicSlider._SetPos(SPoint(105, 127));
  m_SoundSlider._SetPos(SPoint(105, 167));
  m_imgPanel._SetEnableDrag(true);
  m_imgPanel._SetEnableMouse(true);
  _SetEnableDrag(true);
  _SetEnableMouse(true);
  // The panel starts hidden; ShowSystemDlg or the title bar's settings command shows it.
  _SetVisiable(false);
  // The container takes the size of the panel picture, so that picture must be loaded first.
  _SetSize(m_imgPanel._GetSize());

  m_btnClose.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CSystemDlg::OnClose, this));
  m_btnModify.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CSystemDlg::OnModify, this));
  m_MusicMute.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CSystemDlg::OnMusicMute, this));
  m_SoundMute.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CSystemDlg::OnSoundMute, this));
  m_MusicSlider.SetSliderSink(this);
  m_SoundSlider.SetSliderSink(this);

  const SSoundSettings settings = CGameInfoFile::Read(g_GlobalUnit.m_szGameName);
  m_nSavedMusic = settings.music;
  m_nSavedSound = settings.sound;
  // A hand-edited file may hold anything: the slider takes the low byte, as it always has.
  m_MusicSlider.SetValue(static_cast<unsigned char>(m_nSavedMusic & 0xFF));
  m_SoundSlider.SetValue(static_cast<unsigned char>(m_nSavedSound & 0xFF));
  m_MusicMute.SetCheck(settings.musicMuted ? 1 : 0);
  m_SoundMute.SetCheck(settings.soundMuted ? 1 : 0);
}

void CSystemDlg::ShowSystemDlg(bool visible) {
  RECT render = {0, 0, 0, 0};
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  const SSize& panel = m_imgPanel._GetSize();
  _SetVisiable(true);
  // The panel is centred on the render rectangle and then moved 110 pixels right. For example, a
  // 1024-wide area and a 300-wide panel give x 362 + 110 = 472. With no engine, the rectangle
  // stays zero.
  _SetPos(SPoint(static_cast<float>(static_cast<int>((render.right - panel.width) / 2) + 110),
                 static_cast<float>(static_cast<int>((render.bottom - panel.height) / 2))));
  _SetVisiable(visible);
}

void CSystemDlg::SetSoundState(int32_t kind, int32_t value) {
  // The strip's picture call passes any kind, but SetSoundButton ignores kinds other than 0 and 1.
  // The file is written every time, volumes included.
  if (m_pMissionView) m_pMissionView->SetSoundButton(kind, value != 0);
  if (kind == CloseSoundEvent::KIND_MUSIC_MUTE) m_MusicMute.SetCheck(value != 0 ? 1 : 0);
  if (kind == CloseSoundEvent::KIND_SOUND_MUTE) m_SoundMute.SetCheck(value != 0 ? 1 : 0);
  SaveSettings();
}

bool CSystemDlg::SaveSettings() {
  SSoundSettings settings;
  // Volumes are taken from the sliders, not from the kept fields, so an unsaved slider move is
  // written too.
  settings.music = m_MusicSlider.GetValue();
  settings.sound = m_SoundSlider.GetValue();
  settings.musicMuted = m_MusicMute.GetCheck() != 0;
  settings.soundMuted = m_SoundMute.GetCheck() != 0;
  return CGameInfoFile::Write(g_GlobalUnit.m_szGameName, settings);
}

bool CSystemDlg::OnSliderChange(NEngine::CSliderBar* slider) {
  if (!slider) return false;
  // A slider that is neither of the two fires nothing but still returns true; only a null slider
  // returns false.
  if (slider == &m_MusicSlider) FireSound(CloseSoundEvent::KIND_MUSIC_VOLUME, m_MusicSlider.GetValue());
  if (slider == &m_SoundSlider) FireSound(CloseSoundEvent::KIND_SOUND_VOLUME, m_SoundSlider.GetValue());
  return true;
}

void CSystemDlg::ToggleMute(int32_t kind) {
  NEngine::CCheckBox* box = kind == CloseSoundEvent::KIND_MUSIC_MUTE   ? &m_MusicMute
                            : kind == CloseSoundEvent::KIND_SOUND_MUTE ? &m_SoundMute
                                                                       : nullptr;
  if (!box) return;
  // Flips the box and then reports its new state; this is the path the strip's buttons take. Kinds
  // other than the two mute kinds are ignored.
  box->SetCheck(box->GetCheck() ? 0 : 1);
  FireSound(kind, box->GetCheck());
}

void CSystemDlg::KeepVolumes() {
  m_nSavedMusic = m_MusicSlider.GetValue();
  m_nSavedSound = m_SoundSlider.GetValue();
}

void CSystemDlg::FireSound(int32_t kind, int32_t value) { FireEvent(EVT_CLOSE_SOUND, CloseSoundEvent(kind, value)); }

NEngine::TResult CSystemDlg::OnClose(const NEngine::CEventArgs&) {
  // Announces the kept volumes again, so listeners get the values from before any slider moves
  // made since. Visibility is flipped, not cleared.
  FireSound(CloseSoundEvent::KIND_MUSIC_VOLUME, m_nSavedMusic);
  FireSound(CloseSoundEvent::KIND_SOUND_VOLUME, m_nSavedSound);
  _SetVisiable(!_GetVisiable());
  return NEngine::TR_HANDLED;
}

NEngine::TResult CSystemDlg::OnModify(const NEngine::CEventArgs&) {
  // Saves first and then flips visibility. The kept volumes are not updated here.
  SaveSettings();
  _SetVisiable(!_GetVisiable());
  return NEngine::TR_HANDLED;
}

NEngine::TResult CSystemDlg::OnMusicMute(const NEngine::CEventArgs&) {
  // Reports the box's current state only; nothing is written to the file until SaveSettings runs.
  FireSound(CloseSoundEvent::KIND_MUSIC_MUTE, m_MusicMute.GetCheck());
  return NEngine::TR_HANDLED;
}

NEngine::TResult CSystemDlg::OnSoundMute(const NEngine::CEventArgs&) {
  FireSound(CloseSoundEvent::KIND_SOUND_MUTE, m_SoundMute.GetCheck());
  return NEngine::TR_HANDLED;
}
