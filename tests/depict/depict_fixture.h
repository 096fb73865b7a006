// The sign-up window as the lobby gets it (through the library's export), with the fake lobby
// as its sink, and a match record to fill.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "depict/depict_app.h"
#include "platform/test/window_capture.h"
#include "tests/depict/fake_item_depict.h"

namespace depicttest {

class DepictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    span = CreateSpanCircus(nullptr);
    ASSERT_NE(span, nullptr);
    dialog = static_cast<CDepictDlg*>(span->GetSignCircus());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->SetItemSink(&lobby));
    // A free match (condition 1) of the test bed's kind, by default.
    lobby.conditions[1] = {6, 1, true, "免费报名", ""};
    std::memset(&match, 0, sizeof match);
    match.wServerPort = 7300;
    match.nSignCount = 12;
    match.wDuration = 30;
    match.nMatchID = 1001;
    std::snprintf(match.szServerAddr, sizeof match.szServerAddr, "127.0.0.1");
    match.nMinPlayers = 3;
    match.nMaxPlayers = 100;
    std::snprintf(match.szMatchName, sizeof match.szMatchName, "欢乐斗地主 第1场");
    std::snprintf(match.szStartTime, sizeof match.szStartTime, "20:30");
    std::snprintf(match.szEnterFor, sizeof match.szEnterFor, "[[1,1]]");
    match.nPlayingCount = 4;
    std::snprintf(match.szSignAccount, sizeof match.szSignAccount, "alice");
    std::snprintf(match.szSignKey, sizeof match.szSignKey, "8fe4c11451281c094a6578e6ddbf5eed");
    match.nButtonState = 1;
    match.wGroupState = 3;
    std::snprintf(match.szNickName, sizeof match.szNickName, "Alice");
  }
  void TearDown() override {
    if (span) span->DestroySign();
  }

  // Loads the record and shows the window.
  void Show() {
    ASSERT_TRUE(dialog->SetMatchInfo(&match));
    dialog->ShowSign(SW_SHOW);
    dialog->UpdateWindow();
  }
  // A fresh lobby that knows the free condition, as the window's sink.
  void ResetLobby() {
    lobby = FakeItemDepict{};
    lobby.conditions[1] = {6, 1, true, "免费报名", ""};
    dialog->SetItemSink(&lobby);
  }
  bool Enabled(CWnd& control) { return control.IsWindowEnabled(); }
  bool Visible(CWnd& control) { return (control.GetStyle() & WS_VISIBLE) != 0; }

  ISpanCircus* span = nullptr;
  CDepictDlg* dialog = nullptr;
  FakeItemDepict lobby;
  tagSignMatchInfo match;
};

}  // namespace depicttest
