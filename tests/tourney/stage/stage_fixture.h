// The match hall's stage on a headless engine with the global views, for tests that drive its
// game and field connections: system boxes are answered OK and noted as "caption|text" lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/elements/ui_root.h"
#include "platform/test/clock.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/support/test_engine.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace qvtest {

class StageFixture : public ::testing::Test {
 protected:
  // The match the stage tests play: Alice's first match of the card game, its game server on
  // the loopback address at `gamePort`, in the small window.
  static void SetAlicesMatch(uint16_t gamePort) {
    CGlobalUnit& unit = g_GlobalUnit;
    std::strcpy(unit.m_szNickName, "Alice");
    std::strcpy(unit.m_szAccount, "alice");
    std::strcpy(unit.m_szMatchName, "欢乐斗地主 第1场");
    std::strcpy(unit.m_szCaption, "欢乐斗地主比赛大厅");
    std::strcpy(unit.m_szGameHost, "127.0.0.1");
    std::strcpy(unit.m_szLoginToken, "tok-1");
    unit.m_wGamePort = gamePort;
    unit.m_lItemSerial = 11;
    unit.m_wConnectCode = 5;
    unit.m_dwStageCounter = 1;
    unit.m_cbStartWndMode = 1;
  }
  // Builds the stage for the global state the test set, with the stage header due.
  void StartStage() {
    g_GlobalUnit.m_cbStageHeader = 1;
    ASSERT_TRUE(engine_.InitEngine(&root_));
    LoadPictures();
    ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root_));
    stage_.InitStage("u10001", 5);
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      systemBoxes_ += std::string(caption) + "|" + text + "\n";
      return IDOK;
    });
  }
  // Registers pictures with the started engine before the stage's views bind theirs.
  virtual void LoadPictures() {}
  void TearDown() override {
    qvwin::test::ClearMessageBoxHandler();
    qvwin::test::UseRealClock();
    g_GlobalUnit.ReleaseGlobalViews();
  }

  TestEngine engine_;
  NEngine::CUIRoot root_;
  CCircusStage stage_;
  std::string systemBoxes_;
};

}  // namespace qvtest
