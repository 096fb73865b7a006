// The leave-game dialog in each of its modes, and its question naming the player who asks.
#include "parlor/rooms/out_control.h"

#include <gtest/gtest.h>

namespace {

// Visibility of the agree, refuse, cancel, force, request and confirm buttons, plus whether the
// request button takes the mouse. Look fills the fields in this order.
struct Shown {
  bool agree, refuse, cancel, force, request, confirm, requestEnabled;
};

// Reads the dialog's buttons into a Shown, field for field in aggregate order. Look therefore
// depends on the field order of Shown.
Shown Look(COutControl& dialog) {
  return {dialog.GetAgree()._GetVisiable(),  dialog.GetRefuse()._GetVisiable(),
          dialog.GetCancel()._GetVisiable(), dialog.GetForce()._GetVisiable(),
          dialog.GetRequest()._GetVisiable(), dialog.GetConfirm()._GetVisiable(),
          dialog.GetRequest()._GetEnableMouse()};
}

// The rows give the flags, the preset request count, the expected buttons, the title and the start
// of the body. Flag 1 shows cancel, force and request. Adding 8 (flags 9), or a request count of
// 2, turns the request button off, while a count of 1 leaves it on. Flag 2 shows only agree and
// refuse. Flag 4 shows only confirm. Flags 5 show flag 1's buttons plus confirm, with flag 4's
// title and body.
TEST(OutControl, EachModeShowsItsButtonsAndTexts) {
  struct Case {
    uint8_t flags;
    uint16_t requests;
    Shown shown;
    const char* title;
    const char* bodyStart;
  } cases[] = {
      {1, 0, {false, false, true, true, true, false, true}, "退出", "游戏正在进行中"},
      {9, 0, {false, false, true, true, true, false, false}, "退出", "游戏正在进行中"},
      {1, 2, {false, false, true, true, true, false, false}, "退出", "游戏正在进行中"},
      {1, 1, {false, false, true, true, true, false, true}, "退出", "游戏正在进行中"},
      {2, 0, {true, true, false, false, false, false, true}, "请求退出提示", "【】请求退出游戏"},
      {4, 0, {false, false, false, false, false, true, true}, "请求退出失败", "有玩家不同意您离开游戏"},
      {5, 0, {false, false, true, true, true, true, true}, "请求退出失败", "有玩家不同意您离开游戏"},
  };
  // A fresh dialog for each row, so no visibility is left over from the row before.
  for (const Case& c : cases) {
    COutControl dialog;
    dialog.InitOutControl();
    // Set before configuring, because the rows with counts 1 and 2 show that the request button's
    // mouse enabling depends on this count.
    dialog.m_wRequestCount = c.requests;
    EXPECT_TRUE(dialog.ConfigureOutControl(c.flags));
    const Shown s = Look(dialog);
    EXPECT_EQ(s.agree, c.shown.agree) << int(c.flags);
    EXPECT_EQ(s.refuse, c.shown.refuse) << int(c.flags);
    EXPECT_EQ(s.cancel, c.shown.cancel) << int(c.flags);
    EXPECT_EQ(s.force, c.shown.force) << int(c.flags);
    EXPECT_EQ(s.request, c.shown.request) << int(c.flags);
    EXPECT_EQ(s.confirm, c.shown.confirm) << int(c.flags);
    EXPECT_EQ(s.requestEnabled, c.shown.requestEnabled) << int(c.flags) << " " << c.requests;
    EXPECT_TRUE(dialog._GetVisiable());
    EXPECT_STREQ(dialog.GetTitle().c_str(), c.title) << int(c.flags);
    // rfind with position 0 only matches at the start, so this checks a prefix. The bodies carry
    // more text after it.
    EXPECT_EQ(std::string(dialog.GetBody().c_str()).rfind(c.bodyStart, 0), 0u) << int(c.flags);
  }
}

// A player name holding printf-style sequences ends up verbatim between the brackets of the
// question. A null name gives empty brackets, and the rest of the sentence is the same.
TEST(OutControl, TheQuestionNamesThePlayerAsPlainText) {
  COutControl dialog;
  dialog.InitOutControl();
  dialog.ConfigureOutControl(2, "Ann%s%n");
  EXPECT_STREQ(dialog.GetBody().c_str(), "【Ann%s%n】请求退出游戏,是否同意?");
  EXPECT_EQ(LeaveRequestQuestion(nullptr), "【】请求退出游戏,是否同意?");
}

// After InitOutControl the dialog is hidden and in mode control. An empty SetOutText returns false
// and keeps the request button. A non-empty text returns true, hides the request button and
// becomes the body. ShowOutControl(1) shows the dialog and ShowOutControl(2) hides it, and both
// return true.
TEST(OutControl, SetOutTextHidesTheRequestAndCancelHidesTheDialog) {
  COutControl dialog;
  dialog.InitOutControl();
  EXPECT_FALSE(dialog._GetVisiable());
  EXPECT_TRUE(dialog.IsModeCtrl());
  dialog.ConfigureOutControl(1);
  EXPECT_FALSE(dialog.SetOutText(""));
  EXPECT_TRUE(dialog.GetRequest()._GetVisiable());
  EXPECT_TRUE(dialog.SetOutText("body"));
  EXPECT_FALSE(dialog.GetRequest()._GetVisiable());
  EXPECT_STREQ(dialog.GetBody().c_str(), "body");
  dialog.OnCancel(NEngine::CEventArgs());
  EXPECT_FALSE(dialog._GetVisiable());
  EXPECT_TRUE(dialog.ShowOutControl(1));
  EXPECT_TRUE(dialog._GetVisiable());
  EXPECT_TRUE(dialog.ShowOutControl(2));
  EXPECT_FALSE(dialog._GetVisiable());
}

}  // namespace
