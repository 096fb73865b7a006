// The settings panel: the game's settings read from Data\gameinfo.ini, written back and refused
// when the file cannot be written; the sliders, boxes and buttons and the "CloseSound" each
// fires.
#include "tourney/frame/system_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "tests/tourney/frame/frame_scene.h"
#include "tourney/frame/frame_events.h"
#include "tourney/frame/game_info_file.h"

namespace {

// Hears "CloseSound" as "kind:value" entries.
struct SoundListener {
  // The reference dynamic_cast throws std::bad_cast for any args that is not a CloseSoundEvent.
  // Entries are joined by single spaces, as in "2:40 3:70".
  NEngine::TResult OnSound(const NEngine::CEventArgs& args) {
    const auto& sound = dynamic_cast<const CloseSoundEvent&>(args);
    typeName = args.GetTypeName().c_str();
    if (!heard.empty()) heard += ' ';
    heard += std::to_string(sound.kind) + ":" + std::to_string(sound.value);
    return NEngine::TR_HANDLED;
  }
  std::string heard;
  std::string typeName;
};

// Each test makes its own CSystemDlg on the stack and hands it to Build. listener_ belongs to the
// fixture, so it outlives every panel it is hooked to.
class SystemDlgTest : public qvtest::FrameSceneTest {
 protected:
  void Build(CSystemDlg& panel) {
    ui_.AddPeakLevel(&panel);
    panel.InitSystemDlg();
    panel.HookEvent(EVT_CLOSE_SOUND, NEngine::TCallBack(&SoundListener::OnSound, &listener_));
  }

  SoundListener listener_;
};

TEST_F(SystemDlgTest, WithoutTheFileBothVolumesAreEightyAndNothingIsMuted) {
  CSystemDlg panel;
  Build(panel);
  EXPECT_FALSE(panel._GetVisiable());
  EXPECT_EQ(panel._GetSize(), SSize(kPanelWidth, kPanelHeight));
  EXPECT_EQ(panel.GetMusicSlider().GetValue(), 80);
  EXPECT_EQ(panel.GetSoundSlider().GetValue(), 80);
  EXPECT_EQ(panel.GetMusicMute().GetCheck(), 0);
  EXPECT_EQ(panel.GetSoundMute().GetCheck(), 0);
  // Reading a missing file creates nothing; no Data folder appears.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Data"));
}

TEST_F(SystemDlgTest, SettingsAreWrittenPerGameAndReadBack) {
  WriteSettings("[other]\r\nMusic=5\r\n");
  {
    CSystemDlg panel;
    Build(panel);
    panel.GetMusicSlider().SetValue(30);
    panel.GetSoundSlider().SetValue(60);
    panel.GetSoundMute().SetCheck(1);
    ASSERT_TRUE(panel.SaveSettings());
  }
  // The other game's section survives untouched. The sample section is appended after a blank
  // line, with its keys in the order Music, Sound, CloseSound, CloseMusic.
  EXPECT_EQ(Settings(), "[other]\r\nMusic=5\r\n\r\n[sample]\r\nMusic=30\r\nSound=60\r\nCloseSound=1\r\nCloseMusic=0\r\n");
  CSystemDlg again;
  Build(again);
  EXPECT_EQ(again.GetMusicSlider().GetValue(), 30);
  EXPECT_EQ(again.GetSoundSlider().GetValue(), 60);
  // The saved volumes are kept apart from the slider positions, and the close button reports these
  // saved values.
  EXPECT_EQ(again.GetSavedMusic(), 30);
  EXPECT_EQ(again.GetSavedSound(), 60);
  EXPECT_EQ(again.GetMusicMute().GetCheck(), 0);
  EXPECT_EQ(again.GetSoundMute().GetCheck(), 1);
  EXPECT_EQ(CGameInfoFile::Read("other").music, 5);
}

TEST_F(SystemDlgTest, TheFirstSaveMakesTheDataFolderAndTheFile) {
  CSystemDlg panel;
  Build(panel);
  ASSERT_TRUE(panel.SaveSettings());
  EXPECT_EQ(Settings(), "[sample]\r\nMusic=80\r\nSound=80\r\nCloseSound=0\r\nCloseMusic=0\r\n");
}

TEST_F(SystemDlgTest, ASaveThatCannotBeWrittenIsRefused) {
  CSystemDlg panel;
  Build(panel);
  // The file's place taken by a folder, then the Data folder's place taken by a file.
  std::filesystem::create_directories(folder_ / "Data" / "gameinfo.ini");
  EXPECT_FALSE(panel.SaveSettings());
  std::filesystem::remove_all(folder_ / "Data");
  std::ofstream(folder_ / "Data") << "not a folder";
  EXPECT_FALSE(panel.SaveSettings());
  // A default SSoundSettings with an empty or null game name is refused as well.
  SSoundSettings settings;
  EXPECT_FALSE(CGameInfoFile::Write("", settings));
  EXPECT_FALSE(CGameInfoFile::Write(nullptr, settings));
}

TEST_F(SystemDlgTest, TheSlidersReportTheirVolumes) {
  CSystemDlg panel;
  Build(panel);
  panel.GetMusicSlider().SetValue(40);
  panel.GetSoundSlider().SetValue(70);
  EXPECT_TRUE(panel.OnSliderChange(&panel.GetMusicSlider()));
  EXPECT_TRUE(panel.OnSliderChange(&panel.GetSoundSlider()));
  // The music slider reports as kind 2 and the sound slider as kind 3, each with its current
  // value.
  EXPECT_EQ(listener_.heard, "2:40 3:70");
  EXPECT_EQ(listener_.typeName, "CloseSoundEvent");
  listener_.heard.clear();
  NEngine::CSliderBar stranger;
  // A slider that is not one of the panel's own is accepted but reports nothing; only null makes
  // OnSliderChange return false.
  EXPECT_TRUE(panel.OnSliderChange(&stranger));
  EXPECT_FALSE(panel.OnSliderChange(nullptr));
  EXPECT_EQ(listener_.heard, "");
}

TEST_F(SystemDlgTest, TheBoxesReportTheirStates) {
  CSystemDlg panel;
  Build(panel);
  panel.GetMusicMute().GetPressArea().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  panel.GetSoundMute().GetPressArea().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  panel.GetMusicMute().GetPressArea().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  // Each click toggles its box: music (kind 0) on, sound (kind 1) on, then music off again.
  EXPECT_EQ(listener_.heard, "0:1 1:1 0:0");
  panel.ToggleMute(1);
  panel.ToggleMute(7);
  // ToggleMute(1) turns the sound box off and reports 1:0. Kind 7 adds no entry.
  EXPECT_EQ(listener_.heard, "0:1 1:1 0:0 1:0");
}

TEST_F(SystemDlgTest, TheCloseButtonReportsTheKeptVolumesAndLeavesTheSliders) {
  CSystemDlg panel;
  Build(panel);
  panel.ShowSystemDlg(true);
  panel.GetMusicSlider().SetValue(10);
  panel.GetSoundSlider().SetValue(20);
  panel.GetCloseButton().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  // Closing reports the saved 80 and 80, not the sliders' 10 and 20, and writes no file.
  EXPECT_EQ(listener_.heard, "2:80 3:80");
  EXPECT_FALSE(panel._GetVisiable());
  EXPECT_EQ(panel.GetMusicSlider().GetValue(), 10);
  EXPECT_EQ(panel.GetSoundSlider().GetValue(), 20);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "Data"));
}

TEST_F(SystemDlgTest, TheModifyButtonSavesAndCloses) {
  CSystemDlg panel;
  Build(panel);
  panel.ShowSystemDlg(true);
  panel.GetMusicSlider().SetValue(55);
  panel.GetMusicMute().SetCheck(1);
  panel.GetModifyButton().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  EXPECT_FALSE(panel._GetVisiable());
  // Saving fires no CloseSound, yet the stored settings carry the slider's 55 and CloseMusic=1.
  EXPECT_EQ(listener_.heard, "");
  EXPECT_EQ(Settings(), "[sample]\r\nMusic=55\r\nSound=80\r\nCloseSound=0\r\nCloseMusic=1\r\n");
}

TEST_F(SystemDlgTest, ShowingCentresThePanelRightOfTheMiddle) {
  CSystemDlg panel;
  Build(panel);
  system_->renderRect = RECT{0, 0, 1024, 546};
  panel.ShowSystemDlg(true);
  EXPECT_TRUE(panel._GetVisiable());
  // With a 1024x546 render rect, the expected x is 362 moved 110 to the right, and y is 108.
  EXPECT_EQ(panel._GetPos(), SPoint(362 + 110, 108));
  panel.ShowSystemDlg(false);
  EXPECT_FALSE(panel._GetVisiable());
}

// Each case is one SetSoundState call: its kind and value, the music and sound box states expected
// afterwards, and a piece of text the saved file must contain.
struct StateCase {
  int kind, value;
  unsigned char music, sound;
  const char* stored;
};

TEST_F(SystemDlgTest, ASoundStateReachingTheStageSetsTheBoxAndIsSaved) {
  CSystemDlg panel;
  Build(panel);
  const StateCase cases[] = {
      {0, 1, 1, 0, "CloseSound=0\r\nCloseMusic=1"}, {1, 1, 1, 1, "CloseSound=1\r\nCloseMusic=1"},
      {0, 0, 0, 1, "CloseSound=1\r\nCloseMusic=0"}, {2, 40, 0, 1, "CloseSound=1\r\nCloseMusic=0"},
  };
  // The rows run in order on one panel, so each expectation includes the effect of earlier rows.
  // For example, kind 2 with 40 leaves both boxes as row 3 set them.
  for (const StateCase& c : cases) {
    // The trace number is kind * 100 + value: 1 for the first row and 240 for the last.
    SCOPED_TRACE(c.kind * 100 + c.value);
    panel.SetSoundState(c.kind, c.value);
    EXPECT_EQ(panel.GetMusicMute().GetCheck(), c.music);
    EXPECT_EQ(panel.GetSoundMute().GetCheck(), c.sound);
    EXPECT_NE(Settings().find(c.stored), std::string::npos) << Settings();
  }
}

}  // namespace
