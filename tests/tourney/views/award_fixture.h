// The stage with the award dialog's and the golden-egg draw's pictures registered (plain pictures
// of the strips' sizes, so each strip's cells can be told by its clip rectangle), its timers run
// by the test clock and its mouse input injected at the UI root.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/net/expand_socket.h"
#include "engine/net/json_text.h"
#include "engine/resources/resource_types.h"
#include "platform/backend/renderer.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/plain_pictures.h"
#include "tests/tourney/stage/stage_fixture.h"
#include "tourney/views/auric_ernie.h"
#include "tourney/views/hammer.h"
#include "tourney/views/lottery_dlg.h"

namespace qvtest {

class AwardFixture : public StageFixture {
 protected:
  void SetUp() override {
    CGlobalUnit& unit = g_GlobalUnit;
    std::strcpy(unit.m_szNickName, "Alice");
    std::strcpy(unit.m_szAccount, "alice");
    std::strcpy(unit.m_szMatchName, "欢乐斗地主 第1场");
    std::strcpy(unit.m_szCaption, "欢乐斗地主比赛大厅");
    unit.m_cbStartWndMode = 2;
    StartStage();
    // From here the engine's timers follow the test clock alone.
    qvwin::test::UseManualClock(GetTickCount());
    // The pointer comes into the window away from the dialogs.
    MoveTo(SPoint(1, 1));
  }

  // The size of a strip's picture: its cells a row side by side, its rows stacked.
  static SIZE StripSize(const tagSpriteStrip& strip) {
    const int rows = (strip.nFrames + strip.nPerRow - 1) / strip.nPerRow;
    return {static_cast<LONG>(strip.nPerRow * strip.fWidth), static_cast<LONG>(rows * strip.fHeight)};
  }

  void LoadPictures() override {
    qvtest::PlainPictures pictures = {
        {"circus\\egg\\hammer.png", StripSize(CHammer::kStrip)},
        {"circus\\egg\\lottry.png", {360, 150}},
        {"circus\\egg\\insure.png", {240, 24}},
        {"circus\\egg\\serial.png", {130, 16}},
        {"circus\\meed\\panel_2.png", {480, 360}},
        {"circus\\meed\\insure.png", {240, 24}},
        {"circus\\meed\\exit.png", {240, 24}},
    };
    for (int32_t kind = 0; kind < 4; ++kind)
      pictures.push_back({"circus\\egg\\" + std::to_string(kind) + ".png", StripSize(CAuricErnie::Animation(kind))});
    const char* strips[] = {"panel_3", "ren2", "hua1", "hua2", "hua3"};
    for (int s = 0; s < CLotteryDlg::kStrips; ++s)
      pictures.push_back({std::string("circus\\meed\\") + strips[s] + ".png",
                          StripSize(CLotteryDlg::StripOf(static_cast<CLotteryDlg::Strip>(s)))});
    qvtest::LoadPlainPictures(engine_, "award", pictures, 0xFFC08020u);
  }

  // One engine tick `ms` milliseconds later.
  void Tick(DWORD ms) {
    qvwin::test::AdvanceManualClock(ms);
    engine_.TimerRate(timeGetTime());
  }
  // `ms` of ticks of 10 ms.
  void Run(DWORD ms) {
    for (DWORD t = 0; t < ms; t += 10) Tick(10);
  }
  void MoveTo(SPoint at) { root_.MouseMoved(Mouse(at.x, at.y)); }
  void Click(SPoint at) {
    root_.MouseMoved(Mouse(at.x, at.y));
    root_.LButtonDown(Mouse(at.x, at.y, 0x0001));
    root_.LButtonUp(Mouse(at.x, at.y));
  }
  // The middle of an element on the screen.
  static SPoint Middle(NEngine::CDxElement& element) {
    SPoint at = element._GetPos();
    for (NEngine::CDxElement* up = element._GetParent(); up; up = up->_GetParent()) at += up->_GetPos();
    return SPoint(at.x + element._GetWidth() / 2, at.y + element._GetHeight() / 2);
  }
  static RECT RenderRect() {
    RECT render = {0, 0, 0, 0};
    NEngine::CDxEngine::SingletonPtr()->GetRenderRect(&render);
    return render;
  }
  // A game-server message as the game connection fires it on the stage's hooks.
  void Game(const char* name, const char* args) {
    Json::Value value(Json::objectValue);
    Json::Value parsed;
    ASSERT_TRUE(NEngine::ParseJsonText(args, std::strlen(args), parsed)) << args;
    value["func"] = name;
    value["args"] = parsed;
    NEngine::CExpandSocket& socket = stage_.GetGameSocket();
    socket.FireEvent(name, NEngine::SocketEvent(&socket, value));
  }
  // The clip rectangle of an image as "left,top,right,bottom".
  static std::string Clip(NEngine::CDxImage& image) {
    const NEngine::CRect& r = image.GetCliperRect();
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
};

}  // namespace qvtest
