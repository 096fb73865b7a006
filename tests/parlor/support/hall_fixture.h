// A hall with the global views, as the frame builds them, for the tests of rooms and games: a
// logged-in user, a program folder of the test's own, the games list, the test clock, and the
// test-only feed of the game-room store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/attemper.h"
#include "parlor/rooms/room_view_item.h"
#include "parlor/support/game_room_feed.h"
#include "parlor/views/panels/event_notify.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"

namespace qvtest {

// The digits a number shows, from its visible slots.
inline std::string ShownDigits(NEngine::CNumberImage& number) {
  std::string digits;
  for (int i = 0; i < number.GetSlotCount(); ++i) {
    NEngine::CIndexImage* slot = number.GetSlot(i);
    if (slot->_GetVisiable()) digits += static_cast<char>('0' + slot->GetIndexId());
  }
  return digits;
}

class HallGamesTest : public ::testing::Test {
 protected:
  static constexpr int32_t kUid = 77;

  void SetUp() override {
    qvwin::test::UseManualClock(5000000);
    savedUser_ = g_GlobalUnit.m_UserData;
    g_GlobalUnit.m_UserData.nUid = kUid;
    g_GlobalUnit.m_cbScreenMode = 1;
    g_GlobalUnit.m_cbViewMode = 2;
    root_ = std::make_unique<NEngine::CUIRoot>();
    hall_ = std::make_unique<CHallViewItem>();
    root_->AddChildAt(hall_.get(), 0);
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(root_.get(), "login", "caption"));
    ASSERT_TRUE(hall_->InitHallView(1));
    LoadEmptyGamesList();
  }
  void TearDown() override {
    g_GlobalUnit.ReleaseGlobalViews();
    hall_.reset();
    root_.reset();
    g_GlobalUnit.m_IdlerStore.Clear();
    g_GlobalUnit.m_UserData = savedUser_;
    g_GlobalUnit.m_cbViewMode = 2;
    qvwin::test::UseRealClock();
  }

  CAttemper& attemper() { return *CAttemper::SingletonPtr(); }
  CRoomViewItem* room() { return attemper().m_pRoomView; }
  // Moves the test clock on and runs the dispatcher's timers that are due.
  void Advance(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    attemper().OnTimerRate(timeGetTime());
  }
  // The text of the global message box, empty while it is hidden; hides it again.
  std::string TakeNotice() {
    CEventNotify* notify = g_GlobalUnit.m_pEventNotify;
    if (!notify || !notify->_GetVisiable()) return std::string();
    std::string text = notify->GetNotifyText().c_str();
    notify->_SetVisiable(false);
    return text;
  }
  static std::string Shown(NEngine::CNumberImage& number) { return ShownDigits(number); }
  // A kind 1 with game 10 ("cardgame.dll", installed) and its rooms 1..rooms.
  void AddCardGame(int rooms) {
    folder_.AddReadyModule("cardgame");
    feed_.AddKind(1, "Cards");
    feed_.AddGame(1, 10, "CardGame", "cardgame.dll", 2, 35);
    for (int i = 1; i <= rooms; ++i) feed_.AddRoom(1, 10, static_cast<uint16_t>(i), "Room", static_cast<uint16_t>(100 + i));
  }

  ProgramFolder folder_;
  GameRoomFeed feed_{g_GlobalUnit.m_IdlerStore};
  std::unique_ptr<NEngine::CUIRoot> root_;
  std::unique_ptr<CHallViewItem> hall_;
  tagLoginUser savedUser_{};
};

}  // namespace qvtest
