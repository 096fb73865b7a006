/*
 * Tests CPetControl against a pet data file that the fixture writes into a fresh program folder,
 * with the platform clock held still so engine timers move only in the 10 ms ticks of Run. SetUp
 * places the controller under a container, gives it the scene root, loads the configuration and
 * hooks the controller's control event into a recorder. Each test then gives it pets through
 * IntervenePet or LoadToUserPet and fires mouse events on its elements. After running the clock,
 * it checks the animations, bubbles, buttons, sounds and fired events.
 */
#include "expand/pets/pet_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/events/input_events.h"
#include "expand/expand_events.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/test_engine.h"
#include "tests/expand/pets/pet_file_fixture.h"

namespace {

// Records each control event the controller fires, so a test can count the clicks and read the
// seat and entry of each one.
class PetEvents {
 public:
  NEngine::TResult OnControl(const NEngine::CEventArgs& args) {
    // The cast assumes only CEventPet::ControlEvt is hooked to this handler, and the vector keeps
    // its own CEventPet.
    clicks.push_back(static_cast<const CEventPet&>(args));
    return NEngine::TR_HANDLED;
  }
  std::vector<CEventPet> clicks;
};

// Only the id is set; value-initialisation zeroes every other field of the option.
tagPetOption Pet(uint16_t id) {
  tagPetOption pet{};
  pet.wPetID = id;
  return pet;
}

// The controller on the engine's timers, driven by the test clock.
class PetControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock starts at a fixed time, and srand(7) makes the controller's random picks repeat
    // from run to run. The tests still accept any of the allowed picks.
    qvwin::test::UseManualClock(1'000'000);
    qvwin::crt::srand(7);
    folder_ = qvtest::ProgramFolderWithPets(qvtest::PetFileBytes(), "petcontrol");
    host_.AddChild(&control_);
    control_.UseSceneRoot(&root_);
    // The third argument is true in every call in these tests. If the configuration fails to load,
    // the ASSERT stops the test before any pet is given.
    ASSERT_TRUE(control_.InitConfigure(folder_.c_str(), nullptr, true));
    control_.HookEvent(CEventPet::ControlEvt, NEngine::TCallBack(&PetEvents::OnControl, &events_));
  }
  void TearDown() override { qvwin::test::UseRealClock(); }
  // Moves the clock in engine ticks of 10 ms, at most the time given, until the condition holds.
  void Run(DWORD milliseconds, const std::function<bool()>& until = nullptr) {
    // The condition is checked before each tick, so one that already holds runs no ticks.
    // Otherwise Run(300) moves the clock 30 ticks and feeds each new time to the engine's timers.
    for (DWORD done = 0; done < milliseconds && !(until && until()); done += 10) {
      qvwin::test::AdvanceManualClock(10);
      engine_.TimerRate(timeGetTime());
    }
  }
  void Press(NEngine::CDxElement& element, const BaseString& name) {
    NEngine::SMouseEvent event;
    // The event names the pressed element as its object and is fired on that element itself, as a
    // real press on it would be.
    event.m_pObject = &element;
    element.FireEvent(name, event);
  }
  void ReleaseAnywhere() {
    NEngine::SMouseEvent event;
    // The release is fired on the scene root with no object. CommandAndMoodTransitions shows the
    // controller reacting to releases there.
    root_.FireEvent(NEngine::EVT_LUP, event);
  }
  void GiveOwnPet(uint16_t id) {
    tagPetOption pet = Pet(id);
    // A last argument of 1 makes the pet the player's own. PetsEnterOnceAndOnlyKnownOnes shows
    // that a pet given with 0 leaves GetPetSerial at 0xFFFF.
    ASSERT_TRUE(control_.IntervenePet(&pet, "", 1));
  }
  std::string Said(CNormalPet& view) {
    // A hidden bubble counts as saying nothing, even if it still holds text.
    return view.GetBubble()._GetVisiable() ? view.GetBubble().GetText().GetText().c_str() : "";
  }

  // Members are destroyed in reverse order, so control_ goes before host_ and root_, which it was
  // attached to, and engine_ goes last.
  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  NEngine::CDxContainer host_;
  std::string folder_;
  CPetControl control_;
  PetEvents events_;
};

TEST(PetControlSetUp, AMissingEmptyOrDamagedFileIsRefused) {
  std::vector<unsigned char> longer = qvtest::PetFileBytes();
  const uint32_t oneMore = static_cast<uint32_t>(longer.size() + 1);
  // Only the leading length field is changed, to state one byte more than the file holds.
  std::memcpy(longer.data(), &oneMore, sizeof oneMore);
  const std::string damaged = qvtest::ProgramFolderWithPets(longer, "petdamaged");
  for (const char* folder : {"", "/nonexistent/", damaged.c_str()}) {
    CPetControl control;
    EXPECT_FALSE(control.InitConfigure(folder, nullptr, true)) << folder;
  }
  CPetControl control;
  EXPECT_FALSE(control.LoadConfigure(nullptr, nullptr));
}

TEST_F(PetControlTest, PetsEnterOnceAndOnlyKnownOnes) {
  // Pet 6 is past the six pets of the file. A pet already present, here pet 2, is refused a second
  // time, whichever ownership is asked.
  EXPECT_FALSE(control_.IntervenePet(nullptr, "", 1));
  tagPetOption unknown = Pet(6);
  EXPECT_FALSE(control_.IntervenePet(&unknown, "", 1));
  EXPECT_FALSE(control_.OnLoadFinish());  // no own pet yet
  tagPetOption two = Pet(2);
  EXPECT_TRUE(control_.IntervenePet(&two, "", 0));
  EXPECT_FALSE(control_.IntervenePet(&two, "", 1));
  EXPECT_TRUE(control_.IsContainPet(2));
  EXPECT_FALSE(control_.IsContainPet(3));
  EXPECT_EQ(control_.GetPetSerial(), 0xFFFF);
  GiveOwnPet(3);
  EXPECT_EQ(control_.GetPetSerial(), 3);
  // The own pet stays hidden until OnLoadFinish brings it in.
  EXPECT_FALSE(control_.GetOwnPet()._GetVisiable());
}

TEST_F(PetControlTest, TheOwnPetComesInWithItsGreetingWhichHidesOnTheClock) {
  GiveOwnPet(2);
  ASSERT_TRUE(control_.OnLoadFinish());
  CExtendPet& pet = control_.GetOwnPet();
  EXPECT_TRUE(pet._GetVisiable());
  EXPECT_FALSE(pet.GetStill()._GetVisiable());
  EXPECT_EQ(pet.GetCurrent(), CPetControl::kComeInAnimation);
  EXPECT_EQ(Said(pet), "hello 2");
  EXPECT_EQ(pet.GetBubble().GetStyle(), CAirControl::STYLE_ABOVE);
  const DWORD shown = pet.GetBubble().GetShowTime();
  // "hello 2" has 7 characters, and the show time is 7 × 15 + 1500 = 1605 ms. The 31-character
  // case in AirControlTest gives the same rule: 31 × 15 + 1500 = 1965.
  EXPECT_EQ(shown, 7u * 15 + 1500);
  // The fixture gives each animation three frames at 10 a second, so 300 ms ends the come-in
  // animation and the still picture returns.
  Run(300);  // three frames at 10 a second
  EXPECT_EQ(pet.GetCurrent(), -1);
  EXPECT_TRUE(pet.GetStill()._GetVisiable());
  // The clock is now 10 ms short of the show time, counted from OnLoadFinish, so the greeting is
  // still shown. The next 20 ms pass the show time and hide it.
  Run(shown - 300 - 10);
  EXPECT_EQ(Said(pet), "hello 2");
  Run(20);
  EXPECT_EQ(Said(pet), "");
}

// The own pet's commands and moods, one step after another on the test clock.
TEST_F(PetControlTest, CommandAndMoodTransitions) {
  GiveOwnPet(1);
  control_.OnLoadFinish();
  // Two seconds end the come-in animation and its greeting before the steps begin.
  Run(2000);
  CExtendPet& pet = control_.GetOwnPet();
  CBtnControl& buttons = pet.GetControl();
  struct Step {
    const char* what;
    std::function<void()> act;
    DWORD run;  // at most, until the step's current animation (or line) comes
    // -1 means no animation is playing. -2 stands for any of the touch animations, checked as a
    // range below.
    int current;
    bool still, resting, buttons;
    // 1 is the normal command mode and 0 the caged one. BtnControl.TheModeChoosesTheButtonsShown
    // shows the buttons each mode gives.
    int mode;
    const char* said;  // the start of the bubble's text; "" none
  } steps[] = {
      {"idle ticks: the third one rests", [] {}, 3 * 1808, -1, true, true, false, 1, ""},
      {"the rest timer plays animation 18", [] {}, 100000 + 32767, 18, false, true, false, 1, ""},
      {"a release anywhere wakes it", [&] { ReleaseAnywhere(); }, 0, 18, false, false, false, 1, ""},
      {"animation 18 ends", [] {}, 300, -1, true, false, false, 1, ""},
      {"pressing the pet shows the buttons", [&] { Press(pet.GetHitArea(), NEngine::EVT_LDOWN); }, 0, -1, true, false,
       true, 1, ""},
      {"the press's own release keeps them", [&] { ReleaseAnywhere(); }, 0, -1, true, false, true, 1, ""},
      {"a release elsewhere hides them", [&] { ReleaseAnywhere(); }, 0, -1, true, false, false, 1, ""},
      {"pressing the pet again", [&] {
         Press(pet.GetHitArea(), NEngine::EVT_LDOWN);
         ReleaseAnywhere();
       }, 0, -1, true, false, true, 1, ""},
      {"the cage button starts the chain", [&] { Press(buttons.GetButton(CBtnControl::BTN_CAGE), NEngine::EVT_LUP); },
       0, CExtendPet::CAGE_BEGIN, true, false, false, 0, ""},
      {"coopB ends: coopH", [] {}, 300, CExtendPet::CAGE_HOLD, true, false, false, 0, ""},
      {"coopH ends: coop without the still picture", [] {}, 300, CExtendPet::CAGE_SHUT, false, false, false, 0, ""},
      {"coop ends: caged", [] {}, 300, -1, true, false, false, 0, ""},
      {"the release button frees it",
       [&] { Press(buttons.GetButton(CBtnControl::BTN_RELEASE), NEngine::EVT_LUP); }, 0, -1, true, false, false, 1,
       ""},
      {"teasing plays a touch animation and says a touched line",
       [&] { Press(buttons.GetButton(CBtnControl::BTN_TEASE), NEngine::EVT_LUP); }, 0, -2, false, false, false, 1,
       "p1 k1"},
      {"the touch animation ends", [] {}, 300, -1, true, false, false, 1, "p1 k1"},
      {"mood 1 comes within eight minutes and says a kind 2 line", [] {}, 240000 + 32767, -1, true, true, false, 1,
       "p1 k2"},
  };
  for (const Step& s : steps) {
    s.act();
    // Only the long timers stop early: once the expected line begins the bubble or the expected
    // animation is current. Any shorter step runs its full time, and 300 ms covers one whole
    // three-frame animation.
    const bool waits = s.run > 100000;  // the long timers: stop when they come
    Run(s.run, [&] {
      // rfind with a start of 0 is a prefix test. When the step expects a line, the line decides
      // the stop rather than the animation.
      return waits && (*s.said ? Said(pet).rfind(s.said, 0) == 0 : pet.GetCurrent() == s.current);
    });
    // The fixture's touch table holds animations 3 to 6, and a tease may play any of them.
    if (s.current == -2) {
      EXPECT_GE(pet.GetCurrent(), 3) << s.what;
      EXPECT_LE(pet.GetCurrent(), 6) << s.what;
    } else {
      EXPECT_EQ(pet.GetCurrent(), s.current) << s.what;
    }
    EXPECT_EQ(pet.GetStill()._GetVisiable(), s.still) << s.what;
    EXPECT_EQ(pet.IsResting(), s.resting) << s.what;
    EXPECT_EQ(buttons._GetVisiable(), s.buttons) << s.what;
    EXPECT_EQ(buttons.GetMode(), s.mode) << s.what;
    // Only the first characters of the bubble are compared, because a line holds more text than
    // the step names.
    EXPECT_EQ(Said(pet).substr(0, std::string(s.said).size()), s.said) << s.what;
  }
}

TEST_F(PetControlTest, ChoosingAnotherPetInTheSettingsGivesItToTheOwnPet) {
  GiveOwnPet(0);
  SettingEvent same(0), other(4), unknown(6);
  // Pet 6 is unknown and pet 0 is already the own pet. Neither changes the serial or brings a
  // greeting.
  control_.OnAlterEvent(unknown);
  control_.OnAlterEvent(same);
  EXPECT_EQ(control_.GetPetSerial(), 0);
  EXPECT_EQ(Said(control_.GetOwnPet()), "");
  control_.OnAlterEvent(other);
  EXPECT_EQ(control_.GetPetSerial(), 4);
  EXPECT_EQ(control_.GetOwnPet().GetCurrent(), CPetControl::kComeInAnimation);
  EXPECT_EQ(Said(control_.GetOwnPet()), "hello 4");
}

TEST_F(PetControlTest, AnotherPlayersPetTakesTheBubbleStyleOfItsSeat) {
  // With these table values, seat 1 and seat 4 both map to style 0 in ReckonTrend below.
  control_.ViseTableTag(1, 4);
  // Arguments are view index, pet and seat. Pet 6 is unknown, and view index 7 is refused in the
  // next call.
  EXPECT_FALSE(control_.LoadToUserPet(2, 6, 3));
  EXPECT_FALSE(control_.LoadToUserPet(7, 1, 3));
  ASSERT_TRUE(control_.LoadToUserPet(2, 1, 3));
  CNormalPet& view = control_.GetView(2);
  EXPECT_TRUE(view._GetVisiable());
  EXPECT_EQ(view.GetPetNumber(), 1);
  EXPECT_EQ(view.GetSeat(), 3);
  // The fixture stores each seat style as row × 100 + column, so 302 is row 3, column 2 of its
  // seat table.
  EXPECT_EQ(view.GetBubble().GetStyle(), 302);  // row 3, column 2
  EXPECT_EQ(view.GetCurrent(), CPetControl::kComeInAnimation);
  struct Case {
    uint16_t seat, style;
  } cases[] = {{1, 0}, {0, 300}, {2, 301}, {3, 302}, {4, 0}};
  for (const Case& c : cases) EXPECT_EQ(control_.ReckonTrend(c.seat), c.style) << c.seat;
}

TEST_F(PetControlTest, ClickingAnotherPlayersPetFiresItsSeatAndALine) {
  control_.ViseTableTag(0, 3);
  control_.LoadToUserPet(5, 2, 2);
  Press(control_.GetView(5).GetHitArea(), NEngine::EVT_LCLICK);
  ASSERT_EQ(events_.clicks.size(), 1u);
  EXPECT_EQ(events_.clicks[0].m_wSeat, 2);
  // The entry falls in 5 to 7, the fixture's kind 5 lines, picked at random.
  EXPECT_GE(events_.clicks[0].m_wEntry, 5);
  EXPECT_LE(events_.clicks[0].m_wEntry, 7);
  Press(control_.GetOwnPet().GetHitArea(), NEngine::EVT_LCLICK);
  // A click on the player's own pet fires no control event, so the count stays at one.
  EXPECT_EQ(events_.clicks.size(), 1u);
}

TEST_F(PetControlTest, SequencesPlayEveryStepAndEndOnTheStillPicture) {
  control_.LoadToUserPet(0, 3, 1);
  Run(300);
  // Sequence numbers run from 1 to the file's 16 sequences, and view 7 is refused.
  EXPECT_FALSE(control_.PlayCartoon(0, 0));
  EXPECT_FALSE(control_.PlayCartoon(0, 17));
  EXPECT_FALSE(control_.PlayCartoon(7, 5));
  ASSERT_TRUE(control_.PlayCartoon(0, 5));
  CNormalPet& view = control_.GetView(0);
  const int first = view.GetCurrent();
  // Sequence 5 plays animations 5 and 6, and either may come first.
  EXPECT_TRUE(first == 5 || first == 6) << first;
  EXPECT_FALSE(view.GetStill()._GetVisiable());
  Run(300);
  // 11 - first is the other animation of the pair, so the second step plays whichever did not come
  // first.
  EXPECT_EQ(view.GetCurrent(), 11 - first);
  Run(300);
  EXPECT_EQ(view.GetCurrent(), -1);
  EXPECT_TRUE(view.GetStill()._GetVisiable());
}

TEST_F(PetControlTest, SoundsFollowThePetAndTheSwitch) {
  control_.LoadToUserPet(1, 4, 0);
  EXPECT_EQ(control_.GetSound().GetLastSound(), -1);  // sound is off at first
  control_.SoundDominate(1);
  control_.PlayCartoon(1, 9, true, false);
  // The sound id is 4 × 22 + 9, for pet 4 and animation 9. The call passes true for the third
  // argument, and false would be needed to skip the sound.
  EXPECT_EQ(control_.GetSound().GetLastSound(), 4 * 22 + 9);
  control_.SoundDominate(0);
  control_.PlayCartoon(1, 10, true, false);
  // With the switch off, no sound is played and the last id stays that of animation 9.
  EXPECT_EQ(control_.GetSound().GetLastSound(), 4 * 22 + 9);
}

TEST_F(PetControlTest, TalkingTakesTheOwnPetsEntries) {
  EXPECT_FALSE(control_.TalkCartoon(0, 3));  // no own pet
  GiveOwnPet(5);
  EXPECT_FALSE(control_.TalkCartoon(0, 47));
  EXPECT_TRUE(control_.TalkCartoon(9, 3));
  control_.LoadToUserPet(0, 1, 0);
  EXPECT_TRUE(control_.TalkCartoon(0, 21));
  // View 0 shows pet 1, yet its bubble shows entry 21 of the own pet 5's table.
  EXPECT_EQ(Said(control_.GetView(0)), "p5 k2 e21");
}

}  // namespace
