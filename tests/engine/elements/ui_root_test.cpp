/*
 * Exercises CUIRoot, the singleton root element that owns four container levels and keeps a list
 * of callbacks for each event name. The level tests check the order of the levels, that elements
 * added to a level get that level as parent, and that they are detached when the root dies. The
 * event tests drive HookEvent, FireEvent and the three UnHookEvent forms through a Listener that
 * logs each call. They show that one name holds several callbacks, that FireEvent returns the last
 * one's result, and that removal during a fire does not skip the next callback. The last tests
 * cover the scroll sink and mouse routing into a level.
 */
#include "engine/elements/ui_root.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/support/element_recorder.h"

namespace {

using NEngine::CEventArgs;
using NEngine::CUIRoot;
using NEngine::TCallBack;
using NEngine::TResult;

// Listener writes each call into log so tests can check order and count. First can remove itself
// from root in the middle of a fire when unhookSelf is set, and Second answers 7 so the caller can
// tell whose result FireEvent passed back.
class Listener : public NEngine::CEventSet {
 public:
  TResult First(const CEventArgs& args) {
    log += "first(" + std::string(args.GetEventName().c_str()) + ") ";
    // Removes a holder equal to this one, with the same member and the same object, while the root
    // is still walking its EVT_TEST list. root must be set beforehand, as the self-unhook test
    // does.
    if (unhookSelf) root->UnHookEvent("EVT_TEST", TCallBack(&Listener::First, this));
    return NEngine::TR_HANDLED;
  }
  TResult Second(const CEventArgs&) {
    log += "second ";
    return static_cast<TResult>(7);
  }

  CUIRoot* root = nullptr;
  bool unhookSelf = false;
  std::string log;
};

TEST(UIRootTest, BuildsFourMouseEnabledLevelsDrawnGameFirstAndPeakLast) {
  CUIRoot root;
  EXPECT_EQ(CUIRoot::SingletonPtr(), &root);
  EXPECT_EQ(root.GetEleType(), NEngine::DX_ELE_ROOT);
  EXPECT_TRUE(root._GetEnableMouse());
  // ASSERT rather than EXPECT, because the loop below indexes children 0 to 3.
  ASSERT_EQ(root.GetChildCount(), 4u);
  // Child order is game, agcy, subo, peak, so the game level is drawn first and the peak level
  // last.
  EXPECT_EQ(root.GetChildAt(0), root.GetGameLevel());
  EXPECT_EQ(root.GetChildAt(1), root.GetAgcyLevel());
  EXPECT_EQ(root.GetChildAt(2), root.GetSuboLevel());
  EXPECT_EQ(root.GetChildAt(3), root.GetPeakLevel());
  for (DWORD i = 0; i < 4; ++i) {
    EXPECT_TRUE(root.GetChildAt(i)->_GetEnableMouse());
    EXPECT_EQ(root.GetChildAt(i)->GetEleType(), NEngine::DX_ELE_CONTAINER);
  }
}

TEST(UIRootTest, LevelsTakeElementsAndTheGameLevelMoves) {
  NEngine::CDxElement peak, subo, agcy, game;
  {
    CUIRoot root;
    root.AddPeakLevel(&peak);
    root.AddSuboLevel(&subo);
    root.AddAgcyLevel(&agcy);
    root.AddGameLevel(&game);
    EXPECT_EQ(peak._GetParent(), root.GetPeakLevel());
    EXPECT_EQ(subo._GetParent(), root.GetSuboLevel());
    EXPECT_EQ(agcy._GetParent(), root.GetAgcyLevel());
    EXPECT_EQ(game._GetParent(), root.GetGameLevel());
    // SetGameDirect moves the whole game level. The game element sits at the level's origin, so
    // its real point becomes (12, 34).
    EXPECT_TRUE(root.SetGameDirect(12, 34));
    EXPECT_EQ(game.GetRealPoint(), SPoint(12, 34));
  }
  // The root went with its levels; the elements stay, detached.
  EXPECT_EQ(peak._GetParent(), nullptr);
  EXPECT_EQ(game._GetParent(), nullptr);
  // The singleton pointer is cleared when the root is destroyed.
  EXPECT_EQ(CUIRoot::SingletonPtr(), nullptr);
}

TEST(UIRootTest, TheSameCallbackHookedTwiceRunsTwiceAndUnhooksOneAtATime) {
  CUIRoot root;
  Listener l;
  // HookEvent returns the new holder's index in the name's list: 0, 1 and 2 here. Hooking an equal
  // holder again adds a second entry instead of replacing the first.
  EXPECT_EQ(root.HookEvent("EVT_TEST", TCallBack(&Listener::First, &l)), 0);
  EXPECT_EQ(root.HookEvent("EVT_TEST", TCallBack(&Listener::First, &l)), 1);
  EXPECT_EQ(root.HookEvent("EVT_TEST", TCallBack(&Listener::Second, &l)), 2);
  // The First holders return TR_HANDLED and Second returns 7. FireEvent runs all three in hook
  // order and passes back 7.
  EXPECT_EQ(root.FireEvent("EVT_TEST", CEventArgs()), 7) << "the last callback's answer";
  EXPECT_EQ(l.log, "first(EVT_TEST) first(EVT_TEST) second ");
  l.log.clear();
  // Only one of the two equal First holders goes, so the next fire logs first once, then second.
  root.UnHookEvent("EVT_TEST", TCallBack(&Listener::First, &l));
  root.FireEvent("EVT_TEST", CEventArgs());
  EXPECT_EQ(l.log, "first(EVT_TEST) second ");
}

TEST(UIRootTest, FiringAnUnhookedNameAnswersMinusOneAndEntersNothing) {
  CUIRoot root;
  Listener l;
  EXPECT_EQ(root.FireEvent("NOBODY", CEventArgs()), NEngine::TR_UNHANDLED);
  // A name that was never entered cannot be unhooked into existence either.
  root.UnHookEvent("NOBODY");
  root.HookEvent("EVT_TEST", TCallBack(&Listener::First, &l));
  // The one-argument form empties the EVT_TEST list but keeps the name entered.
  root.UnHookEvent("EVT_TEST");
  EXPECT_EQ(root.FireEvent("EVT_TEST", CEventArgs()), NEngine::TR_UNHANDLED) << "the name stays with an empty list";
  EXPECT_EQ(l.log, "");
}

TEST(UIRootTest, ACallbackThatUnhooksItselfDoesNotMakeTheNextOneBeSkipped) {
  CUIRoot root;
  Listener l;
  l.root = &root;
  l.unhookSelf = true;
  // With unhookSelf set, First removes its own holder while FireEvent is walking the list. Second,
  // hooked after it, must still run in the same fire and still supply the result 7.
  root.HookEvent("EVT_TEST", TCallBack(&Listener::First, &l));
  root.HookEvent("EVT_TEST", TCallBack(&Listener::Second, &l));
  EXPECT_EQ(root.FireEvent("EVT_TEST", CEventArgs()), 7);
  EXPECT_EQ(l.log, "first(EVT_TEST) second ");
  l.log.clear();
  root.FireEvent("EVT_TEST", CEventArgs());
  // The second fire shows that the removal took effect: only Second is left.
  EXPECT_EQ(l.log, "second ");
}

TEST(UIRootTest, UnhookByOwnerRemovesOneHolderOfThatObjectPerCall) {
  CUIRoot root;
  Listener mine, theirs;
  root.HookEvent("EVT_TEST", TCallBack(&Listener::Second, &theirs));
  root.HookEvent("EVT_TEST", TCallBack(&Listener::Second, &mine));
  root.HookEvent("EVT_TEST", TCallBack(&Listener::First, &mine));
  // Unhooking by owner removes the earliest holder whose target is mine, here mine's Second.
  // Mine's First holder and theirs' holder stay, so mine logs only first.
  root.UnHookEvent("EVT_TEST", &mine);
  root.FireEvent("EVT_TEST", CEventArgs());
  EXPECT_EQ(theirs.log, "second ");
  EXPECT_EQ(mine.log, "first(EVT_TEST) ");
}

TEST(UIRootTest, UnhookAllEmptiesEveryListAndDisabledFiringRunsNothing) {
  CUIRoot root;
  Listener l;
  root.HookEvent("A", TCallBack(&Listener::Second, &l));
  root.HookEvent("B", TCallBack(&Listener::Second, &l));
  // While the root is disabled, FireEvent returns TR_UNHANDLED without calling A's holder, so
  // l.log stays empty.
  root._SetEnable(false);
  EXPECT_EQ(root.FireEvent("A", CEventArgs()), NEngine::TR_UNHANDLED);
  root._SetEnable(true);
  // UnHookEventAll clears every name's list, so A and B both answer TR_UNHANDLED afterwards.
  root.UnHookEventAll();
  EXPECT_EQ(root.FireEvent("A", CEventArgs()), NEngine::TR_UNHANDLED);
  EXPECT_EQ(root.FireEvent("B", CEventArgs()), NEngine::TR_UNHANDLED);
  EXPECT_EQ(l.log, "");
  // An empty holder counts as unhandled.
  root.HookEvent("C", TCallBack());
  EXPECT_EQ(root.FireEvent("C", CEventArgs()), NEngine::TR_UNHANDLED);
}

TEST(UIRootTest, PermuteScrollKeepsOneSink) {
  CUIRoot root;
  auto* first = reinterpret_cast<NEngine::IScrollSink*>(0x1000);
  auto* second = reinterpret_cast<NEngine::IScrollSink*>(0x2000);
  // With false, PermuteScroll installs the given sink in place of any current one. With true, it
  // clears the sink only when the given one is the current one.
  EXPECT_TRUE(root.PermuteScroll(first, false));
  EXPECT_EQ(root.GetScrollSink(), first);
  EXPECT_TRUE(root.PermuteScroll(second, true));
  EXPECT_EQ(root.GetScrollSink(), first) << "removing another sink changes nothing";
  root.PermuteScroll(second, false);
  EXPECT_EQ(root.GetScrollSink(), second);
  // Removing the current sink leaves none.
  root.PermuteScroll(second, true);
  EXPECT_EQ(root.GetScrollSink(), nullptr);
}

TEST(UIRootTest, ElementsOfTheLevelsAreRoutedLikeAnyOther) {
  CUIRoot root;
  // The root gets a size so that the point (5, 5) falls inside it.
  root._SetSize(SSize(200, 200));
  NEngine::CDxElement button;
  button._SetSize(SSize(20, 20));
  button._SetEnableMouse(true);
  root.AddPeakLevel(&button);
  root.SetGameDirect(50, 50);
  qvtest::EventRecorder recorder;
  recorder.Watch(&button, "button");
  // The press and release at (5, 5) land inside the 20 by 20 button in the peak level, so the
  // button gets down, up and then a click.
  root.LButtonDown(qvtest::Mouse(5, 5));
  root.LButtonUp(qvtest::Mouse(5, 5));
  EXPECT_EQ(recorder.Take({"EVT_HOVER", "EVT_MOVE"}), "button:EVT_LDOWN button:EVT_LUP button:EVT_LCLICK");
  root.MouseLeaved(qvtest::Mouse(0, 0));
}

}  // namespace
