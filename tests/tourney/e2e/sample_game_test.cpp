// The sample game in the match hall: the real frame and stage load "games\sample\sample.dll"
// (listed in Games.xml with its digest), the game connection goes to a scripted game server, and
// the player plays the three rounds with clicks on the game's move buttons. Each move goes out
// on the game connection and the server's answer shows in the game's view and reaches the
// result log. Pictures of the view are saved in QV_SAMPLE_PICTURES (default: qv_samples in the
// temporary folder): sample_game_vs_start.png, sample_game_vs_middle.png and sample_game_vs_end.png
// (the match-start animation the game plays when the server starts it), sample_game_start.png,
// sample_game_round1.png, sample_game_over.png.
//
// The frame runs in a child process: it changes the current directory to the program folder and
// builds the process's one engine, stage and global state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/net/json_text.h"
#include "engine/render/render_system.h"
#include "games/sample/sample_game.h"
#include "platform/backend/renderer.h"
#include "platform/d3d9/d3d9.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/input/input.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/platform/win32/child_process.h"
#include "tests/support/sample_pictures.h"
#include "tests/support/testbed_server.h"
#include "tests/tourney/e2e/frame_picture.h"
#include "tests/tourney/hosting/game_program_folder.h"
#include "tourney/app/circus_frame.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace {

namespace fs = std::filesystem;

const char* const kPictures[] = {"sample_game_start.png", "sample_game_round1.png", "sample_game_over.png"};
const char* const kAnimationPictures[] = {"sample_game_vs_start.png", "sample_game_vs_middle.png",
                                          "sample_game_vs_end.png"};
// The player's moves (rock, paper, paper) against the table's (scissors, scissors, rock): won,
// lost, won.
const int kMoves[] = {0, 1, 1};

// The middle of a move button in the normal window: the view at (300, 200), the buttons 80 x 32
// from (60, 254), 130 apart.
POINT MoveButton(int move) { return {300 + 60 + 130 * move + 40, 200 + 254 + 16}; }


void Click(CCircusFrame& frame, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  HWND window = frame.GetWindowsHdwd();
  frame.OnMouseEvent(window, WM_MOUSEMOVE, 0, where);
  frame.OnMouseEvent(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  frame.OnMouseEvent(window, WM_LBUTTONUP, 0, where);
}

// The start animation the game plays when the server starts it (a frame is shown, and the next
// one counted, on each 100 ms step of the engine's game timers, which the test's message pump
// ticks as the engine's loop would): its start (the title coming in), its middle (the panels in
// place, VS and the countdown) and its end (the panels going out); then the table, once it has
// hidden itself.
void SaveStartAnimation(CCircusFrame& frame, CBeginAnim& animation, const std::string& out) {
  EXPECT_TRUE(animation._GetVisiable());
  const struct {
    int frame;
    const char* picture;
  } moments[] = {{2, kAnimationPictures[0]}, {22, kAnimationPictures[1]}, {47, kAnimationPictures[2]}};
  for (const auto& moment : moments) {
    EXPECT_TRUE(qvtest::PumpUntil([&] {
      frame.TimerRate(timeGetTime());
      return animation.GetCurFrame() >= moment.frame || animation.IsStop();
    }));
    EXPECT_FALSE(animation.IsStop()) << moment.picture;
    EXPECT_TRUE(qvtest::SaveFramePicture(frame, out + moment.picture));
  }
  EXPECT_TRUE(qvtest::PumpUntil([&] {
    frame.TimerRate(timeGetTime());
    return !animation._GetVisiable();
  }));
}

TEST(SampleGameChild, PlaysThreeRoundsWithClicks) {
  const std::string folder = qvtest::ChildRole("QV_SAMPLE_GAME_FOLDER");
  if (folder.empty()) GTEST_SKIP() << "runs as a child only";
  const int port = std::atoi(std::getenv("QV_SAMPLE_GAME_PORT"));
  const int lobbyPort = std::atoi(std::getenv("QV_SAMPLE_LOBBY_PORT"));
  fs::current_path(folder);
  std::string boxes;
  qvwin::test::SetMessageBoxHandler([&](HWND, const char* text, const char* caption, UINT) {
    boxes += std::string(caption) + "|" + text + "\n";
    return IDOK;
  });
  CGlobalUnit& unit = g_GlobalUnit;
  std::strcpy(unit.m_szNickName, "Alice");
  std::strcpy(unit.m_szAccount, "alice");
  unit.m_cbStartWndMode = 1;
  unit.m_dwWndMode = 1;
  auto* frame = new CCircusFrame("");
  const std::string pack = folder + "/data\\circus";
  ASSERT_TRUE(frame->LoadResource(pack.c_str(), NEngine::RES_IMAGE_PACK, false));
  ASSERT_TRUE(unit.InitGlobalUnit("sample"));
  // The test program's own folder holds no "data\circus" packs: their boxes are not asked about.
  boxes.clear();
  // The program folder is the generated one, not the test program's; the name as the command
  // line gives it.
  std::strcpy(unit.m_szGameName, "sample");
  std::snprintf(unit.m_szRootPath, sizeof unit.m_szRootPath, "%s/", folder.c_str());
  std::snprintf(unit.m_szGameLibrary, sizeof unit.m_szGameLibrary, "%s/games\\sample\\sample.dll", folder.c_str());
  std::snprintf(unit.m_szGameFolder, sizeof unit.m_szGameFolder, "%s/games\\sample", folder.c_str());
  frame->SetLinkValues("u10001", 1, static_cast<uint16_t>(lobbyPort), 0x0100007Fu);
  ASSERT_TRUE(frame->PermuteWndMode(1));
  ASSERT_TRUE(frame->InitFrame());
  CCircusStage* stage = frame->GetStage();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->GetGameClient(), nullptr) << boxes;
  // The white-box read of the game's state tells when it waits for a move; everything else the
  // test sees from outside (the server's record, the stage, the pictures).
  auto* game = static_cast<CSampleGame*>(stage->GetGameClient());
  ASSERT_TRUE(stage->GetGameSocket().ConnectMesh("127.0.0.1", static_cast<uint16_t>(port)));
  const std::string out = qvtest::SamplePictureFolder() + "/" + std::getenv("QV_SAMPLE_GAME_PICTURES");
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(qvtest::PumpUntil([&] { return game->IsWaitingForMove() && game->GetRound() == round; }))
        << "round " << round;
    if (round == 1) {
      SaveStartAnimation(*frame, game->GetBeginAnim(), out);
      EXPECT_TRUE(qvtest::SaveFramePicture(*frame, out + kPictures[0]));
    }
    Click(*frame, MoveButton(kMoves[round - 1]));
    ASSERT_TRUE(qvtest::PumpUntil([&] { return stage->GetGameBalanceCount() == round; })) << "round " << round;
    if (round == 1) { EXPECT_TRUE(qvtest::SaveFramePicture(*frame, out + kPictures[1])); }
  }
  // The end of the game: no move is waited for any more.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return !game->IsWaitingForMove(); }));
  qvtest::Drain();
  EXPECT_TRUE(qvtest::SaveFramePicture(*frame, out + kPictures[2]));
  EXPECT_EQ(boxes, "");
  qvwin::test::ClearMessageBoxHandler();
  unit.ReleaseGlobalViews();
  delete frame;
  std::exit(::testing::Test::HasFailure() ? 1 : qvtest::kChildPassed);
}

// The game server's side of the three rounds: the login, the start, and each move answered.
// Files of the test bed are UTF-8; it sends their texts as GBK.
const char kScript[] = u8R"({"steps": [
  {"expect": "onConnect"},
  {"send": [{"func": "loginResult", "args": [1]}, {"func": "sampleStart", "args": [3, 42, "Alice", "庄家"]}]},
  {"expect": "sampleMove", "args": [1, 0], "timeout": 60},
  {"send": {"func": "sampleResult", "args": [1, 0, 2, 1, 1, 0]}},
  {"expect": "sampleMove", "args": [2, 1], "timeout": 60},
  {"send": {"func": "sampleResult", "args": [2, 1, 2, -1, 1, 1]}},
  {"expect": "sampleMove", "args": [3, 1], "timeout": 60},
  {"send": [{"func": "sampleResult", "args": [3, 1, 0, 1, 2, 1]}, {"func": "sampleOver", "args": [2, 1]}]},
  {"expect_close": 120}
]})";

// Runs the child's three rounds against the game server started with these words, and returns
// the moves the server received, one "[round,move]" a line.
std::string PlayAgainst(const std::string& kind, std::vector<std::string> words, const std::string& picturePrefix) {
  qvtest::GameProgramFolder folder;
  const std::string root = folder.Root();
  folder.WriteContent();
  const std::string library = folder.Install(QV_SAMPLE_PLUGIN, "sample");
  folder.WriteGamesList({library});
  const std::string record = root + "game.jsonl";
  words.push_back("--record");
  words.push_back(record);
  for (std::string& word : words) {
    if (word == "SCRIPT") {
      word = root + "game.json";
      qvtest::WriteText(word, kScript);
    }
  }
  qvtest::TestbedServer server(kind, words);
  EXPECT_GT(server.port(), 0);
  // A lobby that takes the match hall's link and says nothing: the match hall shows no box.
  const std::string quiet = root + "lobby.json";
  qvtest::WriteText(quiet, "[]");
  qvtest::TestbedServer lobby("framed", {"--script", quiet});
  EXPECT_GT(lobby.port(), 0);
  const std::string out = qvtest::SamplePictureFolder();
  for (const char* picture : kPictures) fs::remove(fs::path(out) / (picturePrefix + picture));
  for (const char* picture : kAnimationPictures) fs::remove(fs::path(out) / (picturePrefix + picture));
  const pid_t child = qvtest::StartChildTest("SampleGameChild.PlaysThreeRoundsWithClicks",
                                             {"QV_SAMPLE_GAME_FOLDER=" + root.substr(0, root.size() - 1),
                                              "QV_SAMPLE_GAME_PORT=" + std::to_string(server.port()),
                                              "QV_SAMPLE_LOBBY_PORT=" + std::to_string(lobby.port()),
                                              "QV_SAMPLE_GAME_PICTURES=" + picturePrefix});
  EXPECT_EQ(qvtest::WaitChildTest(child), qvtest::kChildPassed);
  server.Stop();
  std::string moves;
  for (const Json::Value& message : qvtest::RecordsOfType(record, "message")) {
    if (message["func"].asString() == "sampleMove") moves += NEngine::WriteCompactJson(message["message"]["args"]);
  }
  return moves;
}

TEST(SampleGameTest, ThePlayerPlaysThreeRoundsWithClicks) {
  EXPECT_EQ(PlayAgainst("framed", {"--script", "SCRIPT"}, ""), "[1,0]\n[2,1]\n[3,1]\n");
  const std::string out = qvtest::SamplePictureFolder();
  qvwin::backend::Image images[3];
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(qvwin::backend::DecodeImageFile(out + "/" + kPictures[i], &images[i], nullptr));
  // The player's hand (at (370, 288) in the window) shows once a round is played.
  auto pixel = [](const qvwin::backend::Image& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
  };
  EXPECT_NE(pixel(images[0], 420, 338), pixel(images[1], 420, 338)) << "the hand of round 1";
  // The start animation: the left panel's board (its place (37, 254) from the animation's (112, 80))
  // is in the middle picture and not at the start.
  qvwin::backend::Image vs[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(qvwin::backend::DecodeImageFile(out + "/" + kAnimationPictures[i], &vs[i], nullptr));
  }
  EXPECT_NE(pixel(vs[0], 112 + 37 + 40, 80 + 254 + 50), pixel(vs[1], 112 + 37 + 40, 80 + 254 + 50));
  EXPECT_EQ(pixel(vs[0], 112 + 37 + 40, 80 + 254 + 50), pixel(images[0], 112 + 37 + 40, 80 + 254 + 50));
}

// The same rounds against the test bed's game server, whose game rules (rules/sample.py) answer
// each move.
TEST(SampleGameTest, TheGameServersRulesAnswerEveryMove) {
  EXPECT_EQ(PlayAgainst("match", {"--field-port", "0", "--rules", "sample"}, "rules_"), "[1,0]\n[2,1]\n[3,1]\n");
}

}  // namespace
