// The match hall's settings panel: a volume slider and a mute box each for music and for sound.
// Every change fires "CloseSound" (CloseSoundEvent) on the panel; the stage stores and applies
// it. The settings are kept per game in "Data\gameinfo.ini" (CGameInfoFile). One of the match
// hall's global views, hidden until the title bar's settings button opens it.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"
#include "engine/widgets/check_box.h"
#include "engine/widgets/slider_bar.h"

class CMissionView;

class CSystemDlg : public NEngine::CDxContainer, public NEngine::ISliderSink {
 public:
  CSystemDlg();
  ~CSystemDlg() override;
  // Its children hook the panel itself: a copy would answer for another.
  CSystemDlg(const CSystemDlg&) = delete;
  CSystemDlg& operator=(const CSystemDlg&) = delete;

  // Builds the panel, hidden, and loads the game's settings from the file.
  void InitSystemDlg();
  // Centres the panel (110 pixels right of the middle) and shows or hides it.
  void ShowSystemDlg(bool visible);
  // A "CloseSound" reached the stage: the mission strip's buttons, the panel's boxes and the
  // file follow it. Kind 0 and 1 set the music and sound box; the others change no box.
  void SetSoundState(int32_t kind, int32_t value);
  // Writes the four settings to the file; false when it could not be written.
  bool SaveSettings();
  // The sliders report here: music fires kind 2, sound kind 3, with the slider's value. False
  // for no slider.
  bool OnSliderChange(NEngine::CSliderBar* slider) override;

  // The mission strip whose music and sound buttons show the mute states (the stage's, while it
  // lives; null otherwise).
  void SetMissionView(CMissionView* view) { m_pMissionView = view; }
  // Ticks or unticks a mute box as a click on it does, firing its "CloseSound".
  void ToggleMute(int32_t kind);
  // The volumes the panel had when it was built or last opened (the title bar keeps them).
  void KeepVolumes();

  NEngine::CSliderBar& GetMusicSlider() { return m_MusicSlider; }
  NEngine::CSliderBar& GetSoundSlider() { return m_SoundSlider; }
  NEngine::CCheckBox& GetMusicMute() { return m_MusicMute; }
  NEngine::CCheckBox& GetSoundMute() { return m_SoundMute; }
  NEngine::CButton& GetModifyButton() { return m_btnModify; }
  NEngine::CButton& GetCloseButton() { return m_btnClose; }
  int32_t GetSavedMusic() const { return m_nSavedMusic; }
  int32_t GetSavedSound() const { return m_nSavedSound; }

 private:
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);
  NEngine::TResult OnModify(const NEngine::CEventArgs& args);
  NEngine::TResult OnMusicMute(const NEngine::CEventArgs& args);
  NEngine::TResult OnSoundMute(const NEngine::CEventArgs& args);
  void FireSound(int32_t kind, int32_t value);

  NEngine::CDxImage m_imgPanel;
  NEngine::CDxImage m_imgText;
  NEngine::CButton m_btnModify;
  NEngine::CButton m_btnClose;
  NEngine::CSliderBar m_MusicSlider;
  NEngine::CSliderBar m_SoundSlider;
  int32_t m_nSavedSound;
  int32_t m_nSavedMusic;
  NEngine::CCheckBox m_MusicMute;
  NEngine::CCheckBox m_SoundMute;
  CMissionView* m_pMissionView;
};
