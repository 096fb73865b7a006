// The golden-egg draw on the stage: the eggs' strips frame by frame on the test clock, the
// pointer over an egg, the strike (the hammer at the clicked egg, the other eggs locked), the
// crack, the prize with its countdown, and egg events that name no egg of the row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tourney/views/award_fixture.h"
#include "tourney/views/egg_event.h"
#include "tourney/views/message_dlg.h"

namespace {

using NEngine::CEventArgs;
using NEngine::TResult;

// Records the draw's events as "name:egg".
class EggEvents {
 public:
  void Watch(NEngine::CEventSet& source) {
    for (const BaseString* name : {&EVT_EGG_OVER, &EVT_EGG_EXIT, &EVT_EGG_LICK, &EVT_EGG_FILL, &EVT_HAMMER})
      source.HookEvent(*name, NEngine::TCallBack(&EggEvents::OnEvent, this));
  }
  TResult OnEvent(const CEventArgs& args) {
    int32_t egg = -1;
    if (auto* e = dynamic_cast<const EggEvent*>(&args)) egg = e->m_nEgg;
    if (auto* h = dynamic_cast<const HammerEvent*>(&args)) egg = h->m_nEgg;
    log_.push_back(std::string(args.GetEventName().c_str()) + ":" + std::to_string(egg));
    return NEngine::TR_HANDLED;
  }
  std::string Take() {
    std::string out;
    for (const std::string& entry : log_) out += (out.empty() ? "" : " ") + entry;
    log_.clear();
    return out;
  }

 private:
  std::vector<std::string> log_;
};

class AuricErnieTest : public qvtest::AwardFixture {
 protected:
  CAuricErnie& Draw() { return stage_.GetAuricErnie(); }
  CEggErnie& Egg(int n) { return Draw().GetEgg(n); }
  SPoint EggBody(int n) { return Middle(Egg(n).GetHitArea()); }
  // Which of an egg's pictures shows: 0 to 3, or 4 for none.
  int Shown(int n) {
    for (int i = 0; i < CEggErnie::kPictures; ++i)
      if (Egg(n).GetPictureImage(i)._GetVisiable()) return i;
    return CEggErnie::kNoPicture;
  }
  std::string Shown() {
    std::string out;
    for (int n = 0; n < CAuricErnie::kEggs; ++n) out += std::to_string(Shown(n));
    return out;
  }
  // The clip rectangle of frame `frame` of the draw's animation `kind`.
  static std::string Cell(int32_t kind, DWORD frame) {
    const SRect r = StripCell(CAuricErnie::Animation(kind), frame);
    return std::to_string(static_cast<int>(r.left)) + "," + std::to_string(static_cast<int>(r.top)) + "," +
           std::to_string(static_cast<int>(r.right)) + "," + std::to_string(static_cast<int>(r.bottom));
  }
  bool PrizeShown() {
    CAuricErnie& draw = Draw();
    return draw.GetResult()._GetVisiable() && draw.GetOkButton()._GetVisiable() && draw.GetSerial()._GetVisiable() &&
           draw.GetPrize()._GetVisiable() && draw.GetCountdown()._GetVisiable();
  }
};

TEST_F(AuricErnieTest, ShownItIdlesFiveEggsAtTheBottomMiddleWithoutAPrize) {
  CAuricErnie& draw = Draw();
  EXPECT_FALSE(draw._GetVisiable());
  draw.ShowAuricErnie(true);
  ASSERT_TRUE(draw._GetVisiable());
  EXPECT_EQ(draw._GetWidth(), 502);
  EXPECT_EQ(draw._GetHeight(), 260);
  const RECT render = RenderRect();
  EXPECT_EQ(draw._GetX(), std::floor((render.right - 502.0f) / 2) + 110);
  EXPECT_EQ(draw._GetY(), render.bottom - 360.0f);
  EXPECT_EQ(Shown(), "00000");
  for (int n = 0; n < CAuricErnie::kEggs; ++n) {
    EXPECT_EQ(Egg(n)._GetPos(), SPoint(100.0f * n, 155)) << n;
    EXPECT_TRUE(Egg(n).GetHitArea()._GetEnableMouse()) << n;
  }
  EXPECT_FALSE(draw.GetResult()._GetVisiable());
  EXPECT_FALSE(draw.GetOkButton()._GetVisiable());
  EXPECT_FALSE(draw.GetSerial()._GetVisiable());
  EXPECT_FALSE(draw.GetPrize()._GetVisiable());
  EXPECT_FALSE(draw.GetCountdown()._GetVisiable());
  EXPECT_FALSE(draw.GetHammer()._GetVisiable());
}

// Each animation of an egg at its start, a middle frame, its last frame and past it: idle and
// hover start over, a crack stays on its last frame and says the prize is due.
TEST_F(AuricErnieTest, AnEggPlaysItsStripOnTheTestClock) {
  struct {
    int32_t kind;
    DWORD middle;
    bool endless;
  } const cases[] = {{CAuricErnie::kIdle, 5, true}, {CAuricErnie::kHover, 1, true}, {CAuricErnie::kCrack, 5, false}};
  CEggErnie egg;
  egg.InitEgg(2);
  EggEvents events;
  events.Watch(egg);
  for (const auto& c : cases) {
    const tagSpriteStrip& strip = CAuricErnie::Animation(c.kind);
    const DWORD frames = static_cast<DWORD>(strip.nFrames);
    egg.PlayEgg(strip, c.kind);
    NEngine::CDxImage& picture = egg.GetPictureImage(c.kind);
    for (int i = 0; i < CEggErnie::kPictures; ++i) EXPECT_EQ(egg.GetPictureImage(i)._GetVisiable(), i == c.kind);
    EXPECT_TRUE(egg._GetVisiable());
    EXPECT_EQ(Clip(picture), Cell(c.kind, 0)) << c.kind << " at its start";
    Tick(99);
    EXPECT_EQ(Clip(picture), Cell(c.kind, 0)) << c.kind << " a frame lasts 100 ms";
    Tick(1);
    EXPECT_EQ(Clip(picture), Cell(c.kind, 1)) << c.kind;
    Run(100 * (c.middle - 1));
    EXPECT_EQ(Clip(picture), Cell(c.kind, c.middle)) << c.kind << " in its middle";
    Run(100 * (frames - c.middle));
    EXPECT_EQ(Clip(picture), Cell(c.kind, frames - 1)) << c.kind << " at its end";
    EXPECT_EQ(events.Take(), c.endless ? "" : "Egg_Fill:2") << c.kind;
    Run(100);
    EXPECT_EQ(Clip(picture), Cell(c.kind, c.endless ? 1 : frames - 1)) << c.kind << " past its end";
  }
  EXPECT_EQ(events.Take(), "");
}

TEST_F(AuricErnieTest, AStripWithoutCellsShowsNoFrameAndRunsNoTimer) {
  CEggErnie& egg = Egg(0);
  NEngine::CDxImage& picture = egg.GetPictureImage(CAuricErnie::kCrack);
  for (const tagSpriteStrip strip : {tagSpriteStrip{0, 8, 102, 105}, tagSpriteStrip{4, 0, 102, 105}}) {
    const std::string before = Clip(picture);
    EXPECT_FALSE(ShowStripFrame(picture, strip, 3));
    egg.PlayEgg(strip, CAuricErnie::kCrack);
    Run(1000);
    EXPECT_EQ(Clip(picture), before);
  }
}

// The pointer over an egg makes it play its hover strip and leaving it the idle one again; a
// click swings the hammer at that egg, whichever it is, and locks the row.
TEST_F(AuricErnieTest, TheHammerStrikesTheEggUnderThePointer) {
  for (int n = 0; n < CAuricErnie::kEggs; ++n) {
    CAuricErnie& draw = Draw();
    draw.ShowAuricErnie(true);
    MoveTo(EggBody(n));
    std::string hovered = "00000";
    hovered[n] = '1';
    EXPECT_EQ(Shown(), hovered) << n;
    MoveTo(SPoint(EggBody(n).x, draw._GetY() + 10));
    EXPECT_EQ(Shown(), "00000") << n;
    Click(EggBody(n));
    CHammer& hammer = draw.GetHammer();
    EXPECT_TRUE(hammer._GetVisiable()) << n;
    EXPECT_EQ(hammer.GetEgg(), n);
    EXPECT_EQ(hammer._GetPos(), SPoint(Egg(n)._GetX() + 35, Egg(n)._GetY())) << n;
    EXPECT_EQ(Clip(hammer.GetPicture()), "0,0,79,66");
    for (int other = 0; other < CAuricErnie::kEggs; ++other)
      EXPECT_FALSE(Egg(other).GetHitArea()._GetEnableMouse()) << n << " " << other;
    // No second strike: the other eggs neither bounce nor take a click.
    const int other = (n + 2) % CAuricErnie::kEggs;
    Click(EggBody(other));
    EXPECT_EQ(hammer.GetEgg(), n);
    EXPECT_EQ(Shown(other), 0);
    draw.ShowAuricErnie(false);
    MoveTo(SPoint(0, 0));
  }
}

// What an egg fires: the pointer over its hit area, off it and a click, each with the egg's
// number, and nothing while its hit area takes no mouse input.
TEST_F(AuricErnieTest, AnEggTellsOfThePointerWithItsNumber) {
  CEggErnie egg;
  egg.InitEgg(4);
  egg._SetPos(SPoint(20, 20));
  root_.AddSuboLevel(&egg);
  EggEvents events;
  events.Watch(egg);
  const SPoint body = Middle(egg.GetHitArea());
  MoveTo(body);
  MoveTo(SPoint(25, 25));
  Click(body);
  EXPECT_EQ(events.Take(), "Egg_Over:4 Egg_Exit:4 Egg_Over:4 Egg_Lick:4");
  MoveTo(SPoint(25, 25));
  events.Take();
  egg.GetHitArea()._SetEnableMouse(false);
  Click(body);
  MoveTo(SPoint(25, 25));
  EXPECT_EQ(events.Take(), "");
  egg._GetParent()->RemoveChild(&egg);
}

// The hammer's swing: seven 100 ms frames, the blow on the fifth (two before the last), hidden
// at the seventh.
TEST_F(AuricErnieTest, TheHammerLandsTwoFramesBeforeItsLast) {
  CHammer hammer;
  hammer.InitHammer();
  EXPECT_FALSE(hammer._GetVisiable());
  EggEvents events;
  events.Watch(hammer);
  hammer.Strike(3);
  EXPECT_TRUE(hammer._GetVisiable());
  EXPECT_EQ(Clip(hammer.GetPicture()), "0,0,79,66");
  Run(400);
  EXPECT_EQ(Clip(hammer.GetPicture()), "0,66,79,132");
  EXPECT_EQ(events.Take(), "");
  Run(100);
  EXPECT_EQ(events.Take(), "Evt_Hammer:3");
  EXPECT_EQ(Clip(hammer.GetPicture()), "79,66,158,132");
  Run(100);
  EXPECT_TRUE(hammer._GetVisiable());
  Run(100);
  EXPECT_FALSE(hammer._GetVisiable());
  Run(1000);
  EXPECT_EQ(events.Take(), "");
}

// The strike to the end: the hammer comes down (the egg cracks two frames before its last),
// hides, the crack's last frame brings the prize, always 8000, and the countdown closes the draw
// ten seconds later.
TEST_F(AuricErnieTest, TheStrikeCracksTheEggAndTheDrawClosesAfterTheCountdown) {
  CAuricErnie& draw = Draw();
  draw.ShowAuricErnie(true);
  Click(EggBody(3));
  CHammer& hammer = draw.GetHammer();
  Run(400);
  EXPECT_EQ(Clip(hammer.GetPicture()), "0,66,79,132") << "frame 4: the second row's first cell";
  EXPECT_EQ(Shown(3), CAuricErnie::kHover);
  Run(100);
  EXPECT_EQ(Shown(3), CAuricErnie::kCrack) << "the hammer lands two frames before its last";
  Run(200);
  EXPECT_FALSE(hammer._GetVisiable()) << "the hammer hides at its last tick";
  EXPECT_FALSE(PrizeShown());
  Run(590);
  EXPECT_FALSE(PrizeShown());
  Run(10);
  ASSERT_TRUE(PrizeShown()) << "the crack's eighth frame";
  EXPECT_STREQ(draw.GetPrize().GetText().c_str(), "8000 金币！");
  EXPECT_STREQ(draw.GetCountdown().GetText().c_str(), "10");
  // The number row shows 8000 in its last four digits.
  CFiveSerial& serial = draw.GetSerial();
  for (int slot = 0; slot < CFiveSerial::kDigits; ++slot)
    EXPECT_EQ(serial.GetDigit(slot)._GetVisiable(), slot >= CFiveSerial::kDigits - 4) << slot;
  EXPECT_EQ(Clip(serial.GetDigit(5)), "104,0,117,16") << "the digit 8 of 13-pixel cells";
  EXPECT_EQ(Clip(serial.GetDigit(6)), "0,0,13,16");
  Run(1000);
  EXPECT_STREQ(draw.GetCountdown().GetText().c_str(), "9");
  Run(8000);
  EXPECT_STREQ(draw.GetCountdown().GetText().c_str(), "1");
  EXPECT_TRUE(draw._GetVisiable());
  Run(1000);
  EXPECT_FALSE(draw._GetVisiable());
  for (int n = 0; n < CAuricErnie::kEggs; ++n) EXPECT_FALSE(Egg(n)._GetVisiable()) << n;
  // Shown again, it starts over: every egg idles and takes the pointer, no prize.
  draw.ShowAuricErnie(true);
  EXPECT_EQ(Shown(), "00000");
  EXPECT_FALSE(PrizeShown());
  EXPECT_TRUE(Egg(3).GetHitArea()._GetEnableMouse());
}

TEST_F(AuricErnieTest, OkClosesTheDrawAndStopsTheCountdown) {
  CAuricErnie& draw = Draw();
  draw.ShowAuricErnie(true);
  Click(EggBody(0));
  Run(1500);
  ASSERT_TRUE(PrizeShown());
  Run(3000);
  EXPECT_STREQ(draw.GetCountdown().GetText().c_str(), "7");
  Click(Middle(draw.GetOkButton()));
  EXPECT_FALSE(draw._GetVisiable());
  Run(10000);
  EXPECT_STREQ(draw.GetCountdown().GetText().c_str(), "7") << "the countdown stopped with the draw";
}

// Events of another argument type, or naming an egg outside the row, change nothing.
TEST_F(AuricErnieTest, EggEventsThatNameNoEggOfTheRowAreIgnored) {
  CAuricErnie& draw = Draw();
  draw.ShowAuricErnie(true);
  CEggErnie& egg = Egg(1);
  for (int32_t number : {5, 6, -1, 40000}) {
    for (const BaseString* name : {&EVT_EGG_OVER, &EVT_EGG_LICK, &EVT_EGG_FILL, &EVT_EGG_EXIT})
      egg.FireEvent(*name, EggEvent(number));
    draw.GetHammer().FireEvent(EVT_HAMMER, HammerEvent(number));
  }
  egg.FireEvent(EVT_EGG_LICK, HammerEvent(1));
  egg.FireEvent(EVT_EGG_FILL, NEngine::CEventArgs());
  draw.GetHammer().FireEvent(EVT_HAMMER, EggEvent(1));
  Run(2000);
  EXPECT_EQ(Shown(), "00000");
  EXPECT_FALSE(draw.GetHammer()._GetVisiable());
  EXPECT_FALSE(PrizeShown());
  EXPECT_TRUE(egg.GetHitArea()._GetEnableMouse());
}

}  // namespace

namespace {

// The certificate opens the draw when it says so; a certificate whose draw flag or prizes are
// not what the protocol allows is refused with its box, and opens no draw.
TEST_F(AuricErnieTest, TheCertificateOpensTheDrawOnlyWhenItSaysSo) {
  struct {
    const char* args;
    bool draw;
    bool refused;
  } const cases[] = {
      {"[1,3,true,[{\"name\":\"金币 5000\",\"num\":5000,\"isAuto\":true}]]", true, false},
      {"[2,2,false,[]]", false, false},
      {"[2,2,null,[]]", false, false},
      {"[2,2,\"yes\",[]]", false, true},
      {"[2,2,1,[]]", false, true},
      {"[2,2,true,[5]]", false, true},
      {"[2,2,true,[{\"name\":\"金币\",\"num\":\"x\"}]]", false, true},
      {"[\"1\",2,true,[]]", false, true},
  };
  for (const auto& c : cases) {
    systemBoxes_.clear();
    Draw().ShowAuricErnie(false);
    Game("certificate", c.args);
    EXPECT_EQ(Draw()._GetVisiable(), c.draw) << c.args;
    if (c.draw) { EXPECT_EQ(Shown(), "00000"); }
    EXPECT_EQ(g_GlobalUnit.m_pMessageDlg->_GetVisiable(), c.refused) << c.args;
    g_GlobalUnit.m_pMessageDlg->_SetVisiable(false);
  }
}

}  // namespace
