// Loading the game client: the library is checked against Games.xml right before it is loaded,
// and every failure (refused by the check, not loadable, no export, another interface version)
// shows the "提示" box with its number and leaves the match hall without a game.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/elements/ui_root.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "tests/engine/support/test_engine.h"
#include "tests/tourney/hosting/game_program_folder.h"
#include "tourney/app/global_unit.h"
#include "tourney/stage/circus_stage.h"

namespace {

struct LoadCase {
  const char* title;
  const char* library;  // installed as games/<name>/<name>.dll
  const char* name;     // the game name of the command line
  bool listed;          // Games.xml lists the installed library
  bool gamesList;       // Games.xml is there at all
  bool changedAfterListing;
  bool loads;
};

class GameLoading : public ::testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.InitEngine(&root_));
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes_ += std::string(caption) + "|" + text + "\n";
      return IDOK;
    });
  }
  void TearDown() override { qvwin::test::ClearMessageBoxHandler(); }

  // Points the global state at the folder's game, as the command line and start-up do.
  void UseGame(const std::string& name) {
    CGlobalUnit& unit = g_GlobalUnit;
    std::snprintf(unit.m_szRootPath, sizeof unit.m_szRootPath, "%s", folder_.Root().c_str());
    std::snprintf(unit.m_szGameName, sizeof unit.m_szGameName, "%s", name.c_str());
    std::snprintf(unit.m_szGameLibrary, sizeof unit.m_szGameLibrary, "%s", folder_.LibraryPath(name).c_str());
  }

  qvtest::TestEngine engine_;
  NEngine::CUIRoot root_;
  CCircusStage stage_;
  qvtest::GameProgramFolder folder_;
  std::string boxes_;
};

TEST_P(GameLoading, LoadsOnlyAListedLibraryWithItsDigestAndTheExport) {
  const LoadCase& c = GetParam();
  const std::string installed = folder_.Install(c.library, c.name[0] == '.' ? "sample" : c.name);
  if (c.gamesList) folder_.WriteGamesList(c.listed ? std::vector<std::string>{installed} : std::vector<std::string>{});
  if (c.changedAfterListing) std::ofstream(installed, std::ios::app) << "x";
  // The game's packs beside its library: a loaded game registers them.
  if (c.loads) folder_.WriteContent();
  UseGame(c.name);
  EXPECT_EQ(stage_.LoadGame(3, g_GlobalUnit.m_szGameLibrary), c.loads);
  if (c.loads) {
    EXPECT_NE(stage_.GetGameClient(), nullptr);
    EXPECT_NE(stage_.GetGameView(), nullptr);
    EXPECT_EQ(boxes_, "");
  } else {
    EXPECT_EQ(stage_.GetGameClient(), nullptr);
    EXPECT_EQ(boxes_, "提示|-1\n") << "the failed load's box, -1 for a failure other than the system's";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameLoading,
    ::testing::Values(LoadCase{"RightDigest", QV_SAMPLE_PLUGIN, "sample", true, true, false, true},
                      LoadCase{"WrongDigest", QV_SAMPLE_PLUGIN, "sample", true, true, true, false},
                      LoadCase{"Unlisted", QV_SAMPLE_PLUGIN, "sample", false, true, false, false},
                      LoadCase{"NoGamesList", QV_SAMPLE_PLUGIN, "sample", true, false, false, false},
                      LoadCase{"NameNotPlain", QV_SAMPLE_PLUGIN, "../sample", true, true, false, false},
                      LoadCase{"MissingExport", QV_NOEXPORT_PLUGIN, "noexport", true, true, false, false},
                      LoadCase{"OtherInterfaceVersion", QV_OLDGAME_PLUGIN, "oldgame", true, true, false, false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.title); });

class GameLoadingSystemError : public GameLoading {};

TEST_F(GameLoadingSystemError, ALibraryThatCannotBeLoadedShowsTheSystemsErrorNumber) {
  // Listed with its digest, but not a library: the check passes and the load fails.
  const std::string installed = folder_.Install(QV_SAMPLE_PLUGIN, "broken");
  std::ofstream(installed, std::ios::trunc) << "not a library";
  folder_.WriteGamesList({installed});
  UseGame("broken");
  EXPECT_FALSE(stage_.LoadGame(3, g_GlobalUnit.m_szGameLibrary));
  EXPECT_EQ(boxes_, "提示|126\n") << "ERROR_MOD_NOT_FOUND";
  EXPECT_EQ(stage_.GetGameClient(), nullptr);
}

TEST_F(GameLoadingSystemError, AnEmptyPathLoadsNothingAndShowsNothing) {
  EXPECT_FALSE(stage_.LoadGame(3, ""));
  EXPECT_FALSE(stage_.LoadGame(3, nullptr));
  EXPECT_EQ(boxes_, "");
}

TEST_F(GameLoadingSystemError, UnloadingReleasesTheClientAndTakesItsViewOffTheScreen) {
  const std::string installed = folder_.Install(QV_SAMPLE_PLUGIN, "sample");
  folder_.WriteGamesList({installed});
  folder_.WriteContent();
  UseGame("sample");
  const DWORD before = root_.GetSuboLevel()->GetChildCount();
  ASSERT_TRUE(stage_.LoadGame(3, g_GlobalUnit.m_szGameLibrary));
  EXPECT_EQ(root_.GetSuboLevel()->GetChildCount(), before + 2)
      << "the game's view and its start animation above the stage";
  EXPECT_TRUE(stage_.UnloadGame());
  EXPECT_EQ(stage_.GetGameClient(), nullptr);
  EXPECT_EQ(root_.GetSuboLevel()->GetChildCount(), before);
}

}  // namespace
