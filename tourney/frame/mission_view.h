// The match hall's mission strip along the bottom: the experience bar and its text, the economy
// ticker, the animated award link and the music and sound buttons, whose pictures show whether
// each is muted. The stage owns it and fills its bar, text and ticker.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"
#include "engine/widgets/process_bar.h"
#include "gadgets/cartoon_manger.h"
#include "gadgets/economy_cahe.h"

class CSystemDlg;

class CMissionView : public NEngine::CDxContainer {
 public:
  // The award link's cartoon.
  static constexpr unsigned short kAwardCartoon = 6;

  CMissionView();
  ~CMissionView() override;
  // Its children hook the strip itself: a copy would answer for another.
  CMissionView(const CMissionView&) = delete;
  CMissionView& operator=(const CMissionView&) = delete;

  // Builds and wires the strip; the buttons show the mute states of the game's settings file.
  bool InitMissionView();
  // The bar and "experience/span" from the global state, the text right-aligned 8 pixels from
  // the strip's end.
  bool RefreshExperience();
  // Kind 0 dresses the music button, kind 1 the sound button, for muted or not; other kinds do
  // nothing.
  void SetSoundButton(int32_t kind, bool muted);
  // The settings panel whose mute boxes the buttons toggle (the global one when not set).
  void SetSystemDlg(CSystemDlg* dialog) { m_pSystemDlg = dialog; }

  NEngine::CDxImage& GetBackground() { return m_imgBackground; }
  NEngine::CProcessBar& GetExpBar() { return m_ExpBar; }
  CEconomyCahe& GetEconomy() { return m_Economy; }
  NEngine::CButton& GetMusicButton() { return m_btnMusic; }
  NEngine::CButton& GetSoundButton() { return m_btnSound; }
  NEngine::CDxText& GetExpText() { return m_txtExp; }
  CCartoonManger& GetCartoons() { return m_Cartoons; }

 private:
  NEngine::TResult OnMusicClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnSoundClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnMusicHover(const NEngine::CEventArgs& args);
  NEngine::TResult OnSoundHover(const NEngine::CEventArgs& args);
  NEngine::TResult OnButtonLeave(const NEngine::CEventArgs& args);
  NEngine::TResult OnAwardClick(const NEngine::CEventArgs& args);
  NEngine::TResult OnAwardIn(const NEngine::CEventArgs& args);
  NEngine::TResult OnAwardOut(const NEngine::CEventArgs& args);
  CSystemDlg* SystemDlg() const;

  NEngine::CDxImage m_imgBackground;
  NEngine::CProcessBar m_ExpBar;
  CEconomyCahe m_Economy;
  NEngine::CButton m_btnMusic;
  NEngine::CButton m_btnSound;
  NEngine::CDxText m_txtExp;
  CCartoonManger m_Cartoons;
  CSystemDlg* m_pSystemDlg;
};
