// Tooltip panels on an engine with its main window and the manual test clock: the show delay
// (restarted by a second call, cancelled by a hide), the refusals that leave a shown tooltip
// alone, placement kept inside the client area, body and panel sizes of both panels, copies,
// and, on the scene of registered pictures, the frame's cuts, its layout and one screenshot.
#include "engine/widgets/tip_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/elements/root_container.h"
#include "platform/test/clock.h"
#include "platform/test/input.h"
#include "platform/windows.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CRect;
using NEngine::CTipControl;
using NEngine::CTipControlEx;

template <class Tip>
struct Delay;
template <>
struct Delay<CTipControl> {
  static constexpr DWORD ms = 800;
};
template <>
struct Delay<CTipControlEx> {
  static constexpr DWORD ms = 50;
};

// The engine's window is 1024 x 768; the clock is the manual one, advanced in 10 ms ticks as
// the engine's loop ticks.
class TipEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    qvwin::test::UseManualClock(7'000'000);
    ASSERT_TRUE(engine_.InitEngine(&root_));
    window_ = engine_.GetWindowsHdwd();
    ASSERT_NE(window_, nullptr);
    RECT client{};
    engine_.GetRenderRect(&client);
    ASSERT_EQ(client.right, 1024);
    ASSERT_EQ(client.bottom, 768);
    PointerAt(100, 100);
  }
  void TearDown() override {
    if (buttonHeld_) ReleaseButton();
    qvwin::test::UseRealClock();
  }

  // Ticks of 10 ms for `ms` milliseconds.
  void Run(DWORD ms) {
    for (DWORD done = 0; done < ms; done += 10) {
      qvwin::test::AdvanceManualClock(10);
      engine_.TimerRate(timeGetTime());
    }
  }
  // Puts the pointer at client coordinates of the main window.
  void PointerAt(int x, int y) {
    POINT screen{x, y};
    ClientToScreen(window_, &screen);
    SetCursorPos(screen.x, screen.y);
  }
  void HoldButton() {
    ASSERT_TRUE(qvwin::test::InjectMouse(window_, WM_LBUTTONDOWN, 600, 400));
    ASSERT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    buttonHeld_ = true;
  }
  void ReleaseButton() {
    qvwin::test::InjectMouse(window_, WM_LBUTTONUP, 600, 400);
    buttonHeld_ = false;
    // The injected input waits in the queue; nobody here reads it.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  qvtest::TestEngine engine_;
  NEngine::CDxRootContainer root_;
  HWND window_ = nullptr;
  bool buttonHeld_ = false;
};

// ---------------------------------------------------------------------------------------------
// What both panels share, each with its own delay.

template <class Tip>
class TipBehaviourTest : public TipEngineTest {
 protected:
  void SetUp() override {
    TipEngineTest::SetUp();
    if (HasFatalFailure()) return;
    tip_.InitTipControl("no/such/picture");
  }
  static constexpr DWORD kDelay = Delay<Tip>::ms;
  Tip tip_;
};

using TipTypes = ::testing::Types<CTipControl, CTipControlEx>;
TYPED_TEST_SUITE(TipBehaviourTest, TipTypes);

TYPED_TEST(TipBehaviourTest, InitLeavesThePanelHiddenIdleAndDeafToTheMouse) {
  EXPECT_FALSE(this->tip_.GetVisiable());
  EXPECT_FALSE(this->tip_.IsTipActive());
  EXPECT_FALSE(this->tip_._GetEnableMouse());
  EXPECT_FALSE(this->tip_._GetEnableDrag());
  EXPECT_EQ(this->engine_.TimerListenerCount(), 0);
}

TYPED_TEST(TipBehaviourTest, IsActiveAtOnceButShownOnlyWhenTheDelayEndsBesideThePointer) {
  this->PointerAt(200, 150);
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "Hello", 0));
  EXPECT_TRUE(this->tip_.IsTipActive());
  EXPECT_FALSE(this->tip_.GetVisiable());
  this->Run(this->kDelay - 10);
  EXPECT_FALSE(this->tip_.GetVisiable());
  this->Run(10);
  EXPECT_TRUE(this->tip_.GetVisiable());
  EXPECT_TRUE(this->tip_.IsTipActive());
  EXPECT_EQ(this->tip_._GetPos(), SPoint(210, 150));
  // One firing only: the panel's timers are gone.
  EXPECT_EQ(this->engine_.TimerListenerCount(), 0);
}

TYPED_TEST(TipBehaviourTest, ASecondCallWithinTheDelayRestartsItAndOnlyTheLastTextShows) {
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "first", 0));
  this->Run(this->kDelay - 20);
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "second", 0));
  this->Run(20);
  EXPECT_FALSE(this->tip_.GetVisiable()) << "the first call's delay still ran";
  this->Run(this->kDelay - 30);
  EXPECT_FALSE(this->tip_.GetVisiable());
  this->Run(10);
  EXPECT_TRUE(this->tip_.GetVisiable());
  EXPECT_EQ(this->tip_.GetBody().GetText(), "second");
}

TYPED_TEST(TipBehaviourTest, AnotherCallWhileShownHidesThePanelUntilItsOwnDelayEnds) {
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "first", 0));
  this->Run(this->kDelay);
  ASSERT_TRUE(this->tip_.GetVisiable());
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "second", 0));
  EXPECT_FALSE(this->tip_.GetVisiable());
  this->Run(this->kDelay);
  EXPECT_TRUE(this->tip_.GetVisiable());
}

TYPED_TEST(TipBehaviourTest, HidingDuringTheDelayKeepsThePanelFromAppearing) {
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "Hello", 0));
  this->Run(this->kDelay / 2);
  this->tip_.ShowTipControl(2);
  EXPECT_FALSE(this->tip_.IsTipActive());
  EXPECT_EQ(this->engine_.TimerListenerCount(), 0);
  this->Run(2 * this->kDelay);
  EXPECT_FALSE(this->tip_.GetVisiable());
}

TYPED_TEST(TipBehaviourTest, HidingAlsoKillsTimer27) {
  this->tip_.SetGameTimer(27, 100, 1);  // were it left running, its firing would show the panel
  this->tip_.ShowTipControl(2);
  EXPECT_EQ(this->engine_.TimerListenerCount(), 0);
  this->Run(200);
  EXPECT_FALSE(this->tip_.GetVisiable());
}

TYPED_TEST(TipBehaviourTest, ModesOtherThanOneAndTwoDoNothing) {
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "Hello", 0));
  for (unsigned char mode : {0, 3, 7, 255}) this->tip_.ShowTipControl(mode);
  EXPECT_TRUE(this->tip_.IsTipActive());
  EXPECT_FALSE(this->tip_.GetVisiable());
  this->Run(this->kDelay);
  EXPECT_TRUE(this->tip_.GetVisiable());
}

TYPED_TEST(TipBehaviourTest, DestroyingAWaitingPanelLeavesTheEngineNoTimer) {
  {
    TypeParam tip;
    tip.InitTipControl("no/such/picture");
    ASSERT_TRUE(tip.ShowTipControl(nullptr, "Hello", 0));
    EXPECT_EQ(this->engine_.TimerListenerCount(), 1);
  }
  EXPECT_EQ(this->engine_.TimerListenerCount(), 0);
  this->Run(this->kDelay);  // would reach the destroyed panel
}

struct Refusal {
  const char* name;
  const char* title;
  const char* text;
  unsigned char width;
  bool holdButton;
};

// A shown tooltip is left as it was: shown, active, with its text, size and place.
TYPED_TEST(TipBehaviourTest, RefusedCallsReturnFalseAndLeaveAShownTooltipAsItWas) {
  const Refusal cases[] = {
      {"null text", nullptr, nullptr, 8, false},
      {"empty text", "Title", "", 8, false},
      {"left button held", nullptr, "text", 0, true},
      {"left button held with a title", "Title", "text", 8, true},
  };
  this->PointerAt(300, 200);
  ASSERT_TRUE(this->tip_.ShowTipControl("Shown", "shown text", 10));
  this->Run(this->kDelay);
  ASSERT_TRUE(this->tip_.GetVisiable());
  const BaseString body = this->tip_.GetBody().GetText();
  const SSize size = this->tip_._GetSize();
  const SSize bodySize = this->tip_.GetBody()._GetSize();
  const SPoint pos = this->tip_._GetPos();
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.holdButton) this->HoldButton();
    EXPECT_FALSE(this->tip_.ShowTipControl(c.title, c.text, c.width));
    if (c.holdButton) this->ReleaseButton();
    EXPECT_TRUE(this->tip_.GetVisiable());
    EXPECT_TRUE(this->tip_.IsTipActive());
    EXPECT_EQ(this->tip_.GetBody().GetText(), body);
    EXPECT_EQ(this->tip_._GetSize(), size);
    EXPECT_EQ(this->tip_.GetBody()._GetSize(), bodySize);
    EXPECT_EQ(this->tip_._GetPos(), pos);
    EXPECT_EQ(this->engine_.TimerListenerCount(), 0) << "a delay was started";
  }
}

// A title with a width of 0 restarts the delay like any other call, but the panel then shows the
// text and size it was last given: nothing divides by the width.
TYPED_TEST(TipBehaviourTest, ATitleWithAWidthOf0RestartsTheDelayButPreparesNothingMore) {
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "shown text", 10));
  this->Run(this->kDelay);
  ASSERT_TRUE(this->tip_.GetVisiable());
  const BaseString body = this->tip_.GetBody().GetText();
  const SSize size = this->tip_._GetSize();
  const SSize bodySize = this->tip_.GetBody()._GetSize();
  for (const char* title : {"Title", ""}) {
    SCOPED_TRACE(title);
    EXPECT_TRUE(this->tip_.ShowTipControl(title, "other text", 0));
    EXPECT_FALSE(this->tip_.GetVisiable());
    EXPECT_TRUE(this->tip_.IsTipActive());
    EXPECT_EQ(this->tip_.GetBody().GetText(), body);
    EXPECT_EQ(this->tip_.GetBody()._GetSize(), bodySize);
    EXPECT_EQ(this->tip_._GetSize(), size);
    this->Run(this->kDelay);
    EXPECT_TRUE(this->tip_.GetVisiable());
    EXPECT_EQ(this->tip_.GetBody().GetText(), body);
  }
}

struct Placement {
  int pointerX, pointerY;
  float x, y;
};

// A 100 x 40 panel in the 1024 x 768 client area: beside the pointer while it fits 10 pixels
// inside the right edge and below the bottom, else to the left of / above it.
TYPED_TEST(TipBehaviourTest, ThePanelOpensBesideThePointerAndStaysInsideTheWindow) {
  const Placement cases[] = {
      {100, 100, 110, 100},  // room on both sides
      {913, 100, 923, 100},  // the last x that still fits: 1024 - 100 > 913 + 10
      {914, 100, 914, 100},  // from here the panel keeps 10 pixels inside the right edge
      {1000, 100, 914, 100},
      {100, 717, 110, 717},  // the last y that still fits: 717 + 10 < 768 - 40
      {100, 718, 110, 668},  // above the pointer
      {100, 760, 110, 710},
      {1020, 765, 914, 715},  // the bottom-right corner
      {0, 0, 10, 0},
  };
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "Hello", 0));
  for (const Placement& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pointer " << c.pointerX << "," << c.pointerY);
    this->tip_.DeepTipControl(100, 40);
    this->PointerAt(c.pointerX, c.pointerY);
    this->tip_.ShowTipControl(1);
    EXPECT_TRUE(this->tip_.GetVisiable());
    EXPECT_EQ(this->tip_._GetPos(), SPoint(c.x, c.y));
  }
}

TYPED_TEST(TipBehaviourTest, APlainTextSitsOnOneLineInAPanelSizedToIt) {
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "Hello tooltip", 0));
  auto& body = this->tip_.GetBody();
  EXPECT_EQ(body.GetText(), "Hello tooltip");
  const float width = body.GetWidth();
  ASSERT_GT(width, 0);
  EXPECT_EQ(body._GetPos(), SPoint(5, 5));
  EXPECT_TRUE(body._GetVisiable());
  EXPECT_EQ(body._GetSize(), SSize(width + 6, 14));
  EXPECT_EQ(this->tip_._GetSize(), SSize(width + 14, 22));
}

TYPED_TEST(TipBehaviourTest, CopiesOwnTheirPartsAndNeverInheritAPendingShow) {
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "Hello", 0));
  auto copy = std::make_unique<TypeParam>(this->tip_);
  ASSERT_EQ(copy->GetChildCount(), this->tip_.GetChildCount());
  for (int i = 0; i < TypeParam::FRAME_PARTS; ++i) {
    EXPECT_EQ(copy->GetChildAt(static_cast<DWORD>(i)), &copy->GetFrameImage(i));
    EXPECT_EQ(copy->GetFrameImage(i)._GetParent(), copy.get());
    EXPECT_EQ(this->tip_.GetFrameImage(i)._GetParent(), &this->tip_);
  }
  EXPECT_EQ(copy->GetBody()._GetParent(), copy.get());
  EXPECT_EQ(copy->GetBody().GetText(), "Hello");
  EXPECT_FALSE(copy->IsTipActive());
  this->Run(this->kDelay);
  EXPECT_TRUE(this->tip_.GetVisiable());
  EXPECT_FALSE(copy->GetVisiable());

  // A copy of a shown panel is shown; assigning a waiting one hides it again.
  TypeParam shown(this->tip_);
  EXPECT_TRUE(shown.GetVisiable());
  EXPECT_TRUE(shown.IsTipActive());
  ASSERT_TRUE(this->tip_.ShowTipControl(nullptr, "again", 0));
  shown = this->tip_;
  EXPECT_FALSE(shown.IsTipActive());
  EXPECT_EQ(shown.GetChildCount(), this->tip_.GetChildCount());
  EXPECT_EQ(shown.GetBody()._GetParent(), &shown);
  EXPECT_EQ(shown.GetBody().GetText(), "again");

  // The source going first leaves the copy whole.
  const DWORD children = this->tip_.GetChildCount();
  copy.reset();
  EXPECT_EQ(this->tip_.GetChildCount(), children);
}

// ---------------------------------------------------------------------------------------------
// The plain panel: a title joins the body.

using TipControlTest = TipBehaviourTest<CTipControl>;

struct BodyCase {
  const char* name;
  const char* title;
  const char* text;
  unsigned char width;
  const char* body;
  int count;  // UTF-16 units of the body
  float height;
};

TEST_F(TipControlTest, ATitleShowsTitleEmptyLineAndTextInOneBodyOf12PixelsPerCharacter) {
  const BodyCase cases[] = {
      // 4 + 2 + 11 = 17 units over 8 characters: 12 x (2.125 + 2.5)
      {"latin", "Name", "abcdefghijk", 8, "Name\n\nabcdefghijk", 17, 55.5f},
      // characters, not bytes: 2 + 2 + 2 over 4: 12 x (1.5 + 2.5)
      {"chinese", "提示", "文字", 4, "提示\n\n文字", 6, 48},
      {"empty title", "", "abcd", 2, "\n\nabcd", 6, 66},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tip_.ShowTipControl(c.title, c.text, c.width));
    EXPECT_EQ(tip_.GetBody().GetText(), c.body);
    EXPECT_EQ(tip_.GetBody().GetNP(), c.count);
    EXPECT_EQ(tip_.GetBody()._GetSize(), SSize(12.0f * c.width, c.height));
    EXPECT_EQ(tip_._GetSize(), SSize(12.0f * c.width + 10, c.height + 12));
    EXPECT_EQ(tip_.GetTitle().GetText(), "") << "the title element is not used";
  }
}

TEST_F(TipControlTest, InitColoursTheTextsAndWrapsTheBody) {
  EXPECT_EQ(tip_.GetTitle().GetColor(), 0xFF505050u);
  EXPECT_EQ(tip_.GetBody().GetColor(), 0xFF434343u);
  EXPECT_NE(tip_.GetBody().GetFormat() & DT_WORDBREAK, 0u);
  EXPECT_NE(tip_.GetBody().GetFont(), nullptr);
  EXPECT_NE(tip_.GetTitle().GetFont(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The titled twin.

using TipControlExTest = TipBehaviourTest<CTipControlEx>;

TEST_F(TipControlExTest, InitColoursTheTextsAndWrapsTheBody) {
  EXPECT_EQ(tip_.GetTitle().GetColor(), 0xFFFFF000u);
  EXPECT_EQ(tip_.GetExtra().GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(tip_.GetBody().GetColor(), 0xFFFFFFFFu);
  EXPECT_NE(tip_.GetBody().GetFormat() & DT_WORDBREAK, 0u);
  EXPECT_NE(tip_.GetExtra().GetFont(), nullptr);
}

TEST_F(TipControlExTest, TheTitleHasItsOwnElementAboveTheBody) {
  const BodyCase cases[] = {
      // "\n\n" + 11 = 13 units over 8: 12 x (1.625 + 3)
      {"latin", "Name", "abcdefghijk", 8, "\n\nabcdefghijk", 13, 55.5f},
      {"chinese", "提示", "文字", 4, "\n\n文字", 4, 48},
      // no title line: one line of 12 pixels, whatever the width
      {"empty title", "", "abcdefghijk", 8, "abcdefghijk", 11, 12},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tip_.ShowTipControl(c.title, c.text, c.width));
    EXPECT_EQ(tip_.GetTitle().GetText(), c.title);
    EXPECT_TRUE(tip_.GetTitle()._GetVisiable());
    EXPECT_EQ(tip_.GetTitle()._GetPos(), SPoint(5, 5));
    EXPECT_EQ(tip_.GetBody().GetText(), c.body);
    EXPECT_EQ(tip_.GetBody().GetNP(), c.count);
    EXPECT_EQ(tip_.GetBody()._GetSize(), SSize(12.0f * c.width, c.height));
    EXPECT_EQ(tip_._GetSize(), SSize(12.0f * c.width + 10, c.height + 12));
  }
}

TEST_F(TipControlExTest, ANullTitleHidesTheTitleElement) {
  ASSERT_TRUE(tip_.ShowTipControl("Name", "abc", 8));
  ASSERT_TRUE(tip_.ShowTipControl(nullptr, "abc", 8));
  EXPECT_FALSE(tip_.GetTitle()._GetVisiable());
  EXPECT_EQ(tip_.GetBody()._GetSize().height, 14);
}

struct ExCase {
  const char* name;
  const char* title;
  const char* extra;
  unsigned char style;
  bool titleShown;
  bool extraShown;
  DWORD extraColour;
  const char* body;
  float height;
};

// Text "abcdefghijk" in 8 characters; the extra line starts white, as InitTipControl leaves it,
// and the cases run in order, so style 5 keeps the red of the case before it.
TEST_F(TipControlExTest, ShowTipControlEXAddsAColouredExtraLineUnderATitle) {
  const ExCase cases[] = {
      // 12 x (13 / 8 + 3) + 24 for the extra line
      {"green", "Name", "extra", 0, true, true, 0xFF00FF00, "\n\nabcdefghijk", 79.5f},
      {"red", "Name", "extra", 1, true, true, 0xFFFF0000, "\n\nabcdefghijk", 79.5f},
      {"other styles keep the colour", "Name", "extra", 5, true, true, 0xFFFF0000, "\n\nabcdefghijk", 79.5f},
      {"no extra", "Name", nullptr, 0, true, false, 0xFFFF0000, "\n\nabcdefghijk", 55.5f},
      {"empty extra", "Name", "", 0, true, false, 0xFFFF0000, "\n\nabcdefghijk", 55.5f},
      {"empty title", "", "extra", 0, true, true, 0xFF00FF00, "abcdefghijk", 12},
      {"null title", nullptr, "extra", 1, false, true, 0xFFFF0000, "abcdefghijk", 12},
  };
  for (const ExCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tip_.ShowTipControlEX(c.title, "abcdefghijk", 8, c.extra, c.style));
    auto& extra = tip_.GetExtra();
    EXPECT_EQ(extra._GetVisiable(), c.extraShown);
    EXPECT_EQ(extra._GetPos(), SPoint(5, 5));
    EXPECT_EQ(extra.GetColor(), c.extraColour);
    if (c.extraShown) {
      EXPECT_EQ(extra.GetText(), (std::string("\n\n") + c.extra).c_str());
      EXPECT_EQ(extra._GetWidth(), 120);
    }
    EXPECT_EQ(tip_.GetTitle()._GetVisiable(), c.titleShown);
    // An empty title leaves the title element with the last title it was given.
    if (c.title != nullptr) {
      EXPECT_EQ(tip_.GetTitle().GetText(), *c.title ? c.title : "Name");
    }
    EXPECT_EQ(tip_.GetBody().GetText(), c.body);
    EXPECT_EQ(tip_.GetBody()._GetSize(), SSize(96, c.height));
    EXPECT_EQ(tip_._GetSize(), SSize(106, c.height + 12));
    EXPECT_TRUE(tip_.IsTipActive());
    EXPECT_FALSE(tip_.GetVisiable());
  }
  Run(kDelay);
  EXPECT_TRUE(tip_.GetVisiable());
}

TEST_F(TipControlExTest, ShowTipControlEXRefusesATitleWithAWidthOf0) {
  ASSERT_TRUE(tip_.ShowTipControlEX("Shown", "shown text", 10, "extra", 0));
  EXPECT_FALSE(tip_.ShowTipControlEX("Name", "abc", 0, "extra", 1));
  EXPECT_FALSE(tip_.ShowTipControlEX("Name", "abc", 0, nullptr, 0));
  EXPECT_TRUE(tip_.IsTipActive());
  EXPECT_EQ(tip_.GetTitle().GetText(), "Shown");
  EXPECT_EQ(tip_.GetExtra().GetColor(), 0xFF00FF00u);
  EXPECT_EQ(tip_.GetBody().GetText(), "\n\nshown text");
  // Without a title line nothing divides by the width.
  EXPECT_TRUE(tip_.ShowTipControlEX(nullptr, "abc", 0, "extra", 1));
  EXPECT_EQ(tip_._GetSize(), SSize(10, 24));
}

TEST_F(TipControlExTest, ShowTipControlEXRefusesAnEmptyTextAndAHeldButton) {
  EXPECT_FALSE(tip_.ShowTipControlEX("Name", "", 8, "extra", 0));
  EXPECT_FALSE(tip_.ShowTipControlEX("Name", nullptr, 8, "extra", 0));
  HoldButton();
  EXPECT_FALSE(tip_.ShowTipControlEX("Name", "abc", 8, "extra", 0));
  ReleaseButton();
  EXPECT_FALSE(tip_.IsTipActive());
  EXPECT_EQ(engine_.TimerListenerCount(), 0);
  EXPECT_TRUE(tip_.ShowTipControlEX("Name", "abc", 8, "extra", 0));
}

// ---------------------------------------------------------------------------------------------
// The frame, on the scene of registered pictures: a 30 x 30 picture of nine 10 x 10 cells, cell
// n in CellColour(n) row by row, so each cut is exactly one cell.

class TipFrameTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddStrip("tip/frame", 3, 3, 10, 10);
  }
};

struct Part {
  int part;
  CRect cut;
  SPoint pos;
  SSize size;  // in a 100 x 40 panel
};

const Part kParts[] = {
    {CTipControl::FRAME_TOP, CRect(10, 0, 20, 10), SPoint(10, 0), SSize(80, 10)},
    {CTipControl::FRAME_BOTTOM, CRect(10, 20, 20, 30), SPoint(10, 30), SSize(80, 10)},
    {CTipControl::FRAME_LEFT, CRect(0, 10, 10, 20), SPoint(0, 10), SSize(10, 20)},
    {CTipControl::FRAME_RIGHT, CRect(20, 10, 30, 20), SPoint(90, 10), SSize(10, 20)},
    {CTipControl::FRAME_CENTER, CRect(10, 10, 20, 20), SPoint(10, 10), SSize(80, 20)},
    {CTipControl::FRAME_TOP_LEFT, CRect(0, 0, 10, 10), SPoint(0, 0), SSize(10, 10)},
    {CTipControl::FRAME_BOTTOM_LEFT, CRect(0, 20, 10, 30), SPoint(0, 30), SSize(10, 10)},
    {CTipControl::FRAME_TOP_RIGHT, CRect(20, 0, 30, 10), SPoint(90, 0), SSize(10, 10)},
    {CTipControl::FRAME_BOTTOM_RIGHT, CRect(20, 20, 30, 30), SPoint(90, 30), SSize(10, 10)},
};

template <class Tip>
void ExpectFrame(Tip& tip) {
  tip.DeepTipControl(100, 40);
  EXPECT_EQ(tip._GetSize(), SSize(100, 40));
  for (const Part& p : kParts) {
    SCOPED_TRACE(p.part);
    EXPECT_EQ(tip.GetFrameImage(p.part).GetCliperRect(), p.cut);
    EXPECT_EQ(tip.GetFrameImage(p.part).GetResourceName(), "tip/frame");
    EXPECT_EQ(tip.GetFrameImage(p.part)._GetPos(), p.pos);
    EXPECT_EQ(tip.GetFrameImage(p.part)._GetSize(), p.size);
    EXPECT_EQ(tip.GetChildAt(static_cast<DWORD>(p.part)), &tip.GetFrameImage(p.part));
  }
}

TEST_F(TipFrameTest, TheFrameIsNineCutsOfTenPixelBordersLaidOutForThePanel) {
  CTipControl tip;
  tip.InitTipControl("tip/frame");
  ExpectFrame(tip);
  ASSERT_EQ(tip.GetChildCount(), 11u);
  EXPECT_EQ(tip.GetChildAt(9), &tip.GetTitle());
  EXPECT_EQ(tip.GetChildAt(10), &tip.GetBody());

  CTipControlEx ex;
  ex.InitTipControl("tip/frame");
  ExpectFrame(ex);
  ASSERT_EQ(ex.GetChildCount(), 12u);
  EXPECT_EQ(ex.GetChildAt(9), &ex.GetTitle());
  EXPECT_EQ(ex.GetChildAt(10), &ex.GetExtra());
  EXPECT_EQ(ex.GetChildAt(11), &ex.GetBody());
}

TEST_F(TipFrameTest, APictureSmallerThanTheBordersCutsNothingInvertedOrOutside) {
  AddStrip("tip/tiny", 1, 1, 6, 6);
  CTipControl tip;
  tip.InitTipControl("tip/tiny");
  for (int part = 0; part < CTipControl::FRAME_PARTS; ++part) {
    const CRect cut = tip.GetFrameImage(part).GetCliperRect();
    SCOPED_TRACE(part);
    EXPECT_LE(cut.left, cut.right);
    EXPECT_LE(cut.top, cut.bottom);
    EXPECT_GE(cut.left, 0);
    EXPECT_GE(cut.top, 0);
    EXPECT_LE(cut.right, 6);
    EXPECT_LE(cut.bottom, 6);
  }
}

TEST_F(TipFrameTest, AShownPanelDrawsItsFrameAndItsText) {
  CTipControl tip;
  tip.InitTipControl("tip/frame");
  root_.AddChild(&tip);
  ASSERT_TRUE(tip.ShowTipControl(nullptr, "Tip", 0));
  tip.OnGameTimer(CTipControl::kShowTimer, 0, 0, 0);  // the delay's end, without an engine
  ASSERT_TRUE(tip.GetVisiable());
  tip._SetPos(SPoint(20, 20));
  tip.DeepTipControl(100, 40);
  Draw();
  // Each part shows its own cell: corners, edges and centre.
  EXPECT_EQ(Pixel(22, 22), qvtest::CellColour(0));
  EXPECT_EQ(Pixel(70, 22), qvtest::CellColour(1));
  EXPECT_EQ(Pixel(117, 22), qvtest::CellColour(2));
  EXPECT_EQ(Pixel(22, 40), qvtest::CellColour(3));
  EXPECT_EQ(Pixel(117, 40), qvtest::CellColour(5));
  EXPECT_EQ(Pixel(22, 57), qvtest::CellColour(6));
  EXPECT_EQ(Pixel(70, 57), qvtest::CellColour(7));
  EXPECT_EQ(Pixel(117, 57), qvtest::CellColour(8));
  EXPECT_EQ(Pixel(100, 45), qvtest::CellColour(4)) << "centre, right of the text";
  // The dark body text over the centre, starting at (25, 25).
  int dark = 0;
  for (int y = 25; y < 39; ++y)
    for (int x = 25; x < 60; ++x) {
      const uint32_t p = Pixel(x, y);
      if (((p >> 16) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) ++dark;
    }
  EXPECT_GT(dark, 10);
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu) << "nothing outside the panel";
  root_.RemoveChild(&tip);
}

}  // namespace
