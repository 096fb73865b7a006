/*
 * Tests CDxEngine's loop timing, input routing and listener lists. IsFrameDue decides from the
 * current time, the last frame time and an interval whether a frame is drawn, allowing for the
 * millisecond clock wrapping. The loop ends on shutdown or on a quit message, and when idle it
 * sleeps between due game timers. OnMouseEvent and OnKeyBoardEvent turn window messages into
 * SMouseEvent and SKeyboardEvent records for the matching listener operation. Listeners can be
 * added and removed, even while the engine walks them.
 */
#include "engine/render/dx_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/root_container.h"
#include "engine/events/game_timer.h"
#include "engine/events/input_events.h"
#include "platform/test/clock.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"

namespace {

using NEngine::IsFrameDue;
using NEngine::SKeyboardEvent;
using NEngine::SMouseEvent;

struct FrameCase {
  DWORD now, lastFrame;
  bool due;
};

TEST(CDxEngineLoop, FrameIsDueOnlyAfterMoreThanTheIntervalOrWhenTheClockWrapped) {
  // A frame is due when now - lastFrame exceeds the interval, or when now is below lastFrame. On
  // unsigned arithmetic, 3 after 0xFFFFFFFF is only 4 ms, yet it is due because the clock wrapped.
  // 0x10 after 0xFFFFFFF0 is 32 ms, so it is due either way.
  const FrameCase cases[] = {
      {16, 0, false},                 // exactly the interval: nothing
      {17, 0, true},                  //
      {20, 10, false},                //
      {3, 0xFFFFFFFFu, true},         // the clock wrapped
      {0x10, 0xFFFFFFF0u, true},      // more than the interval across the wrap
      {1000, 1000, false},            //
  };
  for (const FrameCase& c : cases) EXPECT_EQ(IsFrameDue(c.now, c.lastFrame, 16), c.due) << c.now << " " << c.lastFrame;
}

TEST(CDxEngineLoop, TenMillisecondTicksDrawAFrameEveryOtherTick) {
  DWORD lastFrame = 0;
  std::vector<DWORD> frames;
  // Starting from lastFrame 0, tick 10 is only 10 ms on, and tick 20 (20 > 16) draws. Each draw
  // resets lastFrame, so only every second tick, 20 ms later, is far enough on.
  for (DWORD now = 10; now <= 100; now += 10) {
    if (IsFrameDue(now, lastFrame, 16)) {
      frames.push_back(now);
      lastFrame = now;
    }
  }
  EXPECT_EQ(frames, (std::vector<DWORD>{20, 40, 60, 80, 100}));
}

TEST(CDxEngineLoop, ShutdownBeforeStartupEndsTheLoopAtOnce) {
  qvtest::TestEngine engine;
  // The shutdown flag is already set, so the loop that StartupEnginePtr runs returns at once with
  // true.
  EXPECT_TRUE(engine.ShutdownEnginePtr());
  EXPECT_TRUE(engine.StartupEnginePtr());
}

TEST(CDxEngineLoop, QuitMessageEndsTheLoop) {
  qvtest::TestEngine engine;
  // The quit is queued on this thread before the loop starts, and the loop finds it on its first
  // pass.
  PostQuitMessage(0);
  EXPECT_TRUE(engine.StartupEnginePtr());
}

// An engine that notes the time of every tick its loop takes.
class TickNotingEngine : public qvtest::TestEngine {
 public:
  // Notes each tick's time and then keeps the engine's own per-tick behaviour.
  bool TimerRate(DWORD now) override {
    ticks.push_back(now);
    return TestEngine::TimerRate(now);
  }
  std::vector<DWORD> ticks;
};

// Game timers that note when they fire, on the loop's clock from `start`; the last ends the loop.
class FireNoter : public NEngine::CGameTimer {
 public:
  FireNoter(NEngine::CDxEngine& engine, DWORD start) : engine_(engine), start_(start) {}
  // Records "id@elapsed". The last firing of timer 2 (remaining 0) shuts the engine down, and that
  // is what makes StartupEnginePtr below return.
  bool OnGameTimer(WORD id, DWORD, DWORD, DWORD remaining) override {
    fired.push_back(std::to_string(id) + "@" + std::to_string(timeGetTime() - start_));
    if (id == 2 && remaining == 0) engine_.ShutdownEnginePtr();
    return true;
  }
  std::vector<std::string> fired;

 private:
  NEngine::CDxEngine& engine_;
  DWORD start_;
};

TEST(CDxEngineLoop, AnIdleLoopSleepsThroughTicksYetTimersFireOnTheSameTicks) {
  // Selects SDL's software renderer so the engine can draw without a graphics card.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  TickNotingEngine engine;
  NEngine::CDxRootContainer root;
  ASSERT_TRUE(engine.InitEngine(&root));
  // Switched on after InitEngine and switched back once the loop has returned, so only the loop
  // runs on this clock.
  qvwin::test::UseLoopPacedClock();
  const DWORD start = timeGetTime();
  FireNoter timers(engine, start);
  timers.SetGameTimer(1, 35, 3);  // due 35, 70, 105
  timers.SetGameTimer(2, 150, 1);
  EXPECT_TRUE(engine.StartupEnginePtr());
  qvwin::test::UseRealClock();
  // On the 10 ms grid a timer fires on the first tick at or after its due time, as when the loop
  // took every tick.
  EXPECT_EQ(timers.fired, (std::vector<std::string>{"1@40", "1@70", "1@110", "2@150"}));
  // The first tick draws the first frame; afterwards the loop wakes only for due timers.
  std::vector<DWORD> ticks;
  for (DWORD tick : engine.ticks) ticks.push_back(tick - start);
  // Tick 10 draws the first frame, 40 and 70 serve timer 1, 110 serves its third firing (due 105),
  // and 150 serves timer 2; the ticks between these are slept through.
  EXPECT_EQ(ticks, (std::vector<DWORD>{10, 40, 70, 110, 150}));
}

TEST(CDxEngine, IsTheEngineSingletonWhileItLives) {
  {
    qvtest::TestEngine engine;
    EXPECT_EQ(NEngine::CSingleton<NEngine::CDxEngine>::SingletonPtr(), &engine);
  }
  // The singleton pointer is cleared when the engine is destroyed.
  EXPECT_EQ(NEngine::CSingleton<NEngine::CDxEngine>::SingletonPtr(), nullptr);
}

// Records which listener operation ran, with the record it got.
class Recorder : public NEngine::CMouseListener, public NEngine::CKeyboardListener {
 public:
// Each generated override logs its own name, copies the event into mouse or key, and answers true.
#define QV_RECORD(name, Event, store) \
  bool name(const Event& event) override { calls.push_back(#name); store = event; return true; }
  QV_RECORD(MouseMoved, SMouseEvent, mouse)
  QV_RECORD(MouseLeaved, SMouseEvent, mouse)
  QV_RECORD(MouseWheeled, SMouseEvent, mouse)
  QV_RECORD(LButtonDown, SMouseEvent, mouse)
  QV_RECORD(LButtonUp, SMouseEvent, mouse)
  QV_RECORD(LButtonDblclk, SMouseEvent, mouse)
  QV_RECORD(RButtonDown, SMouseEvent, mouse)
  QV_RECORD(RButtonUp, SMouseEvent, mouse)
  QV_RECORD(MButtonDown, SMouseEvent, mouse)
  QV_RECORD(MButtonUp, SMouseEvent, mouse)
  QV_RECORD(KeyPressed, SKeyboardEvent, key)
  QV_RECORD(KeyReleased, SKeyboardEvent, key)
  QV_RECORD(KeyChar, SKeyboardEvent, key)
#undef QV_RECORD
  std::vector<std::string> calls;
  SMouseEvent mouse;
  SKeyboardEvent key;
};

struct RouteCase {
  UINT message;
  const char* listener;  // null: nobody
};

TEST(CDxEngineInput, MouseMessagesReachTheirListenerOperation) {
  const RouteCase cases[] = {
      {WM_MOUSEMOVE, "MouseMoved"},       {WM_MOUSELEAVE, "MouseLeaved"},     {WM_LBUTTONDOWN, "LButtonDown"},
      {WM_LBUTTONUP, "LButtonUp"},        {WM_LBUTTONDBLCLK, "LButtonDblclk"}, {WM_RBUTTONDOWN, "RButtonDown"},
      {WM_RBUTTONUP, "RButtonUp"},        {WM_MBUTTONDOWN, "MButtonDown"},    {WM_MBUTTONUP, "MButtonUp"},
      {WM_RBUTTONDBLCLK, nullptr},        {WM_MBUTTONDBLCLK, nullptr},        {0x020B /* extra button */, nullptr},
      {0x020E /* horizontal wheel */, nullptr},
  };
  for (const RouteCase& c : cases) {
    // A fresh engine and recorder for each case, so each message is checked alone; unrouted
    // messages must reach no operation at all.
    qvtest::TestEngine engine;
    Recorder recorder;
    engine.AddMouseListener(&recorder);
    // MAKELPARAM(-5, 40) stores -5 in the low word as 0xFFFB; the engine must read it back as -5,
    // not 65531.
    engine.OnMouseEvent(nullptr, c.message, MK_LBUTTON, MAKELPARAM(-5, 40));
    if (c.listener == nullptr) {
      EXPECT_TRUE(recorder.calls.empty()) << std::hex << c.message;
      continue;
    }
    ASSERT_EQ(recorder.calls, std::vector<std::string>{c.listener}) << std::hex << c.message;
    EXPECT_EQ(recorder.mouse.m_uMessage, c.message);
    EXPECT_EQ(recorder.mouse.m_uKeyState, static_cast<UINT>(MK_LBUTTON));
    EXPECT_EQ(recorder.mouse.m_fX, -5.0f);  // the signed halves of lParam
    EXPECT_EQ(recorder.mouse.m_fY, 40.0f);
    EXPECT_STREQ(recorder.mouse.GetTypeName().c_str(), "NEngine::SMouseEvent");
  }
}

TEST(CDxEngineInput, WheelPositionIsConvertedFromScreenToClient) {
  qvtest::TestEngine engine;
  Recorder recorder;
  engine.AddMouseListener(&recorder);
  HWND window = CreateWindowExW(0, u"STATIC", u"wheel", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
  // Falls back to a window class of its own when a STATIC window cannot be made.
  if (window == nullptr) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"QvWheelTest";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, u"QvWheelTest", u"wheel", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr,
                             nullptr);
  }
  ASSERT_NE(window, nullptr);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  // WM_MOUSEWHEEL carries a screen position, so the engine maps it into the client area: the
  // origin plus (30, 20) comes back as (30, 20).
  engine.OnMouseEvent(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
                      MAKELPARAM(origin.x + 30, origin.y + 20));
  ASSERT_EQ(recorder.calls, std::vector<std::string>{"MouseWheeled"});
  // The delta is the signed high word of wParam, stored as 0xFF88 and read as -120.
  EXPECT_EQ(recorder.mouse.m_nWheel, -120);
  EXPECT_EQ(recorder.mouse.m_fX, 30.0f);
  EXPECT_EQ(recorder.mouse.m_fY, 20.0f);
  // Other messages use their position as it comes.
  engine.OnMouseEvent(window, WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
  EXPECT_EQ(recorder.mouse.m_fX, 7.0f);
  DestroyWindow(window);
}

TEST(CDxEngineInput, KeyMessagesReachTheirListenerOperation) {
  const RouteCase cases[] = {
      {WM_KEYDOWN, "KeyPressed"}, {WM_SYSKEYDOWN, "KeyPressed"}, {WM_KEYUP, "KeyReleased"},
      {WM_SYSKEYUP, "KeyReleased"}, {WM_CHAR, "KeyChar"},       {WM_SYSCHAR, "KeyChar"},
      {0x0103 /* dead char */, nullptr},
  };
  for (const RouteCase& c : cases) {
    qvtest::TestEngine engine;
    Recorder recorder;
    engine.AddKeyboardListener(&recorder);
    // In lParam 0x001E0003, the low word 3 is the repeat count, and the whole value is kept as
    // m_dwKeyData.
    engine.OnKeyBoardEvent(nullptr, c.message, 0x41, 0x001E0003);
    if (c.listener == nullptr) {
      EXPECT_TRUE(recorder.calls.empty());
      continue;
    }
    ASSERT_EQ(recorder.calls, std::vector<std::string>{c.listener}) << std::hex << c.message;
    EXPECT_EQ(recorder.key.m_dwKey, 0x41u);
    EXPECT_EQ(recorder.key.m_uRepeat, 3u);
    EXPECT_EQ(recorder.key.m_dwKeyData, 0x001E0003u);
    EXPECT_EQ(recorder.key.m_wKeyCode, 0x41);
  }
}

TEST(CDxEngineInput, ListenerListsRefuseNullAndDuplicates) {
  qvtest::TestEngine engine;
  Recorder recorder;
  // True for null and true for a second add of the same listener, yet neither one grows the list:
  // the count stays 1.
  EXPECT_TRUE(engine.AddMouseListener(nullptr));
  EXPECT_TRUE(engine.AddMouseListener(&recorder));
  EXPECT_TRUE(engine.AddMouseListener(&recorder));
  EXPECT_EQ(engine.MouseListenerCount(), 1);
  EXPECT_TRUE(engine.RemoveMouseListener(&recorder));
  // Removing a listener twice, or removing null, answers false.
  EXPECT_FALSE(engine.RemoveMouseListener(&recorder));
  EXPECT_FALSE(engine.RemoveMouseListener(nullptr));
  EXPECT_FALSE(engine.RemoveTimerListener(nullptr));
  EXPECT_TRUE(engine.AddKeyboardListener(&recorder));
  EXPECT_TRUE(engine.RemoveKeyboardListener(&recorder));
  EXPECT_FALSE(engine.RemoveKeyboardListener(&recorder));
  // An unused button id reads as not pressed.
  EXPECT_FALSE(engine.IsMouseDown(static_cast<NEngine::EMouseButtonID>(3)));
}

// A listener that removes itself or another while the engine walks the list.
class SelfRemoving : public NEngine::CTimerListener {
 public:
  SelfRemoving(NEngine::CDxEngine& engine, std::vector<int>& order, int name)
      : engine_(engine), order_(order), name_(name) {}
  // Runs the removal from inside the engine's own walk of its timer listeners.
  bool OnTimerRate(DWORD) override {
    order_.push_back(name_);
    if (victim != nullptr) engine_.RemoveTimerListener(victim);
    return true;
  }
  NEngine::CTimerListener* victim = nullptr;

 private:
  NEngine::CDxEngine& engine_;
  std::vector<int>& order_;
  int name_;
};

TEST(CDxEngineTimers, ListenersRemovedDuringTheWalkAreNeitherSkippedNorRepeated) {
  qvtest::TestEngine engine;
  std::vector<int> order;
  SelfRemoving a(engine, order, 1), b(engine, order, 2), c(engine, order, 3);
  a.victim = &a;  // removes itself
  b.victim = &c;  // removes one not yet visited
  engine.AddTimerListener(&a);
  engine.AddTimerListener(&b);
  engine.AddTimerListener(&c);
  // First walk: a runs and removes itself, and b runs and removes c before c is reached, giving 1,
  // 2. On the second walk only b is left.
  engine.TimerRate(0);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  order.clear();
  engine.TimerRate(0);
  EXPECT_EQ(order, (std::vector<int>{2}));
}

}  // namespace
