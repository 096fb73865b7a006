// What the match hall relies on of Engine's core, checked on the real classes in the words the
// match hall's code is written against: timer ids, named events, the singleton, the scrambled
// configuration values, number texts, the window modes and the dated log.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/or_encrypt.h"
#include "engine/base/string_utility.h"
#include "engine/elements/root_container.h"
#include "engine/events/event_set.h"
#include "engine/events/game_timer.h"
#include "engine/render/dx_engine.h"
#include "engine/system/game_log.h"
#include "platform/win32/user/display/window_display.h"
#include "tests/engine/support/test_engine.h"

namespace {

using NEngine::CEventArgs;
using NEngine::TResult;

// Each CGameTimer hands out ids from 101 upward, one per GetCurTimer call, and a second timer
// starts again at 101, so ids are unique only within one timer object.
TEST(EngineCoreContract, FreshTimerIdsStartAt101) {
  NEngine::CGameTimer timer;
  EXPECT_EQ(timer.GetCurTimer(), 101);
  EXPECT_EQ(timer.GetCurTimer(), 102);
  NEngine::CGameTimer other;
  EXPECT_EQ(other.GetCurTimer(), 101) << "each timer object counts its own ids";
}

// Records which handler ran. Second also appends the event name it received and returns 7, so the
// test can tell its result apart from TR_HANDLED.
struct Listener {
  TResult First(const CEventArgs&) {
    calls += "first ";
    return NEngine::TR_HANDLED;
  }
  TResult Second(const CEventArgs& args) {
    calls += "second:" + std::string(args.GetEventName().c_str()) + " ";
    return static_cast<TResult>(7);
  }
  std::string calls;
};

// FireEvent gives -1 whenever no callback answers: before any hook, while the set is disabled, and
// after UnHookEventAll.
TEST(EngineCoreContract, OneCallbackPerNameAndMinusOneWhenNothingAnswers) {
  NEngine::CEventSet events;
  Listener listener;
  CEventArgs args;
  EXPECT_EQ(events.FireEvent("EVT_LCLICK", args), -1) << "nothing hooked";
  events.HookEvent("EVT_LCLICK", NEngine::TCallBack(&Listener::First, &listener));
  events.HookEvent("EVT_LCLICK", NEngine::TCallBack(&Listener::Second, &listener));
  EXPECT_EQ(int(events.FireEvent("EVT_LCLICK", args)), 7) << "the callback's result";
  // Only Second ran, so hooking the same name twice keeps just the later callback.
  EXPECT_EQ(listener.calls, "second:EVT_LCLICK ") << "the later hook replaced the earlier; the name is stored";
  // The disabled fire reaches no callback, so calls is still unchanged when it is checked after
  // UnHookEventAll.
  events._SetEnable(false);
  EXPECT_EQ(events.FireEvent("EVT_LCLICK", args), -1) << "firing off";
  events._SetEnable(true);
  events.UnHookEventAll();
  EXPECT_EQ(events.FireEvent("EVT_LCLICK", args), -1);
  EXPECT_EQ(listener.calls, "second:EVT_LCLICK ");
}

// The destructor sets *gone_, so the test can see that releasing through the base class deletes
// the derived object.
class Single : public NEngine::CSingleton<Single> {
 public:
  explicit Single(bool* gone) : gone_(gone) {}
  virtual ~Single() { *gone_ = true; }

 private:
  bool* gone_;
};

TEST(EngineCoreContract, TheSingletonIsReleasedThroughItsVirtualDestructor) {
  bool gone = false;
  // The pointer is not kept. The test expects SingletonPtr to find the new object and
  // SingletonRelease to delete it.
  new Single(&gone);
  ASSERT_NE(Single::SingletonPtr(), nullptr);
  EXPECT_TRUE(Single::SingletonRelease());
  EXPECT_TRUE(gone);
  EXPECT_EQ(Single::SingletonPtr(), nullptr);
}

TEST(EngineCoreContract, ScrambledConfigValuesReadBackAndEmptyStaysEmpty) {
  for (const char* text : {"http://127.0.0.1:8080/match", "比赛", "x"}) {
    char scrambled[512] = {}, plain[260] = {};
    ASSERT_GT(COREncrypt::OREncryptData(text, scrambled, sizeof scrambled), 0) << text;
    COREncrypt::ORDecodeData(scrambled, plain, sizeof plain);
    EXPECT_STREQ(plain, text);
  }
  // plain starts as "left", so the check proves that decoding an empty input writes an empty
  // string instead of leaving the old text.
  char plain[16] = "left";
  COREncrypt::ORDecodeData("", plain, sizeof plain);
  EXPECT_STREQ(plain, "");
}

TEST(EngineCoreContract, NumbersReadFromTheStartOfATextAndWritePlain) {
  // ToInt reads the leading digits and stops at the first non-digit, so "42abc" gives 42; with no
  // leading digit the result is 0.
  EXPECT_EQ(NEngine::NStringUtility::ToInt("42abc"), 42);
  EXPECT_EQ(NEngine::NStringUtility::ToInt("abc"), 0);
  EXPECT_STREQ(NEngine::NStringUtility::ToString(-17, 0, ' ', 0).c_str(), "-17");
  // 4000000000 is above INT_MAX, so this checks that the DWORD value prints unsigned rather than
  // negative.
  EXPECT_STREQ(NEngine::NStringUtility::ToString(static_cast<DWORD>(4000000000u), 0, ' ', 0).c_str(), "4000000000");
}

// Mode 1 is the tall window, every other mode the short one; without a window nothing moves.
TEST(EngineCoreContract, WindowModesGiveTheTallOrTheShortWindow) {
  qvtest::TestEngine engine;
  EXPECT_FALSE(engine.PermuteWndMode(1)) << "no window yet";
  NEngine::CDxRootContainer root;
  ASSERT_TRUE(engine.InitEngine(&root));
  // Modes 2, 0 and 7 all expect the 546-pixel height, so any value but 1 selects the short window;
  // the width is 1024 in every mode.
  for (unsigned char mode : {1, 2, 0, 7}) {
    ASSERT_TRUE(engine.PermuteWndMode(mode)) << int(mode);
    RECT rect = {};
    GetWindowRect(engine.GetWindowsHdwd(), &rect);
    EXPECT_EQ(rect.right - rect.left, 1024) << int(mode);
    EXPECT_EQ(rect.bottom - rect.top, mode == 1 ? 738 : 546) << int(mode);
  }
}

// Only the "-name" ending and a "\log\" part of the path are checked, so whatever comes before the
// dash is not tested.
TEST(EngineCoreContract, TheLogIsDatedInTheProgramFoldersLogFolder) {
  NEngine::CGameLog log;
  ASSERT_TRUE(log.CreateLogLocal("比赛大厅日志.txt"));
  const std::string path = log.GetLogPath().c_str();
  const std::string ending = "-比赛大厅日志.txt";
  ASSERT_GT(path.size(), ending.size());
  EXPECT_EQ(path.substr(path.size() - ending.size()), ending);
  EXPECT_NE(path.find("\\log\\"), std::string::npos) << path;
}

}  // namespace
