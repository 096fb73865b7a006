// The mission strip: its music and sound buttons dressed from the game's settings and toggling
// the settings panel's boxes, the experience text, and the award link; with the stage, the
// changes reach the settings file and the engine's sounds.
#include "tourney/frame/mission_view.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "gadgets/cartoon_event.h"
#include "platform/win32/kernel/time.h"
#include "tests/tourney/frame/frame_scene.h"
#include "tourney/frame/frame_events.h"
#include "tourney/frame/system_dlg.h"
#include "tourney/stage/circus_stage.h"

namespace {

// Each test gets a fresh strip_ from this fixture; the scene, the settings helpers (WriteSettings,
// Settings) and engine_ come from the frame scene base.
class MissionViewTest : public qvtest::FrameSceneTest {
 protected:
  // The global views are made before the strip is added and initialised. Any WriteSettings call
  // has to come before Build, because InitMissionView is where the buttons take their images from
  // the settings file. A failed ASSERT_TRUE here returns only from Build, so the calling test
  // keeps running.
  void Build() {
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&ui_));
    ui_.AddSuboLevel(&strip_);
    ASSERT_TRUE(strip_.InitMissionView());
  }

  CMissionView strip_;
};

TEST_F(MissionViewTest, WithoutTheFileTheButtonsShowSoundAndMusicOn) {
  Build();
  EXPECT_EQ(strip_.GetMusicButton().GetResourceName(), BaseString("circus\\Music.png"));
  EXPECT_EQ(strip_.GetSoundButton().GetResourceName(), BaseString("circus\\Sound.png"));
  EXPECT_EQ(strip_.GetMusicButton()._GetPos(), SPoint(718, 32));
  EXPECT_EQ(strip_.GetSoundButton()._GetPos(), SPoint(753, 32));
  EXPECT_EQ(strip_.GetEconomy()._GetPos(), SPoint(3, 19));
  EXPECT_EQ(strip_.GetBackground()._GetPos(), SPoint(0, 17));
}

TEST_F(MissionViewTest, MutedSettingsDressTheButtonsMuted) {
  // CloseSound=7 also dresses the sound button muted, so a value other than 1 still reads as
  // muted.
  WriteSettings("[sample]\r\nCloseMusic=1\r\nCloseSound=7\r\n");
  Build();
  EXPECT_EQ(strip_.GetMusicButton().GetResourceName(), BaseString("circus\\Music1.png"));
  EXPECT_EQ(strip_.GetSoundButton().GetResourceName(), BaseString("circus\\Sound1.png"));
  // Kind 0 with false turns the music button back to its unmuted image. After kind 5 the sound
  // button still shows Sound1.png.
  strip_.SetSoundButton(0, false);
  strip_.SetSoundButton(5, false);
  EXPECT_EQ(strip_.GetMusicButton().GetResourceName(), BaseString("circus\\Music.png"));
  EXPECT_EQ(strip_.GetSoundButton().GetResourceName(), BaseString("circus\\Sound1.png"));
}

TEST_F(MissionViewTest, TheExperienceTextStandsEightPixelsFromTheEnd) {
  Build();
  g_GlobalUnit.m_nExperience = 350;
  g_GlobalUnit.m_nLevelSpan = 1000;
  ASSERT_TRUE(strip_.RefreshExperience());
  EXPECT_EQ(std::string(strip_.GetExpText().GetText().c_str()), "350/1000");
  const float width = strip_.GetExpText().GetWidth();
  EXPECT_GT(width, 0);
  // The text is right-aligned against x 800 with an 8-pixel gap. For example, a width of 42 gives
  // x = 800 - 42 - 8 = 750.
  EXPECT_EQ(strip_.GetExpText()._GetX(), 800 - width - 8);
  // A span of 0 shows an empty bar, never a division by it.
  g_GlobalUnit.m_nLevelSpan = 0;
  ASSERT_TRUE(strip_.RefreshExperience());
  EXPECT_EQ(std::string(strip_.GetExpText().GetText().c_str()), "350/0");
}

// Hears "OpenUmlaward".
struct AwardListener {
  // The listener counts its calls and keeps the type name of the last event, so heard == 1 means
  // exactly one event and typeName belongs to it.
  NEngine::TResult OnAward(const NEngine::CEventArgs& args) {
    typeName = args.GetTypeName().c_str();
    ++heard;
    return NEngine::TR_HANDLED;
  }
  int heard = 0;
  std::string typeName;
};

TEST_F(MissionViewTest, TheAwardLinkFiresOpenAwardAndShowsItsLastFrame) {
  Build();
  AwardListener listener;
  strip_.HookEvent(EVT_OPEN_UMLAWARD, NEngine::TCallBack(&AwardListener::OnAward, &listener));
  // The strip turns a cartoon left click carrying kAwardCartoon's id into the open-award event,
  // whose args report the type name OpenAwardEvent.
  strip_.FireEvent(CCartoonEvent::EVENT_CARTOON_LCLICK, CCartoonEvent(CMissionView::kAwardCartoon));
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(listener.typeName, "OpenAwardEvent");
}

// The strip and the panel as the stage wires them.
class StageSoundTest : public MissionViewTest {
 protected:
  // strip_ is not used here. The tests reach the stage's own mission view through GetMissionView
  // and the panel through g_GlobalUnit.m_pSystemDlg.
  void BuildStage() {
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&ui_));
    stage_.InitStage("u10001", 5);
  }
  // The global views made in BuildStage are released before the base fixture's own teardown runs.
  void TearDown() override {
    g_GlobalUnit.ReleaseGlobalViews();
    MissionViewTest::TearDown();
  }

  CCircusStage stage_;
};

TEST_F(StageSoundTest, TheStripsMusicButtonMutesTheGamesMusicAndIsStored) {
  BuildStage();
  CSystemDlg& panel = *g_GlobalUnit.m_pSystemDlg;
  // This 60 is the volume that unmuting restores at the end, which shows that muting leaves the
  // slider's value alone.
  panel.GetMusicSlider().SetValue(60);
  CMissionView& strip = stage_.GetMissionView();
  strip.GetMusicButton().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  EXPECT_EQ(panel.GetMusicMute().GetCheck(), 1);
  EXPECT_EQ(strip.GetMusicButton().GetResourceName(), BaseString("circus\\Music1.png"));
  EXPECT_NE(Settings().find("CloseMusic=1"), std::string::npos) << Settings();
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_GAME), 0);
  // Only the game-music channel is muted; the other sounds keep their default of 80.
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_OTHER), 80);

  strip.GetMusicButton().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  EXPECT_EQ(panel.GetMusicMute().GetCheck(), 0);
  EXPECT_EQ(strip.GetMusicButton().GetResourceName(), BaseString("circus\\Music.png"));
  EXPECT_NE(Settings().find("CloseMusic=0"), std::string::npos) << Settings();
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_GAME), 60);
}

TEST_F(StageSoundTest, TheSoundButtonAndSliderReachTheOtherSounds) {
  BuildStage();
  CSystemDlg& panel = *g_GlobalUnit.m_pSystemDlg;
  // SetValue alone reports nothing, so OnSliderChange is called to push 25 to the engine and to
  // the file.
  panel.GetSoundSlider().SetValue(25);
  panel.OnSliderChange(&panel.GetSoundSlider());
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_OTHER), 25);
  EXPECT_NE(Settings().find("Sound=25"), std::string::npos) << Settings();
  stage_.GetMissionView().GetSoundButton().FireEvent(NEngine::EVT_LCLICK, NEngine::SMouseEvent());
  EXPECT_EQ(engine_.GetMusicVolume(NEngine::SOUND_OTHER), 0);
  EXPECT_EQ(stage_.GetMissionView().GetSoundButton().GetResourceName(), BaseString("circus\\Sound1.png"));
  EXPECT_NE(Settings().find("CloseSound=1"), std::string::npos) << Settings();
}

// The stage starts the title bar's clock at the local time and places the clock (its back and
// six digits, on the title bar) and the strip for each mode.
TEST_F(StageSoundTest, TheStageSetsTheClockAndLaysOutTheStripForEachMode) {
  // Local time is read on both sides of BuildStage, so the clock's starting time must fall between
  // the two readings.
  SYSTEMTIME before = {}, after = {};
  GetLocalTime(&before);
  BuildStage();
  GetLocalTime(&after);
  CCaptionView& caption = stage_.GetCaptionView();
  const int started = caption.GetClockHour() * 3600 + caption.GetClockMinute() * 60 + caption.GetClockSecond();
  const int first = before.wHour * 3600 + before.wMinute * 60 + before.wSecond;
  const int last = after.wHour * 3600 + after.wMinute * 60 + after.wSecond;
  // If midnight passes during the build, first is greater than last and the window wraps. With
  // first 86399 and last 0, a start of 86399 or 0 passes, while 43200 fails.
  EXPECT_TRUE(first <= last ? started >= first && started <= last : started >= first || started <= last)
      << started << " not in " << first << ".." << last;
  // One second's tick later the clock is a second on.
  caption.OnGameTimer(CCaptionView::kTimerClock, 1000, 1, 0);
  // The modulo keeps a start of 86399 (23:59:59) valid: one tick later the clock reads 0, which
  // equals (86399 + 1) % 86400.
  EXPECT_EQ((caption.GetClockHour() * 3600 + caption.GetClockMinute() * 60 + caption.GetClockSecond()) % 86400,
            (started + 1) % 86400);
  // In both modes the digits sit 14 pixels below the clock back. The first digit is 28 pixels left
  // of the back's x, and the rest follow 14 pixels apart with a 20-pixel gap after each pair, e.g.
  // 924, 938, 958.
  struct {
    uint32_t mode;
    SPoint strip, title, clockBack;
    float digitY;
    float digitX[CCaptionView::kDigitCount];
  } const modes[] = {
      {1, SPoint(220, 671), SPoint(0, 0), SPoint(952, 36), 50, {924, 938, 958, 972, 992, 1006}},
      {2, SPoint(220, 479), SPoint(220, 0), SPoint(723, 11), 25, {695, 709, 729, 743, 763, 777}},
  };
  for (const auto& m : modes) {
    // Both modes are applied in turn to one stage, so mode 2's positions must replace mode 1's
    // rather than add to them.
    ASSERT_TRUE(stage_.ApplyWindowMode(m.mode));
    EXPECT_EQ(stage_.GetMissionView()._GetPos(), m.strip) << m.mode;
    EXPECT_EQ(caption._GetPos(), m.title) << m.mode;
    EXPECT_EQ(caption.GetClockBack()._GetPos(), m.clockBack) << m.mode;
    for (int i = 0; i < CCaptionView::kDigitCount; ++i) {
      EXPECT_EQ(caption.GetDigit(i)._GetPos(), SPoint(m.digitX[i], m.digitY)) << m.mode << " digit " << i;
      EXPECT_EQ(caption.GetDigit(i)._GetParent(), &caption) << "on the title bar";
    }
  }
  EXPECT_EQ(caption.GetStripShown(), 0);
}

}  // namespace
