/*
 * Tests the lobby's notice box and status box. CEventNotify::ShowNotify takes a text, a style and
 * an id: the style picks the icon and its position, and the confirmation style moves the buttons.
 * An empty text is not shown, and id 0 is not recorded. The OK button runs a callback set earlier
 * with SetConfirm, while cancel only hides the box. CStatusDlg ignores a null text and answers
 * only its own timer id.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include "engine/events/event_set.h"
#include "parlor/app/common/event_names.h"
#include "parlor/views/panels/event_notify.h"
#include "parlor/views/panels/status_dlg.h"

namespace {

// Each case uses a fresh box. The box is always 270 x 140 with the message at x 75; only the
// icon's file, its place and the layout change with the style.
TEST(EventNotifyTest, CaptionIconLayoutAndIdAsATable) {
  struct Case {
    uint8_t style;
    const char* icon;
    SPoint at;
    bool confirm;
  } cases[] = {
      {2, "QV\\exitwnd\\error.png", SPoint(28, 39), false},
      {1, "QV\\exitwnd\\normal.png", SPoint(26, 48), false},
      {3, "QV\\exitwnd\\normal.png", SPoint(26, 48), false},  // the notice icon is set last and wins
      {100, "QV\\exitwnd\\normal.png", SPoint(26, 44), true},
  };
  for (const Case& c : cases) {
    CEventNotify box;
    box.InitEventNotify();
    box.ShowNotify("text", c.style, 5);
    // The caption bytes are the same for every style.
    EXPECT_STREQ(box.GetCaption().c_str(), "\xcc\xe1\xca\xbe") << int(c.style);  // "提示"
    EXPECT_STREQ(box.GetIconName().c_str(), c.icon) << int(c.style);
    EXPECT_EQ(box.GetIcon()._GetX(), c.at.x) << int(c.style);
    EXPECT_EQ(box.GetIcon()._GetY(), c.at.y) << int(c.style);
    EXPECT_EQ(box.IsConfirmLayout(), c.confirm) << int(c.style);
    EXPECT_TRUE(box._GetVisiable());
    EXPECT_EQ(box.GetNotifyID(), 5);
    EXPECT_EQ(box._GetWidth(), 270);
    EXPECT_EQ(box._GetHeight(), 140);
    // Between the caption band and the buttons: (30 + 140 - 18 - h) / 2, rounded.
    const float h = box.GetMessage()._GetHeight();
    // For example, a message 20 high gives (30 + 140 - 18 - 20) / 2 = 66, and 66 + 0.5 truncates
    // back to 66.
    EXPECT_EQ(box.GetMessage()._GetY(), static_cast<float>(static_cast<int>((30 + 140 - 18 - h) / 2 + 0.5f)));
    EXPECT_EQ(box.GetMessage()._GetX(), 75);
  }
}

// Style 0 keeps the icon of the showing before; the confirmation layout keeps its OK button
// where it put it for later showings.
TEST(EventNotifyTest, StyleZeroKeepsTheIconAndTheConfirmLayoutMovesOkForGood) {
  CEventNotify box;
  box.InitEventNotify();
  // OK starts at x 100 before any confirmation layout has been shown.
  EXPECT_EQ(box.GetOkButton()._GetX(), 100);
  box.ShowNotify("error", 2, -1);
  // Style 0 left the error icon from the showing before.
  box.ShowNotify("again", 0, -1);
  EXPECT_STREQ(box.GetIconName().c_str(), "QV\\exitwnd\\error.png");
  box.ShowNotify("buy?", CEventNotify::kConfirmLayout, -1);
  // The confirmation layout places cancel at (155, 105) and moves OK to (40, 105).
  EXPECT_EQ(box.GetCancelButton()._GetX(), 155);
  EXPECT_EQ(box.GetCancelButton()._GetY(), 105);
  EXPECT_EQ(box.GetOkButton()._GetX(), 40);
  EXPECT_EQ(box.GetOkButton()._GetY(), 105);
  // A plain showing afterwards turns the confirmation layout off but leaves OK where that layout
  // put it.
  box.ShowNotify("plain", 1, -1);
  EXPECT_FALSE(box.IsConfirmLayout());
  EXPECT_EQ(box.GetOkButton()._GetX(), 40);
  EXPECT_EQ(box.GetOkButton()._GetY(), 105);
}

TEST(EventNotifyTest, AnEmptyTextShowsNothingAndIdZeroIsNotRecorded) {
  CEventNotify box;
  box.InitEventNotify();
  // The empty text leaves the box hidden, but id 9 is still recorded.
  box.ShowNotify("", 1, 9);
  EXPECT_FALSE(box._GetVisiable());
  EXPECT_EQ(box.GetNotifyID(), 9);
  // Id 0 keeps the previous id, while -1 replaces it, so only zero is skipped.
  box.ShowNotify("shown", 0, 0);
  EXPECT_TRUE(box._GetVisiable());
  EXPECT_EQ(box.GetNotifyID(), 9);
  box.ShowNotify("shown", 0, -1);
  EXPECT_EQ(box.GetNotifyID(), -1);
}

// Globals written by the plain function callback. The count is reset at the start of the test that
// uses it.
int32_t g_confirmedValue = 0;
int g_confirmations = 0;
void RecordConfirmation(int32_t value) {
  g_confirmedValue = value;
  ++g_confirmations;
}

// The buttons' clicks: OK calls the callback with its value and hides the box (the callback stays
// for the next showing); cancel only hides; OK without a callback only hides.
TEST(EventNotifyTest, OkRunsTheConfirmCallbackAndHidesCancelOnlyHides) {
  g_confirmations = 0;
  CEventNotify box;
  box.InitEventNotify();
  box.ShowNotify("plain", 1, -1);
  // No callback is set yet, so OK only hides the box.
  box.GetOkButton().FireEvent(lobby_events::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_FALSE(box._GetVisiable());
  // Set before the showing; 4711 is the value handed back to the callback.
  box.SetConfirm(&RecordConfirmation, 4711);
  box.ShowNotify("buy?", CEventNotify::kConfirmLayout, -1);
  // Cancel hides the box without calling the callback.
  box.GetCancelButton().FireEvent(lobby_events::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_FALSE(box._GetVisiable());
  EXPECT_EQ(g_confirmations, 0);
  box.ShowNotify("buy?", CEventNotify::kConfirmLayout, -1);
  box.GetOkButton().FireEvent(lobby_events::EVT_LCLICK, NEngine::CEventArgs());
  EXPECT_FALSE(box._GetVisiable());
  EXPECT_EQ(g_confirmations, 1);
  EXPECT_EQ(g_confirmedValue, 4711);
  box.ShowNotify("buy?", CEventNotify::kConfirmLayout, -1);
  // A second confirm still reaches the callback, so the first OK did not clear it.
  box.OnConfirm();
  EXPECT_EQ(g_confirmations, 2);
}

// A null text leaves the box hidden. A real text shows at (20, 14), 150 wide, and OnGameTimer
// accepts kStatusTimer but refuses id 15.
TEST(StatusDlgTest, ANullTextDoesNothingAndTheTextIsOneLineOfSong12) {
  CStatusDlg status;
  status.InitStatusDlg();
  EXPECT_FALSE(status._GetVisiable());
  status.ShowStatus(nullptr);
  EXPECT_FALSE(status._GetVisiable());
  status.ShowStatus("正在连接游戏服务器,请稍后!");
  EXPECT_TRUE(status._GetVisiable());
  EXPECT_STREQ(status.GetStatusText().c_str(), "正在连接游戏服务器,请稍后!");
  EXPECT_EQ(status.GetStatusTextElement()._GetX(), 20);
  EXPECT_EQ(status.GetStatusTextElement()._GetY(), 14);
  EXPECT_EQ(status.GetStatusTextElement()._GetWidth(), 150);
  EXPECT_TRUE(status.OnGameTimer(CStatusDlg::kStatusTimer, 0, 0, 0));
  EXPECT_FALSE(status.OnGameTimer(15, 0, 0, 0));
}

}  // namespace
