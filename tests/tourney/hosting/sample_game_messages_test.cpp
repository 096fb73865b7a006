// The sample game's own messages on the game connection: a message of another shape (missing or
// wrongly typed arguments, a round that is not the one played, a move out of turn) is dropped,
// never guessed at; the packs beside the library are registered whether or not it has pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/net/json_text.h"
#include "games/sample/sample_game.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/support/test_engine.h"
#include "tests/tourney/hosting/game_program_folder.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace {

class SampleGameMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.InitEngine(&root_));
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes_ += std::string(caption) + "|" + text + "\n";
      return IDOK;
    });
    folder_.WriteContent();
    folder_.WriteGamesList({folder_.Install(QV_SAMPLE_PLUGIN, "sample")});
    CGlobalUnit& unit = g_GlobalUnit;
    std::snprintf(unit.m_szRootPath, sizeof unit.m_szRootPath, "%s", folder_.Root().c_str());
    std::strcpy(unit.m_szGameName, "sample");
    std::snprintf(unit.m_szGameLibrary, sizeof unit.m_szGameLibrary, "%s", folder_.LibraryPath("sample").c_str());
  }
  void TearDown() override { qvwin::test::ClearMessageBoxHandler(); }

  CSampleGame* Load() {
    if (!stage_.LoadGame(3, g_GlobalUnit.m_szGameLibrary)) return nullptr;
    return static_cast<CSampleGame*>(stage_.GetGameClient());
  }
  // A message from the game server as the game connection fires it.
  void FromServer(const char* name, const char* args) {
    Json::Value message(Json::objectValue);
    ASSERT_TRUE(NEngine::ParseJsonText(args, std::strlen(args), message["args"])) << args;
    message["func"] = name;
    NEngine::CExpandSocket& socket = stage_.GetGameSocket();
    socket.FireEvent(name, NEngine::SocketEvent(&socket, message));
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  CCircusStage stage_;
  qvtest::GameProgramFolder folder_;
  std::string boxes_;
};

TEST_F(SampleGameMessages, AStartOfAnotherShapeStartsNothing) {
  CSampleGame* game = Load();
  ASSERT_NE(game, nullptr) << boxes_;
  for (const char* args : {"[]", "[3, 1, \"Alice\"]", "[\"3\", 1, \"Alice\", \"B\"]", "[3, 1, 5, \"B\"]",
                           "[0, 1, \"Alice\", \"B\"]", "[100, 1, \"Alice\", \"B\"]", "{\"rounds\": 3}", "null"}) {
    FromServer("sampleStart", args);
    EXPECT_FALSE(game->IsWaitingForMove()) << args;
    EXPECT_EQ(game->GetRound(), 0) << args;
  }
}

TEST_F(SampleGameMessages, AResultOfAnotherShapeOrRoundIsDropped) {
  CSampleGame* game = Load();
  ASSERT_NE(game, nullptr) << boxes_;
  FromServer("sampleStart", "[2, 7, \"Alice\", \"%s%n\"]");
  ASSERT_TRUE(game->IsWaitingForMove());
  for (const char* args : {"[]", "[1, 0, 2, 1, 1]", "[2, 0, 2, 1, 1, 0]", "[1, \"0\", 2, 1, 1, 0]", "[1.5, 0, 2, 1, 1, 0]"}) {
    FromServer("sampleResult", args);
    EXPECT_EQ(game->GetRound(), 1) << args;
    EXPECT_EQ(stage_.GetGameBalanceCount(), 0) << args;
  }
  FromServer("sampleOver", "[\"2\", 1]");
  EXPECT_TRUE(game->IsWaitingForMove()) << "a broken end is no end";
  // A result for the round played counts, even one the player did not send: the server rules.
  FromServer("sampleResult", "[1, 0, 2, 1, 1, 0]");
  EXPECT_EQ(stage_.GetGameBalanceCount(), 1);
  EXPECT_EQ(game->GetRound(), 2);
  EXPECT_EQ(boxes_, "");
}

TEST_F(SampleGameMessages, AGameWithoutPicturesStillLoadsWithItsSounds) {
  std::filesystem::remove(folder_.Root() + "games/sample/sample.enc");
  ASSERT_NE(Load(), nullptr);
  EXPECT_EQ(boxes_, "") << "the sound pack is there; no picture pack is asked for";
}

}  // namespace
