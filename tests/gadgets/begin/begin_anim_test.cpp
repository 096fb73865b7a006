// The match-start animation on the engine's clock: its parts placed from the library's layout in
// both screen sizes, the panels of every player count from 2 to 8 sliding in and out, the final
// and preliminary looks, the countdown's pictures, the title's slide, the end and its event, and
// the refusals (player counts outside 2 to 8, a second Init, copies).
#include "gadgets/begin/begin_anim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/events/event_names.h"
#include "engine/widgets/index_image.h"
#include "gadgets/begin/layout_reader.h"
#include "gadgets/gadgets_module.h"
#include "platform/win32/kernel/processes/resource.h"
#include "tests/gadgets/gadget_scene.h"

namespace {

// Parts whose children are their own members are never copied.
static_assert(!std::is_copy_constructible_v<CBeginAnim> && !std::is_copy_assignable_v<CBeginAnim>);
// The checks run at compile time, so a part that gains a copy constructor or copy assignment stops
// the build instead of failing a test.
static_assert(!std::is_copy_constructible_v<CTitle> && !std::is_copy_assignable_v<CTitle>);
static_assert(!std::is_copy_constructible_v<CInformation> && !std::is_copy_assignable_v<CInformation>);
static_assert(!std::is_copy_constructible_v<CEightUser> && !std::is_copy_assignable_v<CEightUser>);

// Folder prefix for the strips registered in SetUp. It ends in a backslash so that file names and
// sub-folders can be appended directly, as in begin + "vs2.png".
const char kBegin[] = "circus\\common\\begin\\";

// Counts the CARTOON_COMPLETED events the animation raises once SetUp hooks it. Tests compare the
// count with the number of rounds they let run to the end.
struct Completions {
  NEngine::TResult OnCompleted(const NEngine::CEventArgs&) {
    ++count;
    return NEngine::TR_HANDLED;
  }
  int count = 0;
};

// Builds `count` players with names "Player 1", "Player 2" and so on, levels 10 + i, ranks i + 1
// and scores 100 * i - 5. The first player's score is therefore -5; for example, Players(3) gives
// scores -5, 95 and 195.
BeginAnimInfoArray Players(int count) {
  BeginAnimInfoArray players;
  for (int i = 0; i < count; ++i) {
    BeginAnimInfo player;
    player.name = ("Player " + std::to_string(i + 1)).c_str();
    player.level = 10 + i;
    player.score = 100 * i - 5;
    player.rank = i + 1;
    player.face = ("i" + std::to_string(i)).c_str();
    players.Add(player);
  }
  return players;
}

// Registers a strip for each picture name the animation is expected to look up, then creates the
// animation, adds it to the scene's game level and hooks its completion event. Each test still has
// to call Init itself.
class BeginAnimTest : public qvtest::GadgetSceneTest {
 protected:
  void SetUp() override {
    GadgetSceneTest::SetUp();
    // An ASSERT failure inside the base SetUp only returns from that function, so this check stops
    // the rest of the setup from running on a scene that was never built.
    if (HasFatalFailure()) return;
    const std::string begin = kBegin;
    AddStrip("circus\\common\\head\\faceFrame.png", 1, 1, 56, 56);
    AddStrip("circus\\common\\head\\default.png", 8, 12, 50, 50);
    AddStrip("circus\\common\\level\\half.png", 1, 8, 9, 18);
    AddStrip("circus\\common\\level\\full.png", 1, 8, 18, 18);
    AddStrip("circus\\common\\邮件 tips.png", 1, 1, 24, 24);
    AddStrip(begin + "玩家资料板子.png", 1, 1, 230, 110);
    AddStrip(begin + "当前游戏底分.png", 1, 1, 210, 29);
    // The countdown strips below are registered with 4 as their third number. The countdown test
    // later expects cell 3 to be the last cell shown.
    AddStrip(begin + "决赛-数字.png", 1, 10, 16, 24);
    AddStrip(begin + "vs2.png", 1, 5, 34, 15);
    AddStrip(begin + "vs3.png", 1, 10, 34, 15);
    // Eight single-picture lightning frames for each look, one in the 决赛闪电 folder and one in the
    // 初赛闪电 folder.
    for (int n = 1; n <= 8; ++n) {
      AddStrip(begin + "决赛闪电\\" + std::to_string(n) + ".png", 1, 1, 80, 52);
      AddStrip(begin + "初赛闪电\\" + std::to_string(n) + ".png", 1, 1, 80, 52);
    }
    for (int n = 1; n <= 10; ++n) AddStrip(begin + "结束\\" + std::to_string(n) + ".png", 1, 1, 80, 52);
    // Each look gets three countdown strips, _03, _02 and _01, which the look test expects to
    // appear one second apart, as "3", "2" and "1".
    for (const char* look : {"决赛", "预赛"}) {
      for (const char* digit : {"_03", "_02", "_01"}) AddStrip(begin + look + digit + ".png", 1, 4, 19, 11);
    }
    AddStrip(begin + "决赛光圈.png", 1, 10, 17, 11);
    AddStrip(begin + "初赛光圈.png", 1, 10, 17, 11);
    // The hook sends every CARTOON_COMPLETED event from this animation into completions_, for as
    // long as the fixture lives.
    anim_ = std::make_unique<CBeginAnim>();
    ui_->AddGameLevel(anim_.get());
    anim_->HookEvent(NEngine::CARTOON_COMPLETED, NEngine::TCallBack(&Completions::OnCompleted, &completions_));
  }
  void TearDown() override {
    // The animation is destroyed first, before the base class tears down the scene it was added
    // to.
    anim_.reset();
    GadgetSceneTest::TearDown();
  }

  // Plays a round and moves the clock to `ms` after Play, in ticks of 10 ms.
  void PlayRound(int players, _MODE kind) {
    // The base score of 300 is fixed, and the result of SetPlayerInfo is ignored here. Resetting
    // played_ makes every later At() count from this Play.
    anim_->SetPlayerInfo(Players(players), 300, kind);
    anim_->Play();
    played_ = 0;
  }
  void At(int ms) {
    // The clock only moves forward. A smaller `ms` than the last one fails here, and the failure
    // returns only from At.
    ASSERT_GE(ms, played_);
    // Runs only the difference. For example, At(300) followed by At(400) advances the clock by 100
    // ms.
    Run(static_cast<DWORD>(ms - played_));
    played_ = ms;
  }
  // The groups shown, as their player counts.
  std::string ShownGroups() {
    // Each visible group adds its own player count as digits, so a shown five-player group gives
    // "5". Only counts 2 to 8 are asked for, because GetGroup returns null outside that range.
    std::string shown;
    for (int count = 2; count <= 8; ++count) {
      if (anim_->GetGroup(count)->_GetVisiable()) shown += std::to_string(count);
    }
    return shown;
  }
  // Whether a part shows any of its pictures now (a part that ran out stays shown, empty).
  static bool Shows(NEngine::CCartoonEx& part) {
    // A hidden part never counts, even if its children are still marked visible.
    if (!part._GetVisiable()) return false;
    for (DWORD i = 0; i < part.GetChildCount(); ++i) {
      if (part.GetChildAt(i)->_GetVisiable()) return true;
    }
    return false;
  }
  // The picture a countdown shows now: "<look>_0<digit>.png cell n", or "" when none shows.
  static std::string CountdownShows(NEngine::CCartoonEx& countdown) {
    // The text after the last backslash is the file name. If there were no backslash, rfind would
    // return npos, and npos + 1 wraps to 0, so the whole name would be kept. For example,
    // "circus\common\begin\预赛_03.png" at index 0 gives "预赛_03.png cell 0".
    if (!countdown._GetVisiable()) return "";
    for (DWORD i = 0; i < countdown.GetChildCount(); ++i) {
      auto* strip = dynamic_cast<NEngine::CIndexImage*>(countdown.GetChildAt(i));
      if (strip && strip->_GetVisiable()) {
        std::string name = strip->GetResourceName().c_str();
        return name.substr(name.rfind('\\') + 1) + " cell " + std::to_string(strip->GetIndexId());
      }
    }
    return "";
  }

  // Owned here rather than by the scene. Replacing or resetting it destroys the previous
  // animation.
  std::unique_ptr<CBeginAnim> anim_;
  Completions completions_;
  // Milliseconds since the last Play that At has already run.
  int played_ = 0;
};

// The bare `new` hands the object to the singleton. Nothing else here deletes it; SingletonRelease
// ends it, after which SingletonPtr reports null. Releasing when there is no object also returns
// true.
TEST_F(BeginAnimTest, TheSingletonIsTheObjectWhileItLives) {
  EXPECT_EQ(CBeginAnim::SingletonPtr(), anim_.get());
  anim_.reset();
  EXPECT_EQ(CBeginAnim::SingletonPtr(), nullptr);
  EXPECT_TRUE(CBeginAnim::SingletonRelease());
  new CBeginAnim;
  EXPECT_NE(CBeginAnim::SingletonPtr(), nullptr);
  EXPECT_TRUE(CBeginAnim::SingletonRelease());
  EXPECT_EQ(CBeginAnim::SingletonPtr(), nullptr);
}

// Mode 1 is the normal screen and mode 2 the small one. The expected places are the same numbers
// the layout reader test lists for the shipped layout, for example the title at 292,38 in mode 1
// and at 278,26 in mode 2.
TEST_F(BeginAnimTest, InitPlacesThePartsForEachScreenSizeAndRefusesASecondCall) {
  struct Case {
    int mode;
    SPoint title, vs, still, countdown, ring, twoLeft, twoRight;
  } cases[] = {
      {1, {292, 38}, {226, 200}, {0, 0}, {302, 83}, {311, 86}, {37, 254}, {551, 254}},
      {2, {278, 26}, {226, 183}, {0, -17}, {302, 65}, {311, 67}, {60, 176}, {535, 178}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh animation because a second Init is refused.
    anim_ = std::make_unique<CBeginAnim>();
    ASSERT_TRUE(anim_->Init(c.mode));
    EXPECT_EQ(anim_->GetTitle()._GetPos(), c.title) << c.mode;
    EXPECT_EQ(anim_->GetVsFlash()._GetPos(), c.vs) << c.mode;
    EXPECT_EQ(anim_->GetVsGlow()._GetPos(), c.vs) << c.mode;
    EXPECT_EQ(anim_->GetLightningStill()._GetPos(), c.still) << c.mode;
    EXPECT_EQ(anim_->GetEndSequence()._GetPos(), c.still) << c.mode;
    // Both round kinds, final (0) and preliminary (1), place their lightning, countdown and ring
    // at the same spots and with the same frame counts.
    for (_MODE kind : {0, 1}) {
      EXPECT_EQ(anim_->GetLightning(kind)._GetPos(), c.still) << c.mode;
      EXPECT_EQ(anim_->GetCountdown(kind)._GetPos(), c.countdown) << c.mode;
      EXPECT_EQ(anim_->GetRing(kind)._GetPos(), c.ring) << c.mode;
      EXPECT_EQ(anim_->GetCountdown(kind).GetFrameSize(), CBeginAnim::kCountdownFrames);
      EXPECT_EQ(anim_->GetRing(kind).GetFrameSize(), 11);
      EXPECT_EQ(anim_->GetLightning(kind).GetFrameSize(), 9);
    }
    EXPECT_EQ(anim_->GetVsFlash().GetFrameSize(), 6);
    EXPECT_EQ(anim_->GetVsGlow().GetFrameSize(), 11);
    EXPECT_EQ(anim_->GetEndSequence().GetFrameSize(), 11);
    EXPECT_EQ(anim_->GetTitle().GetNumber()._GetPos(), SPoint(157, 2));
    EXPECT_EQ(anim_->GetGroup(2)->GetPanel(0)._GetPos(), c.twoLeft) << c.mode;
    EXPECT_EQ(anim_->GetGroup(2)->GetPanel(1)._GetPos(), c.twoRight) << c.mode;
    for (int count = 2; count <= 8; ++count) {
      EXPECT_EQ(anim_->GetGroup(count)->GetFrameSize(), CPlayerGroup::kFrameCount);
      EXPECT_EQ(anim_->GetGroup(count)->GetPanelCount(), count);
    }
    // No sound pack is loaded in this scene. The picture test, which loads the circus sound pack,
    // is where a start sound is expected.
    EXPECT_EQ(anim_->GetStartSound(), nullptr);
    // Comparing the child count shows that the refused second Init added no parts.
    const DWORD children = anim_->GetChildCount();
    EXPECT_FALSE(anim_->Init(c.mode));
    EXPECT_EQ(anim_->GetChildCount(), children);
  }
}

// Before any player is set, the panel shows the layout's own texts. The colour 0xFF66FF00 is the
// layout's 6749952 (0x66FF00) made opaque.
TEST_F(BeginAnimTest, APanelShowsTheLayoutsTextsThenThePlayer) {
  ASSERT_TRUE(anim_->Init(1));
  CInformation& panel = anim_->GetGroup(3)->GetPanel(1);
  EXPECT_STREQ(panel.GetName().GetText().c_str(), "名字最多能有多长");
  EXPECT_STREQ(panel.GetRankLabel().GetText().c_str(), "排名：");
  EXPECT_STREQ(panel.GetScoreLabel().GetText().c_str(), "积分：");
  EXPECT_STREQ(panel.GetRank().GetText().c_str(), "");
  for (NEngine::CDxText* text : {&panel.GetName(), &panel.GetRankLabel(), &panel.GetScore()}) {
    EXPECT_EQ(text->GetColor(), 0xFF66FF00u);
  }
  EXPECT_EQ(panel.GetName()._GetPos(), SPoint(82, 11));
  EXPECT_EQ(panel.GetScore()._GetPos(), SPoint(129, 77));
  EXPECT_EQ(panel.GetFace()._GetPos(), SPoint(16, 24));
  EXPECT_EQ(panel.GetLevel()._GetPos(), SPoint(80, 35));
  // The board's clip rectangle of 214 by 102 comes from the cutRect of the layout's board item.
  EXPECT_EQ(panel.GetBoard().GetCliperRect(), NEngine::CRect(0, 0, 214, 102));

  // Edge values for the second panel: a negative score, the largest 32-bit rank, a level of 95,
  // and an empty name for the third panel.
  BeginAnimInfoArray players = Players(3);
  players.GetAt(1)->score = -5;
  players.GetAt(1)->rank = 4294967295u;
  players.GetAt(1)->level = 95;
  players.GetAt(2)->name = "";
  // Twenty two-byte characters: cut to sixteen whole ones.
  std::string longName;
  for (int i = 0; i < 20; ++i) longName += "长";
  // The leading "x" is one byte, so the expected text is "x" plus the first 30 bytes of the
  // repeated character. That is fifteen two-byte characters after the "x", sixteen characters and
  // 31 bytes in all.
  players.GetAt(0)->name = ("x" + longName).c_str();
  EXPECT_TRUE(anim_->SetPlayerInfo(players, 12, 0));
  EXPECT_STREQ(panel.GetScore().GetText().c_str(), "-5");
  EXPECT_STREQ(panel.GetRank().GetText().c_str(), "4294967295");
  // A level of 95 is expected to read back as 80.
  EXPECT_EQ(panel.GetLevel().GetLevel(), 80);
  // An empty name shows as empty text, not as the layout's placeholder.
  EXPECT_STREQ(anim_->GetGroup(3)->GetPanel(2).GetName().GetText().c_str(), "");
  EXPECT_EQ(std::string(anim_->GetGroup(3)->GetPanel(0).GetName().GetText().c_str()), "x" + longName.substr(0, 30));
  // Player 0's score is 100 * 0 - 5 from Players.
  EXPECT_STREQ(anim_->GetGroup(3)->GetPanel(0).GetScore().GetText().c_str(), "-5");
}

// Frames come every 100 ms, with frame n at (n + 1) * 100 ms after Play. The panels move 500 px in
// 200 ms: at 400 they are 500 off their place, at 500 they are 250 off, and at 600 they are at
// rest. They leave the same way and are hidden by 4800.
TEST_F(BeginAnimTest, EveryPlayerCountSlidesItsPanelsInAndOutOnTheEngineClock) {
  ASSERT_TRUE(anim_->Init(1));
  for (int count = 2; count <= 8; ++count) {
    SCOPED_TRACE("players " + std::to_string(count));
    CPlayerGroup& group = *anim_->GetGroup(count);
    std::vector<SPoint> places;
    // Positions are taken before Play, so they are the panels' resting places from Init.
    for (int k = 0; k < count; ++k) places.push_back(group.GetPanel(k)._GetPos());
    PlayRound(count, 1);
    At(300);  // frame 2: not yet
    EXPECT_EQ(ShownGroups(), "");
    At(400);  // frame 3: the group starts at its side
    EXPECT_EQ(ShownGroups(), std::to_string(count));
    for (int k = 0; k < count; ++k) {
      // Panels placed on the left come in from 500 px further left, and all others come in from
      // 500 px to the right.
      const float side = group.GetPlace(k).side == CPlayerGroup::kLeft ? -500.0f : 500.0f;
      EXPECT_EQ(group.GetPanel(k)._GetPos(), SPoint(places[k].x + side, places[k].y)) << k;
      EXPECT_TRUE(group.GetPanel(k)._GetVisiable()) << k;
      EXPECT_EQ(group.GetPanel(k)._GetAlpha(), 255) << k;
    }
    At(500);  // half way
    for (int k = 0; k < count; ++k) {
      const float side = group.GetPlace(k).side == CPlayerGroup::kLeft ? -250.0f : 250.0f;
      EXPECT_EQ(group.GetPanel(k)._GetPos(), SPoint(places[k].x + side, places[k].y)) << k;
    }
    At(600);  // in place, resting 3.8 s
    for (int k = 0; k < count; ++k) EXPECT_EQ(group.GetPanel(k)._GetPos(), places[k]) << k;
    At(4400);
    for (int k = 0; k < count; ++k) EXPECT_EQ(group.GetPanel(k)._GetPos(), places[k]) << k;
    At(4700);  // out the way they came
    for (int k = 0; k < count; ++k) {
      const float side = group.GetPlace(k).side == CPlayerGroup::kLeft ? -500.0f : 500.0f;
      EXPECT_EQ(group.GetPanel(k)._GetPos(), SPoint(places[k].x + side, places[k].y)) << k;
    }
    At(4800);
    for (int k = 0; k < count; ++k) EXPECT_FALSE(group.GetPanel(k)._GetVisiable()) << k;
    At(5400);
    EXPECT_FALSE(anim_->_GetVisiable());
  }
  // One completion for each player count from 2 to 8.
  EXPECT_EQ(completions_.count, 7);
}

// Sides follow each panel's place in the layout, not its index. For example, the three-player
// panels 0 and 1 are on the right and panel 2 is on the left.
TEST_F(BeginAnimTest, TheSidesFollowEachPanelsPlace) {
  ASSERT_TRUE(anim_->Init(1));
  EXPECT_EQ(anim_->GetGroup(2)->GetPlace(0).side, CPlayerGroup::kLeft);
  EXPECT_EQ(anim_->GetGroup(2)->GetPlace(1).side, CPlayerGroup::kRight);
  EXPECT_EQ(anim_->GetGroup(3)->GetPlace(0).side, CPlayerGroup::kRight);
  EXPECT_EQ(anim_->GetGroup(3)->GetPlace(1).side, CPlayerGroup::kRight);
  EXPECT_EQ(anim_->GetGroup(3)->GetPlace(2).side, CPlayerGroup::kLeft);
  EXPECT_EQ(anim_->GetGroup(8)->GetPlace(3).side, CPlayerGroup::kLeft);
  EXPECT_EQ(anim_->GetGroup(8)->GetPlace(4).side, CPlayerGroup::kRight);
}

// Small-screen mode, so the title rests at 278,26. It starts 500 px to the right of its place and
// leaves 500 px to its left. Kind 0 plays the 决赛 pictures, and kinds 1 and -3 play the 预赛 ones.
TEST_F(BeginAnimTest, EachLookPlaysItsOwnLightningRingAndCountdownAtTheirTimes) {
  ASSERT_TRUE(anim_->Init(2));
  struct Case {
    _MODE kind;
    const char* look;
  } cases[] = {{0, "决赛"}, {1, "预赛"}, {-3, "预赛"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    // The look whose lightning, ring and countdown are checked to stay dark in this case.
    const _MODE other = c.kind == 0 ? 1 : 0;
    PlayRound(4, c.kind);
    // The kind is reported back exactly as it was given, including -3.
    EXPECT_EQ(anim_->GetRoundKind(), c.kind);
    At(100);  // frame 0: the title comes in from the right
    EXPECT_TRUE(anim_->_GetVisiable());
    EXPECT_EQ(anim_->GetTitle()._GetPos(), SPoint(278 + 500, 26));
    EXPECT_FALSE(Shows(anim_->GetLightning(c.kind)));
    At(300);
    EXPECT_EQ(anim_->GetTitle()._GetPos(), SPoint(278, 26));
    At(700);  // frame 6
    EXPECT_TRUE(Shows(anim_->GetLightning(c.kind)));
    EXPECT_FALSE(Shows(anim_->GetLightning(other)));
    EXPECT_FALSE(anim_->GetLightningStill()._GetVisiable());
    At(1500);  // frame 14
    EXPECT_TRUE(anim_->GetLightningStill()._GetVisiable());
    EXPECT_TRUE(Shows(anim_->GetRing(c.kind)));
    EXPECT_FALSE(Shows(anim_->GetRing(other)));
    At(1800);
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(c.kind)), "");
    At(1900);  // frame 18: "3", 1.8 s after the first frame tick
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(c.kind)), std::string(c.look) + "_03.png cell 0");
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(other)), "");
    EXPECT_TRUE(anim_->GetLightningStill()._GetVisiable());
    At(2000);
    EXPECT_TRUE(Shows(anim_->GetVsFlash()));
    EXPECT_FALSE(anim_->GetLightningStill()._GetVisiable());
    // Each countdown digit runs through its cells and holds the last one until the digit's second
    // is over. Here "3" starts at 1900, reaches cell 3 by 2300, holds it at 2700 and is gone at
    // 2800, just before "2" at 2900.
    At(2300);  // the last cell, held
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(c.kind)), std::string(c.look) + "_03.png cell 3");
    At(2700);
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(c.kind)), std::string(c.look) + "_03.png cell 3");
    At(2800);
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(c.kind)), "");
    At(2900);
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(c.kind)), std::string(c.look) + "_02.png cell 0");
    At(3000);
    EXPECT_TRUE(Shows(anim_->GetVsGlow()));
    At(3900);
    EXPECT_EQ(CountdownShows(anim_->GetCountdown(c.kind)), std::string(c.look) + "_01.png cell 0");
    At(4400);  // frame 43: the title starts out
    EXPECT_EQ(anim_->GetTitle()._GetPos(), SPoint(278, 26));
    EXPECT_TRUE(anim_->GetLightningStill()._GetVisiable());
    At(4500);  // frame 44: the end sequence
    EXPECT_TRUE(Shows(anim_->GetEndSequence()));
    At(4600);
    EXPECT_EQ(anim_->GetTitle()._GetPos(), SPoint(278 - 500, 26));
    // Exactly one completion per round: it is raised by the last frame at 5300, and none follows
    // by 5600.
    const int before = completions_.count;
    At(5300);  // frame 52: the last
    EXPECT_FALSE(anim_->_GetVisiable());
    EXPECT_EQ(completions_.count, before + 1);
    At(5600);
    EXPECT_EQ(completions_.count, before + 1);
  }
}

// A refused player count still lets Play run the rest of the animation. No group appears, the
// animation hides by 5300, and each of the four rounds raises one completion.
TEST_F(BeginAnimTest, PlayerCountsOutsideTwoToEightAreRefusedAndPlayWithoutPanels) {
  ASSERT_TRUE(anim_->Init(1));
  for (int count : {0, 1, 9, 12}) {
    SCOPED_TRACE(count);
    EXPECT_FALSE(anim_->SetPlayerInfo(Players(count), 10, 0));
    anim_->Play();
    played_ = 0;
    for (int ms : {400, 1000, 3000}) {
      At(ms);
      EXPECT_EQ(ShownGroups(), "");
    }
    At(1900 > played_ ? 1900 : played_);
    At(5300);
    EXPECT_FALSE(anim_->_GetVisiable());
  }
  EXPECT_EQ(completions_.count, 4);
  // Only counts 2 to 8 have groups, so 1 and 9 give null.
  EXPECT_EQ(anim_->GetGroup(1), nullptr);
  EXPECT_EQ(anim_->GetGroup(9), nullptr);
}

// Setting players during a round hides the running group at once and resets the animation to its
// full frame count. The new round then shows its own two-player group and the preliminary
// lightning of kind 1.
TEST_F(BeginAnimTest, ALaterRoundReplacesTheTimeLineAndTheGroup) {
  ASSERT_TRUE(anim_->Init(1));
  PlayRound(8, 0);
  At(1000);
  EXPECT_EQ(ShownGroups(), "8");
  // A new round while the first plays: the first ends, the new one starts with its own group.
  EXPECT_TRUE(anim_->SetPlayerInfo(Players(2), 50, 1));
  EXPECT_EQ(ShownGroups(), "");
  EXPECT_EQ(anim_->GetFrameSize(), CBeginAnim::kFrameCount);
  anim_->Play();
  played_ = 0;
  At(700);
  EXPECT_EQ(ShownGroups(), "2");
  EXPECT_TRUE(Shows(anim_->GetLightning(1)));
  EXPECT_FALSE(Shows(anim_->GetLightning(0)));
  At(5300);
  EXPECT_FALSE(anim_->_GetVisiable());
}

TEST_F(BeginAnimTest, ADamagedLayoutResourceIsReportedAndTheAnimationStillPlays) {
  HINSTANCE gadgets = NGadgets::GetModuleInstance();
  HRSRC found = FindResourceA(gadgets, MAKEINTRESOURCEA(CLayoutReader::kResourceId), CLayoutReader::kResourceType);
  ASSERT_NE(found, nullptr);
  // The library's own table, kept to put back.
  static const std::string shipped(static_cast<const char*>(LockResource(LoadResource(gadgets, found))),
                                   SizeofResource(gadgets, found));
  // The first third of the shipped layout, registered under the same type and name.
  static const std::string damaged = shipped.substr(0, shipped.size() / 3);
  static const qvwin::detail::ModuleResource damagedTable[] = {{"XML", "#121", damaged.data(), damaged.size()}};
  static const qvwin::detail::ModuleResource shippedTable[] = {{"XML", "#121", shipped.data(), shipped.size()}};
  qvwin::detail::RegisterModuleResources(gadgets, damagedTable, 1);
  const bool built = anim_->Init(1);
  // The shipped table is put back before the assertion, so a failed Init still leaves the real
  // layout for the tests that follow.
  qvwin::detail::RegisterModuleResources(gadgets, shippedTable, 1);
  ASSERT_TRUE(built);
  // Init succeeds even though the layout error reports unreadable XML. The round that follows
  // still shows its five-player group and completes once.
  EXPECT_NE(std::string(CLayoutReader::GetLayoutError().c_str()).find("does not read as XML"), std::string::npos);
  PlayRound(5, 0);
  At(1000);
  EXPECT_EQ(ShownGroups(), "5");
  At(5300);
  EXPECT_FALSE(anim_->_GetVisiable());
  EXPECT_EQ(completions_.count, 1);
}

}  // namespace
