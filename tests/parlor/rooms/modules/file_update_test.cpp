// The game-module updater against the test bed's update server: a module that downloads and
// installs, one served slowly with its progress shown, one cut off, one missing (404) and one
// whose bytes differ from Games.xml's digest, each leaving the right files on disk.
#include "parlor/rooms/modules/file_update.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "gadgets/games_xml.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/panels/event_notify.h"
#include "platform/windows.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/rooms/room_fixture.h"
#include "tests/support/content_generator.h"
#include "tests/support/testbed_server.h"

namespace {

namespace fs = std::filesystem;
using qvtest::PumpUntil;
using qvtest::ReadText;


// Keeps the game id of the last module-installed event; -1 means no event since it was last reset.
class Installed {
 public:
  NEngine::TResult OnInstalled(const NEngine::CEventArgs& args) {
    // The downcast holds only for the arguments of EVT_MODULE_INSTALLED, the one event this
    // handler is hooked to.
    game = static_cast<const ModuleInstalledEvent&>(args).m_Game.wGameID;
    return NEngine::TR_HANDLED;
  }
  int game = -1;
};

// Runs one test-bed HTTP server and one temporary content folder for the whole suite. Each test
// reloads Games.xml and points the global root path and event notifier at its own objects, and
// TearDown puts both back.
class FileUpdateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id in the folder name keeps parallel runs apart. The static members are pointers
    // so they can be built here and freed in TearDownTestSuite.
    folder_ = new fs::path(fs::temp_directory_path() / ("qv-file-update-" + std::to_string(getpid())));
    // Clears anything left over from an earlier run under the same name.
    fs::remove_all(*folder_);
    // The server's controls name files, not ports: written once to start it, then the content
    // again with the server's address in Games.xml.
    ASSERT_FALSE(qvtest::GenerateLobbyContent(folder_->string(), "http://127.0.0.1:1/", "127.0.0.1", "", true).isNull());
    const fs::path web = *folder_ / "web";
    // The server serves the web folder and takes its per-resource controls from modules.json.
    server_ = new qvtest::TestbedServer("http", {"--root", web.string(), "--resources", (web / "modules.json").string()});
    ASSERT_GT(server_->port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->port()) + "/";
    // The second pass rewrites the content with this server's real address, so Games.xml's
    // download base points at it.
    listing_ = new Json::Value(qvtest::GenerateLobbyContent(folder_->string(), base, "127.0.0.1", "", true));
    ASSERT_FALSE(listing_->isNull());
  }
  static void TearDownTestSuite() {
    // The server is stopped before the folder it serves is removed.
    delete server_;
    delete listing_;
    fs::remove_all(*folder_);
    delete folder_;
  }
  void SetUp() override {
    ASSERT_NE(server_, nullptr);
    ASSERT_TRUE(list_.LoadFile((*folder_ / "web" / "update" / "Games.xml").c_str()));
    // Without a download base the updater would have no address to fetch modules from.
    ASSERT_NE(list_.GetDownloadBase()[0], '\0');
    std::memcpy(savedRoot_, g_GlobalUnit.m_szRootPath, sizeof savedRoot_);
    // Modules then install under the temporary folder's program/games/<stem>/ directory, which
    // ModuleFolder names.
    std::snprintf(g_GlobalUnit.m_szRootPath, sizeof g_GlobalUnit.m_szRootPath, "%s/program/", folder_->c_str());
    savedNotify_ = g_GlobalUnit.m_pEventNotify;
    notify_.InitEventNotify();
    // Notices go to notify_, whose text and visibility the tests read; TearDown restores the saved
    // notifier.
    g_GlobalUnit.m_pEventNotify = &notify_;
    // The updater is set up before it gets the games list and the install hook.
    update_.InitFileUpdate();
    update_.SetGamesList(&list_);
    update_.HookEvent(EVT_MODULE_INSTALLED, NEngine::CEventSet::TCallBack(&Installed::OnInstalled, &installed_));
  }
  void TearDown() override {
    g_GlobalUnit.m_pEventNotify = savedNotify_;
    std::memcpy(g_GlobalUnit.m_szRootPath, savedRoot_, sizeof savedRoot_);
  }

  tagGameItem Record(const char* module, uint16_t game = 9) {
    tagGameItem record;
    std::memset(&record, 0, sizeof record);
    // The kind is non-zero because, as ReportsAsTheDialogShowsThem checks, OnInsure does nothing
    // for kind 0. Game 9 is the id the install checks expect.
    record.wKindID = 4;
    record.wGameID = game;
    std::snprintf(record.szGameName, sizeof record.szGameName, "%s", "Game");
    std::snprintf(record.szModuleName, sizeof record.szModuleName, "%s", module);
    return record;
  }
  fs::path ModuleFolder(const std::string& stem) { return *folder_ / "program" / "games" / stem; }
  // Runs a download of the module's parts to its end: the install event or a box.
  bool Download(const char* module, uint8_t parts, std::set<std::string>* progress = nullptr) {
    const tagGameItem record = Record(module);
    // Parts is a bit set: 1 is the library, 4 the .aud and 8 the .mfd, as the files left on disk
    // show.
    EXPECT_TRUE(update_.SetUpdateItem(&record, parts));
    update_.ShowUpdate(1, "Game");
    // OnInsure is the dialog's OK action, which starts the download.
    update_.OnInsure(NEngine::CEventArgs());
    return PumpUntil([&] {
      // Progress text is sampled only while the bar is visible, and the set drops repeated
      // readings.
      if (progress && update_.GetProgressBar()._GetVisiable()) progress->insert(update_.GetProgressText().c_str());
      // The download ends with either the install event or the notice box, so a failure also
      // returns true.
      return installed_.game >= 0 || notify_._GetVisiable();
    });
  }
  // The files of a module folder, by name.
  std::set<std::string> FilesOf(const std::string& stem) {
    std::set<std::string> names;
    // A folder that does not exist yields an empty set rather than an iterator error.
    if (!fs::exists(ModuleFolder(stem))) return names;
    for (const auto& entry : fs::directory_iterator(ModuleFolder(stem))) names.insert(entry.path().filename().string());
    return names;
  }
  std::string Served(const std::string& name) {
    // Libraries are served from modules/games and every other part from modules/data.
    const bool library = name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0;
    return ReadText(*folder_ / "web" / "modules" / (library ? "games" : "data") / name);
  }

  static fs::path* folder_;
  static qvtest::TestbedServer* server_;
  static Json::Value* listing_;
  CGamesXml list_;
  CEventNotify notify_;
  CEventNotify* savedNotify_ = nullptr;
  // The memcpy calls assume 260 is the size of m_szRootPath.
  char savedRoot_[260];
  Installed installed_;
  CFileUpdate update_;
};

fs::path* FileUpdateTest::folder_ = nullptr;
qvtest::TestbedServer* FileUpdateTest::server_ = nullptr;
Json::Value* FileUpdateTest::listing_ = nullptr;

TEST_F(FileUpdateTest, AModuleDownloadsVerifiesAndReplacesTheOldOne) {
  fs::create_directories(ModuleFolder("goodgame"));
  // An old library is written first so the test can see it replaced by the served bytes.
  std::ofstream(ModuleFolder("goodgame") / "goodgame.dll") << "an old library";
  ASSERT_TRUE(Download("goodgame.dll", 1 | 4 | 8));
  EXPECT_EQ(installed_.game, 9);
  EXPECT_STREQ(notify_.GetNotifyText().c_str(), "游戏[Game]下载安装完成");
  // Exactly the three targets remain, so no staging file was left next to them.
  EXPECT_EQ(FilesOf("goodgame"), (std::set<std::string>{"goodgame.dll", "goodgame.aud", "goodgame.mfd"}));
  for (const char* name : {"goodgame.dll", "goodgame.aud", "goodgame.mfd"}) {
    EXPECT_EQ(ReadText(ModuleFolder("goodgame") / name), Served(name)) << name;
  }
  // A finished install hides the dialog and leaves no job running.
  EXPECT_FALSE(update_._GetVisiable());
  EXPECT_FALSE(update_.IsBusy());
}

TEST_F(FileUpdateTest, ASlowModuleShowsItsProgressOnTheWay) {
  std::set<std::string> progress;
  // The server delivers slowgame slowly, which gives the loop time to see reports partway through.
  ASSERT_TRUE(Download("slowgame.dll", 1 | 8, &progress));
  EXPECT_EQ(installed_.game, 9);
  EXPECT_EQ(FilesOf("slowgame"), (std::set<std::string>{"slowgame.dll", "slowgame.mfd"}));
  // Some report between the start and the end of a file was shown.
  bool between = false;
  for (const std::string& text : progress) {
    // For example, "下载进度:37%" counts, but the 0% and 100% readings do not.
    between = between || (text.rfind("下载进度:", 0) == 0 && text != "下载进度:0%" && text != "下载进度:100%");
  }
  EXPECT_TRUE(between) << progress.size();
}

TEST_F(FileUpdateTest, FailedDownloadsLeaveTheOldModuleAndNoPartialFiles) {
  struct Case {
    const char* stem;
    const char* why;
  } cases[] = {{"brokengame", "cut off"}, {"missinggame", "not on the server"}, {"wronggame", "a wrong digest"}};
  for (const Case& c : cases) {
    const std::string stem = c.stem;
    fs::create_directories(ModuleFolder(stem));
    std::ofstream(ModuleFolder(stem) / (stem + ".dll")) << "the old library";
    std::ofstream(ModuleFolder(stem) / (stem + ".aud")) << "the old sounds";
    // Resetting the box and the event between cases stops the previous case's ending from ending
    // this one's pump at once.
    notify_._SetVisiable(false);
    installed_.game = -1;
    // The pump returns true here because the failure notice ends it.
    ASSERT_TRUE(Download((stem + ".dll").c_str(), 1 | 4)) << c.why;
    EXPECT_EQ(installed_.game, -1) << c.why;
    EXPECT_STREQ(notify_.GetNotifyText().c_str(), "游戏[Game]更新失败") << c.why;
    // Whatever arrives later from the stopped worker, nothing more lands.
    PumpUntil([&] { return update_.GetUiPost().WaitingCount() == 0; });
    // Only the old files remain: neither new targets nor staged copies were left behind.
    EXPECT_EQ(FilesOf(stem), (std::set<std::string>{stem + ".dll", stem + ".aud"})) << c.why;
    EXPECT_EQ(ReadText(ModuleFolder(stem) / (stem + ".dll")), "the old library") << c.why;
    EXPECT_EQ(ReadText(ModuleFolder(stem) / (stem + ".aud")), "the old sounds") << c.why;
    EXPECT_FALSE(update_.IsBusy());
  }
}

TEST_F(FileUpdateTest, ModuleNamesThatAreNotPlainDownloadNothing) {
  for (const char* module : {"..\\..\\Parlor.dll", "../evil.dll", "nodot", "a\\b.dll"}) {
    notify_._SetVisiable(false);
    const tagGameItem record = Record(module);
    update_.SetUpdateItem(&record, 1);
    update_.OnInsure(NEngine::CEventArgs());
    // A name with path parts or with no dot queues no file at all and goes straight to the failure
    // notice.
    EXPECT_TRUE(update_.GetPendingFiles().empty()) << module;
    EXPECT_STREQ(notify_.GetNotifyText().c_str(), "游戏[Game]更新失败") << module;
  }
  // Nothing was written outside the temporary folder's program tree.
  EXPECT_FALSE(fs::exists(*folder_ / "evil.dll"));
  EXPECT_FALSE(fs::exists(*folder_ / "Parlor.dll"));
}

TEST_F(FileUpdateTest, ReportsAsTheDialogShowsThem) {
  const tagGameItem record = Record("goodgame.dll");
  // Parts 5 is 1 | 4, the library and the .aud.
  update_.SetUpdateItem(&record, 5);
  // Mode 2 asks to update ("是否更新"), while mode 1 asks to download ("是否下载"), as the worker test
  // shows.
  update_.ShowUpdate(2, "Game");
  EXPECT_STREQ(update_.GetPrompt().c_str(), "是否更新:[Game]组件?");
  EXPECT_TRUE(update_.GetOkButton()._GetVisiable());
  // No job: a late progress report shows nothing.
  EXPECT_TRUE(update_.ApplyUpdateProgress(200, 50, 1));
  EXPECT_FALSE(update_.IsBusy());
  update_.OnInsure(NEngine::CEventArgs());
  EXPECT_TRUE(update_.ApplyUpdateProgress(200, 50, 1));
  // 50 of 200 bytes is 25%.
  EXPECT_STREQ(update_.GetProgressText().c_str(), "下载进度:25%");
  EXPECT_TRUE(update_.IsBusy());
  EXPECT_TRUE(update_.ApplyUpdateStart("goodgame.dll", 1));
  EXPECT_STREQ(update_.GetPrompt().c_str(), "正在下载:goodgame.dll");
  EXPECT_STREQ(update_.GetTitle().c_str(), "[Game] 游戏下载");
  EXPECT_FALSE(update_.GetOkButton()._GetVisiable());
  // With the OK button hidden, the cancel button sits at x = 100.
  EXPECT_EQ(update_.GetCancelButton()._GetPos().x, 100);
  EXPECT_TRUE(update_.ApplyUpdateProgress(0, 0, 1));  // no division by a zero length
  EXPECT_STREQ(update_.GetProgressText().c_str(), "下载进度:0%");
  // The job started by OnInsure runs against the real server until it installs or fails.
  ASSERT_TRUE(PumpUntil([&] { return installed_.game >= 0 || notify_._GetVisiable(); }));
  installed_.game = -1;
  // The end of a queue with no download of ours changes nothing.
  EXPECT_TRUE(update_.ApplyUpdateProgress(0xFFFF, 0xFFFF, 3));
  EXPECT_EQ(installed_.game, -1);
  EXPECT_FALSE(update_.OnUpdateProgress(1, 1, 7));
  EXPECT_FALSE(update_.OnUpdateProgress(1, 1, 0));
  // Cancel while idle only hides the dialog.
  update_.ShowUpdate(1, "Game");
  // While the dialog is shown again, a report with code 5 and the 0xFFFF sizes raises the install
  // event for game 9.
  update_.ApplyUpdateProgress(0xFFFF, 0xFFFF, 5);
  EXPECT_EQ(installed_.game, 9);
  update_.ShowUpdate(1, "Game");
  update_.OnCancel(NEngine::CEventArgs());
  EXPECT_FALSE(update_._GetVisiable());
  // Without a kind id the OK button does nothing.
  const tagGameItem none = [&] {
    tagGameItem r = Record("goodgame.dll");
    r.wKindID = 0;
    return r;
  }();
  update_.SetUpdateItem(&none, 1);
  // An item with kind 0 leaves the OK action unhandled.
  EXPECT_EQ(update_.OnInsure(NEngine::CEventArgs()), NEngine::TR_UNHANDLED);
  EXPECT_FALSE(update_.SetUpdateItem(nullptr, 1));
  EXPECT_NE(update_.QueryInterface(IID_IUpdateSink, kInterfaceVersion), nullptr);
  // The same interface asked for under another version number is not returned.
  EXPECT_EQ(update_.QueryInterface(IID_IUpdateSink, 0x01020100), nullptr);
}

TEST_F(FileUpdateTest, WorkerReportsChangeTheDialogOnlyOnTheUiThread) {
  update_.ShowUpdate(1, "Game");
  std::thread worker([&] {
    // Reports made on another thread still return true, but they are posted to the UI thread
    // instead of changing the dialog now.
    EXPECT_TRUE(update_.OnUpdateStart("x.dll", 1));
    EXPECT_TRUE(update_.OnUpdateProgress(0xFFFF, 0xFFFF, 6));
  });
  worker.join();
  // The prompt still shows the mode-1 text because neither posted report has run yet.
  EXPECT_STREQ(update_.GetPrompt().c_str(), "是否下载:[Game]组件?");
  EXPECT_FALSE(notify_._GetVisiable());
  // RunWaiting runs the two posted reports on this thread and returns how many it ran.
  EXPECT_EQ(update_.GetUiPost().RunWaiting(), 2);
  // Once applied, the code-6 report shows the cancel notice.
  EXPECT_STREQ(notify_.GetNotifyText().c_str(), "您取消了更新");
}

TEST_F(FileUpdateTest, AnEmptyQueueBeforeEveryFileArrivedInstallsNothingYet) {
  const tagGameItem record = Record("slowgame.dll");
  update_.SetUpdateItem(&record, 1 | 8);
  update_.OnInsure(NEngine::CEventArgs());
  // The worker may find its queue empty before the second file is queued.
  EXPECT_TRUE(update_.ApplyUpdateProgress(0xFFFF, 0xFFFF, 3));
  // Both files of the job are still pending, so the empty-queue report installs nothing.
  EXPECT_EQ(update_.GetPendingFiles().size(), 2u);
  EXPECT_FALSE(notify_._GetVisiable());
  ASSERT_TRUE(PumpUntil([&] { return installed_.game >= 0 || notify_._GetVisiable(); }));
  EXPECT_EQ(installed_.game, 9);
}

TEST_F(FileUpdateTest, ThePartsQueueTheLibraryFirst) {
  const tagGameItem record = Record("goodgame.dll");
  update_.SetUpdateItem(&record, 5);
  update_.OnInsure(NEngine::CEventArgs());
  ASSERT_EQ(update_.GetPendingFiles().size(), 2u);
  // The library, part 1, is queued before the .aud, part 4.
  EXPECT_EQ(update_.GetPendingFiles()[0].cbPart, 1);
  EXPECT_EQ(update_.GetPendingFiles()[1].cbPart, 4);
  // The library is fetched from the modules/games path on the server.
  EXPECT_NE(update_.GetPendingFiles()[0].strUrl.find("/modules/games/goodgame.dll"), std::string::npos);
  ASSERT_TRUE(PumpUntil([&] { return installed_.game >= 0 || notify_._GetVisiable(); }));
  EXPECT_EQ(installed_.game, 9);
}

}  // namespace
