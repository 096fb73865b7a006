// The stage's controls wired to the lobby link, clicked where they stand on the screen (mouse
// input at the scene root, as the window delivers it): the barter button, the face and the award
// link open the player's pages through the lobby ("OpenIndexUml" 1, 2, 0); the exit button and
// the title bar's close button leave; and the lobby's time shows on the title bar's clock digits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/json_text.h"
#include "engine/resources/resource_types.h"
#include "platform/backend/renderer.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/plain_pictures.h"
#include "tests/tourney/stage/stage_fixture.h"
#include "tests/tourney/stage/stand_in_peer.h"

namespace {

class StageWiring : public qvtest::StageFixture {
 protected:
  void SetUp() override {
    SetAlicesMatch(1);
    g_GlobalUnit.m_nMatchID = 5001;
    StartStage();
    MoveTo(SPoint(1, 1));
    ASSERT_TRUE(stage_.ConnectLobby("127.0.0.1", lobby_.Port()));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return !lobby_.heard.empty(); }));
    registered_ = lobby_.heard;
  }
  // The controls' pictures, of their strips' sizes: the clock's ten digits side by side.
  void LoadPictures() override {
    qvtest::PlainPictures pictures = {
        {"circus\\common\\barter.png", {80, 20}}, {"circus\\meed\\exit1.PNG", {180, 40}},
        {"circus\\close_b.png", {60, 20}},        {"circus\\close_s.png", {60, 20}},
        {"circus\\common\\num.png", {100, 12}},
    };
    // The award link's nine frames: its hit area is made with its first.
    for (int frame = 1; frame <= 9; ++frame) {
      pictures.push_back({"circus\\tool\\take\\take1\\" + std::to_string(frame) + ".png", {39, 36}});
    }
    qvtest::LoadPlainPictures(engine_, "stage-wiring", pictures, 0xFF4080C0u);
  }

  void MoveTo(SPoint at) { root_.MouseMoved(qvtest::Mouse(at.x, at.y)); }
  void Click(SPoint at) {
    MoveTo(at);
    root_.LButtonDown(qvtest::Mouse(at.x, at.y, 0x0001));
    root_.LButtonUp(qvtest::Mouse(at.x, at.y));
    MoveTo(SPoint(1, 1));
  }
  static SPoint Middle(NEngine::CDxElement& element) {
    SPoint at = element._GetPos();
    for (NEngine::CDxElement* up = element._GetParent(); up; up = up->_GetParent()) at += up->_GetPos();
    return SPoint(at.x + element._GetWidth() / 2, at.y + element._GetHeight() / 2);
  }
  // What a click at `at` sent the lobby: the stage sends a marker (page 9) after the click, and
  // the link keeps its order, so once the marker is heard everything the click sent is in, before
  // it. The marker is looked for only in what came after the click: an earlier one may still be
  // on its way.
  std::string HeardFromClick(SPoint at) {
    const std::string marker = "OpenIndexUml [{\"openindex\":9}]\n";
    const size_t from = lobby_.heard.size();
    Click(at);
    stage_.OpenIndexUml(9);
    EXPECT_TRUE(qvtest::PumpUntil([&] { return lobby_.heard.find(marker, from) != std::string::npos; }));
    const std::string since = lobby_.heard.substr(from);
    return since.substr(0, since.find(marker));
  }
  // What the lobby heard since the stage registered, once something came.
  std::string Heard() {
    qvtest::PumpUntil([&] { return lobby_.heard != registered_; });
    return lobby_.heard.substr(registered_.size());
  }

  qvtest::StandInPeer lobby_;
  std::string registered_;
};

TEST_F(StageWiring, TheBarterButtonTheFaceAndTheAwardLinkOpenTheirPagesThroughTheLobby) {
  const struct {
    const char* control;
    SPoint at;
    int page;
  } cases[] = {
      {"the barter button, right of the money", SPoint(165 + 20, 144 + 10), 1},
      {"the face", Middle(stage_.GetFace()), 2},
      // The mission strip at (220, 671), the link 615 in and 20 down, 39 x 36.
      {"the award link", SPoint(220 + 615 + 20, 671 + 20 + 18), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeardFromClick(c.at), "OpenIndexUml [{\"openindex\":" + std::to_string(c.page) + "}]\n") << c.control;
  }
  // In the small window the strip stands at (220, 479).
  ASSERT_TRUE(stage_.ApplyWindowMode(2));
  EXPECT_EQ(HeardFromClick(SPoint(220 + 615 + 20, 479 + 20 + 18)), "OpenIndexUml [{\"openindex\":0}]\n")
      << "the award link, small window";
}

// The exit button answers only once the awards showed it; then it leaves with "ExitCircus".
TEST_F(StageWiring, TheExitButtonLeavesOnceShown) {
  const SPoint exit(900 + 30, 607 + 20);
  Click(exit);
  stage_.SetAwarded(true);
  stage_.ShowExitButton();
  Click(exit);
  // The link keeps its order: a message of the first click would come before this one.
  EXPECT_EQ(Heard(), "ExitCircus [{\"itemSerial\":5001}]\n");
}

// The title bar's close button asks first before the awards, and leaves at once after them.
TEST_F(StageWiring, TheTitleBarsCloseButtonAsksBeforeTheAwardsAndLeavesAfter) {
  NEngine::CButton& close = stage_.GetCaptionView().GetCloseButton();
  Click(Middle(close));
  EXPECT_TRUE(stage_.GetCloseConfirm()._GetVisiable()) << "the close confirm asks";
  EXPECT_EQ(lobby_.heard, registered_);
  stage_.GetCloseConfirm().ShowOcclude(false);
  stage_.SetAwarded(true);
  Click(Middle(close));
  EXPECT_EQ(Heard(), "ExitCircus [{\"itemSerial\":5001}]\n");
}

// "timeFresh" sets the title bar's clock, which its digits show at the next second's tick.
TEST_F(StageWiring, TheLobbysTimeShowsOnTheTitleBarsClock) {
  Json::Value message;
  const char text[] = R"({"func": "timeFresh", "args": [[21, 5, 9]]})";
  ASSERT_TRUE(NEngine::ParseJsonText(text, sizeof text - 1, message));
  NEngine::CExpandSocket& link = stage_.GetLobbyLink();
  EXPECT_EQ(link.FireEvent("timeFresh", NEngine::SocketEvent(&link, message)), NEngine::TR_HANDLED);
  CCaptionView& caption = stage_.GetCaptionView();
  caption.OnGameTimer(CCaptionView::kTimerClock, 1000, 1, 0);
  std::string shown;
  for (int i = 0; i < CCaptionView::kDigitCount; ++i) {
    // Each digit of the 100-pixel strip is a cell 10 pixels wide.
    const NEngine::CRect& cell = caption.GetDigit(i).GetCliperRect();
    EXPECT_EQ(cell.right - cell.left, 10) << i;
    shown += static_cast<char>('0' + cell.left / 10);
  }
  EXPECT_EQ(shown, "210510");
}

}  // namespace
