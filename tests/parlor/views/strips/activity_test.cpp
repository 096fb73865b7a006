// The activity strip against the test bed's activity folder: the list and its pictures downloaded
// over HTTP, the pictures stacked once all have arrived (and again for the other screen mode), a
// click opening the activity's match, and each broken list: too few children, a huge count,
// hostile picture names. A picture that cannot be had (the server lacks it, sends a page in its
// place, or its file cannot be stored) ends the wait too, its activity left out of the stack. A
// list that cannot be had (no server,
// a status other than 200, an empty body, no XML, no activity in it, a download that cannot start)
// ends the wait: the waiting text and animation are hidden and their timer no longer runs in the
// engine's tick. A list in GBK naming Chinese pictures: each is downloaded into Activity\ under
// its name and shown. Picture names are taken with GBK characters, letters, digits, '_', '.' and
// '-'; separators, drive colons, "." and ".." and broken GBK sequences are refused.
#include "parlor/views/strips/activity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/time.h"
#include "support/content_generator.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

namespace fs = std::filesystem;

// The width and height a PNG file's header states; 0 x 0 for anything else.
SSize PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0) {
    return SSize();
  }
  const auto word = [&](int at) {
    return static_cast<float>(head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]);
  };
  return SSize(word(16), word(20));
}

// A name in the ANSI code page (GBK) as the host file system spells it (UTF-8).
std::string HostName(const std::string& ansi) {
  std::u16string wide(ansi.size() + 1, u'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  std::string utf8(ansi.size() * 3 + 1, '\0');
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), units, &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(bytes > 0 ? static_cast<size_t>(bytes - 1) : 0);
  return utf8;
}

// The bytes of a file; empty when it cannot be read.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An engine that registers each downloaded picture at the size its file states, as the loader
// would, so that the strip stacks the pictures as they really are.
class PictureFileEngine : public qvtest::TestEngine {
 public:
  PictureFileEngine(qvtest::NodeRenderSystem* system, IDirect3DTexture9* texture, std::string folder)
      : system_(system), texture_(texture), folder_(std::move(folder)) {}
  bool LoadResource(const char* name, NEngine::EmResType, bool) override {
    const std::string windows(name);
    const std::string file = folder_ + "/Activity/" + HostName(windows.substr(windows.find_last_of('\\') + 1));
    loads.push_back(file);
    const SSize size = PngSize(file);
    NEngine::SVeinNodeV2& node = system_->nodes[name];
    node.m_fWidth = node.m_fFullWidth = size.width;
    node.m_fHeight = node.m_fFullHeight = size.height;
    node.m_pTexture = texture_;
    return true;
  }
  std::vector<std::string> loads;

 private:
  qvtest::NodeRenderSystem* system_;
  IDirect3DTexture9* texture_;
  std::string folder_;
};

// The sign-up window as the match list sees it: the match it was asked to show.
class SignRecorder : public ISignCircus {
 public:
  bool IsValid() override { return true; }
  bool ShowSign(int) override { return true; }
  bool Connect(const char*, uint16_t, int32_t, const char*, const char*, uint8_t) override { return true; }
  bool SetMatchInfo(const tagSignMatchInfo* match) override {
    matchId = match->nMatchID;
    return true;
  }
  bool SetItemSink(IItemDepict*) override { return true; }
  bool SetSignText(const char*) override { return true; }
  bool MakeMD5(const char*, char*) override { return false; }
  int32_t matchId = 0;
};

class ActivityTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    folder_ = qvtest::ScratchFolder();
    fs::create_directories(folder_ + "/program");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    previous_ = previous;
    // The pictures go below the current folder, the list below the program folder: both the
    // scratch program folder here.
    ASSERT_EQ(chdir((folder_ + "/program").c_str()), 0);
    ASSERT_GT(GetCurrentDirectoryA(sizeof g_GlobalUnit.m_szRootPath - 1, g_GlobalUnit.m_szRootPath), 0u);
    std::strcat(g_GlobalUnit.m_szRootPath, "\\");
    savedMode_ = g_GlobalUnit.m_cbScreenMode;
    g_GlobalUnit.m_cbScreenMode = 1;
    engine_ = std::make_unique<PictureFileEngine>(system_.get(), Texture(4, 4, std::vector<uint32_t>(16, 0x00FF00)),
                                                  folder_ + "/program");
    hall_ = new CHallViewItem;
    activity_ = std::make_unique<CActivity>();
  }
  CActivity& strip() { return *activity_; }
  void TearDown() override {
    activity_.reset();
    if (hall_) hall_->Release();
    hall_ = nullptr;
    engine_.reset();
    g_GlobalUnit.m_cbScreenMode = savedMode_;
    if (!previous_.empty()) { EXPECT_EQ(chdir(previous_.c_str()), 0); }
    server_.reset();
    WidgetSceneTest::TearDown();
  }

  // Serves the activity folder, written with the fault (and Chinese picture names), at base_.
  void Serve(const std::string& fault, bool gbkNames = false) {
    const std::string web = folder_ + "/web";
    fs::create_directories(web);
    server_ = std::make_unique<qvtest::TestbedServer>("http", std::vector<std::string>{"--root", web});
    ASSERT_GT(server_->port(), 0);
    base_ = "http://127.0.0.1:" + std::to_string(server_->port()) + "/";
    listing_ = qvtest::GenerateActivityFolder(web, base_, fault, gbkNames);
    ASSERT_FALSE(listing_.isNull());
  }
  // Starts the strip on the activity folder at `url`, as config.ini names it.
  void StartOn(const std::string& url) {
    std::snprintf(g_GlobalUnit.m_Config.activity, sizeof g_GlobalUnit.m_Config.activity, "%s", url.c_str());
    strip().InitActivity(hall_);
  }
  // Serves the activity folder and starts the strip on it, until every download is answered.
  void Start(const std::string& fault, bool gbkNames = false) {
    Serve(fault, gbkNames);
    if (HasFatalFailure()) return;
    StartOn(base_ + "activity/");
    ASSERT_TRUE(strip().IsWaiting());
    ASSERT_TRUE(WaitForDownloads());
  }
  // Until the list and every picture asked for have been answered.
  bool WaitForDownloads() {
    return qvtest::PumpUntil([&] {
      if (!strip().GetDownload().IsFinish()) return false;
      for (int32_t i = 0; i < strip().GetItemCount(); ++i) {
        if (!strip().GetItem(i).GetPicture().GetDownload().IsFinish()) return false;
      }
      return true;
    });
  }
  // The cells the waiting picture shows over 300 ms of the engine's 10 ms ticks on the test clock,
  // more than one round of the animation: a single one once the wait is over. No message is taken
  // meanwhile, so no download moves on.
  std::set<LONG> WaitCellsShown() {
    qvwin::test::UseManualClock(timeGetTime());
    std::set<LONG> cells;
    for (int tick = 0; tick < 30; ++tick) {
      qvwin::test::AdvanceManualClock(10);
      engine_->TimerRate(timeGetTime());
      cells.insert(strip().GetWaitPicture().GetCliperRect().left);
    }
    qvwin::test::UseRealClock();
    return cells;
  }
  // The strip holds a timer in the engine's tick.
  bool TimerRuns() const { return engine_->IsTimerListener(static_cast<NEngine::CGameTimer*>(activity_.get())); }
  std::vector<float> StackedAt() {
    std::vector<float> tops;
    for (int32_t i = 0; i < strip().GetItemCount(); ++i) {
      ActivityData& item = strip().GetItem(i);
      if (item._GetVisiable()) tops.push_back(item._GetY());
    }
    return tops;
  }

  std::string folder_, previous_, base_;
  uint8_t savedMode_ = 1;
  std::unique_ptr<qvtest::TestbedServer> server_;
  std::unique_ptr<PictureFileEngine> engine_;
  Json::Value listing_;
  CHallViewItem* hall_ = nullptr;
  std::unique_ptr<CActivity> activity_;
};

TEST_F(ActivityTest, ThePicturesStackOnceAllHaveArrivedAndAClickOpensTheActivitysMatch) {
  Serve("");
  if (HasFatalFailure()) return;
  StartOn(base_ + "activity/");
  // The list is in, its pictures not yet: the strip still waits and animates.
  ASSERT_TRUE(qvtest::PumpUntil([&] { return strip().GetDownload().IsFinish(); }));
  ASSERT_EQ(strip().GetItemCount(), 2);
  EXPECT_TRUE(strip().IsWaiting());
  EXPECT_TRUE(strip().GetWaitPicture()._GetVisiable());
  EXPECT_TRUE(TimerRuns());
  EXPECT_GT(WaitCellsShown().size(), 1u);
  EXPECT_TRUE(StackedAt().empty());
  ASSERT_TRUE(WaitForDownloads());
  EXPECT_FALSE(strip().IsWaiting());
  EXPECT_FALSE(strip().GetWaitPicture()._GetVisiable());
  EXPECT_FALSE(TimerRuns());
  EXPECT_EQ(WaitCellsShown().size(), 1u);
  // Each picture is the file the server has, in the activity folder, at the size it states.
  for (int32_t i = 0; i < 2; ++i) {
    const std::string local = folder_ + "/program/Activity/act" + std::to_string(i + 1) + "_1.png";
    const Json::Value& served = listing_["pictures"][static_cast<Json::ArrayIndex>(2 * i)];
    ASSERT_EQ(served["name"].asString(), "act" + std::to_string(i + 1) + "_1.png");
    EXPECT_EQ(PngSize(local).width, served["width"].asFloat());
    EXPECT_EQ(PngSize(local).height, served["height"].asFloat());
    EXPECT_EQ(strip().GetItem(i)._GetHeight(), served["height"].asFloat());
    EXPECT_EQ(strip().GetItem(i).GetJoinButton()._GetY(), served["height"].asFloat() - 35);
  }
  EXPECT_EQ(StackedAt(), (std::vector<float>{2, 102}));
  EXPECT_EQ(strip().GetItem(0).GetGameType(), 101);
  EXPECT_EQ(strip().GetItem(1).GetMatchId(), 1002);
  EXPECT_EQ(std::string(strip().GetServerUrl()), strip().GetFolderUrl());

  // The small window's pictures replace them and the items stack again at their heights.
  g_GlobalUnit.m_cbScreenMode = 2;
  EXPECT_TRUE(strip().LoadActivityItems());
  ASSERT_TRUE(WaitForDownloads());
  EXPECT_EQ(StackedAt(), (std::vector<float>{2, 74}));
  EXPECT_EQ(strip().GetItem(0).GetJoinButton()._GetY(), 72 - 27);

  // A click on the second activity opens its match's sign-up window.
  SignRecorder sign;
  hall_->m_CircusDatum.BindSignCircus(&sign);
  tagGroupInfo group;
  group.nMatchID = 1002;
  g_GlobalUnit.m_CircusStore.AddGroup(&group);
  NEngine::SMouseEvent click;
  click.m_pObject = &strip().GetItem(1);
  EXPECT_EQ(strip().OnItemClick(click), NEngine::TR_HANDLED);
  EXPECT_EQ(sign.matchId, 1002);
}

TEST_F(ActivityTest, AListNamingGbkPicturesShowsThem) {
  Start("", true);
  if (HasFatalFailure()) return;
  ASSERT_EQ(strip().GetItemCount(), 2);
  EXPECT_FALSE(strip().IsWaiting());
  // The names as the list gives them, in GBK (this file's narrow literals are GBK).
  EXPECT_EQ(strip().GetEntry(0).strPicture[0], "活动1_1.png");
  EXPECT_EQ(strip().GetEntry(1).strPicture[1], "活动2_2.png");
  // Each picture downloaded into the activity folder under its name, loaded from there and
  // standing at its size.
  for (int32_t i = 0; i < 2; ++i) {
    const Json::Value& served = listing_["pictures"][static_cast<Json::ArrayIndex>(2 * i)];
    const std::string local = folder_ + "/program/Activity/" + served["name"].asString();
    EXPECT_EQ(served["name"].asString(), std::string(u8"活动") + std::to_string(i + 1) + "_1.png");
    ASSERT_TRUE(fs::exists(local)) << local;
    EXPECT_EQ(FileBytes(local), FileBytes(served["path"].asString()));
    EXPECT_NE(std::find(engine_->loads.begin(), engine_->loads.end(), local), engine_->loads.end()) << local;
    EXPECT_TRUE(strip().GetItem(i)._GetVisiable());
    EXPECT_EQ(strip().GetItem(i)._GetHeight(), served["height"].asFloat());
  }
  EXPECT_EQ(StackedAt(), (std::vector<float>{2, 102}));
}

struct BrokenList {
  const char* name;
  const char* fault;  // the served list
  uint8_t mode;       // the screen mode the strip starts in
  std::vector<float> stackedAt;  // the tops of the items that stand, once every picture answered
  const char* blocked = nullptr;  // a picture whose local file a folder of that name blocks
};

class ActivityBrokenList : public ActivityTest, public ::testing::WithParamInterface<BrokenList> {};

TEST_P(ActivityBrokenList, ShowsWhatTheListReallyHoldsAndEndsTheWait) {
  const BrokenList& c = GetParam();
  g_GlobalUnit.m_cbScreenMode = c.mode;
  if (c.blocked) fs::create_directories(folder_ + "/program/Activity/" + c.blocked);
  Start(c.fault);
  if (HasFatalFailure()) return;
  EXPECT_EQ(strip().GetItemCount(), 2);
  // A picture that cannot be had ends the wait as one that arrives does; its activity is left out.
  EXPECT_FALSE(strip().IsWaiting());
  EXPECT_FALSE(strip().GetWaitPicture()._GetVisiable());
  EXPECT_FALSE(TimerRuns());
  EXPECT_EQ(WaitCellsShown().size(), 1u);
  EXPECT_EQ(StackedAt(), c.stackedAt);
  if (!c.stackedAt.empty()) {
    EXPECT_TRUE(strip().GetItem(0)._GetVisiable());
  }
  // Nothing was written outside the activity folder, nor into a folder within it.
  for (const char* outside : {"Depict.dll", "Parlor.exe", "../Depict.dll", "../Parlor.exe", "Activity/sub"}) {
    EXPECT_FALSE(fs::exists(folder_ + "/program/" + outside)) << outside;
  }
  for (const std::string& loaded : engine_->loads) {
    EXPECT_EQ(fs::path(loaded).parent_path(), fs::path(folder_ + "/program/Activity"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ActivityBrokenList,
    ::testing::Values(
        BrokenList{"too_few_children", "too_few_children", 1, {2, 102}},  // the count says five, two are there
        BrokenList{"huge_count", "huge_count", 1, {2, 102}},              // two thousand million allocate nothing
        BrokenList{"hostile_names", "hostile_names", 1, {2, 102}},        // the five path-like names are left out
        // The server has no second picture (404), in either window.
        BrokenList{"missing_picture", "missing_picture", 1, {2}},
        BrokenList{"missing_picture_small", "missing_picture", 2, {2}},
        BrokenList{"all_pictures_missing", "all_pictures_missing", 1, {}},
        BrokenList{"not_a_picture", "not_a_picture", 1, {2}},  // a web page in the second picture's place
        BrokenList{"unwritable_picture", "", 1, {2}, "act2_1.png"}),  // the second picture cannot be stored
    [](const ::testing::TestParamInfo<BrokenList>& info) { return std::string(info.param.name); });

// Where the strip is pointed when its list cannot be had.
enum class Address {
  kServed,           // the served activity folder
  kRefused,          // the same, its server gone: the connection is refused
  kMissingFolder,    // a folder the server does not have
  kNotHttp,          // an address the download cannot use: it does not start
  kTooLong,          // the list's address does not fit its 255 characters
  kProgramPathLong,  // the list's local path does not fit
};

struct Unavailable {
  const char* name;
  const char* fault;  // the served list
  Address address;
  uint32_t status;  // the list's answer; 0: none came
};

class ActivityUnavailable : public ActivityTest, public ::testing::WithParamInterface<Unavailable> {};

TEST_P(ActivityUnavailable, TheWaitEndsItsTimerStopsAndTheStripStaysEmpty) {
  const Unavailable& c = GetParam();
  Serve(c.fault);
  if (HasFatalFailure()) return;
  std::string url = base_ + "activity/";
  switch (c.address) {
    case Address::kServed: break;
    case Address::kRefused: server_->Stop(); break;
    case Address::kMissingFolder: url = base_ + "nowhere/"; break;
    case Address::kNotHttp: url = "ftp://127.0.0.1/activity/"; break;
    case Address::kTooLong: url = base_ + std::string(230, 'a') + "/"; break;
    case Address::kProgramPathLong: {
      // Room for "Activity", not for "Activity\activity.xml"; the padded folder does not exist.
      std::string root = g_GlobalUnit.m_szRootPath;
      root += std::string(249 - root.size(), 'a') + "\\";
      ASSERT_LT(root.size(), sizeof g_GlobalUnit.m_szRootPath);
      std::snprintf(g_GlobalUnit.m_szRootPath, sizeof g_GlobalUnit.m_szRootPath, "%s", root.c_str());
      break;
    }
  }
  StartOn(url);
  ASSERT_TRUE(WaitForDownloads());
  EXPECT_EQ(strip().GetDownload().GetStatus(), c.status);
  EXPECT_FALSE(strip().IsWaiting());
  EXPECT_FALSE(strip().GetWaitPicture()._GetVisiable());
  EXPECT_FALSE(TimerRuns());
  EXPECT_EQ(WaitCellsShown().size(), 1u);
  EXPECT_EQ(strip().GetItemCount(), 0);
  EXPECT_TRUE(StackedAt().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ActivityUnavailable,
    ::testing::Values(Unavailable{"refused", "", Address::kRefused, 0},
                      Unavailable{"status_404", "", Address::kMissingFolder, 404},
                      Unavailable{"empty", "empty", Address::kServed, 200},
                      Unavailable{"not_xml", "not_xml", Address::kServed, 200},
                      Unavailable{"no_activity", "no_release", Address::kServed, 200},
                      Unavailable{"not_http", "", Address::kNotHttp, 0},
                      Unavailable{"address_too_long", "", Address::kTooLong, 0},
                      Unavailable{"program_path_too_long", "", Address::kProgramPathLong, 0}),
    [](const ::testing::TestParamInfo<Unavailable>& info) { return std::string(info.param.name); });

TEST(ActivityNames, OnlyPlainFileNamesAreTaken) {
  // This file's narrow literals are GBK: "名" is the two bytes C3 FB.
  struct Case {
    const char* name;
    bool taken;
  } cases[] = {
      {"act1_1.png", true},
      {"A-b.c_9.PNG", true},
      {"x", true},
      {"名.png", true},
      {"活动1_1.png", true},
      {"\x81\x40.png", true},   // the lowest lead and trail bytes
      {"\xFE\xFE.png", true},   // the highest
      {"\x81\x5C.png", true},   // a trail byte that reads as '\\' is part of its character
      {"\xB0\x61\xB0\x2F", false},  // ... but '/' is no trail byte
      {"", false},
      {".", false},
      {"..", false},
      {"..\\Depict.dll", false},
      {"../a.png", false},
      {"sub\\a.png", false},
      {"/tmp/a.png", false},
      {"a b.png", false},
      {"c:a.png", false},
      {"名\\a.png", false},
      {"名/..", false},
      {"名:a.png", false},
      {"\x81", false},           // a lead byte at the end
      {"a.png\x81", false},
      {"\x81\x30.png", false},  // trail bytes below 0x40, 0x7F and 0xFF
      {"\x81\x7F.png", false},
      {"\x81\xFF.png", false},
      {"\x80.png", false},       // 0x80 and 0xFF lead nothing
      {"\xFF\x41.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CActivity::IsPlainPictureName(c.name), c.taken) << c.name;
  EXPECT_TRUE(CActivity::IsPlainPictureName(std::string(64, 'a').c_str()));
  EXPECT_FALSE(CActivity::IsPlainPictureName(std::string(65, 'a').c_str()));
  std::string chinese;
  for (int i = 0; i < 32; ++i) chinese += "名";
  EXPECT_TRUE(CActivity::IsPlainPictureName(chinese.c_str())) << "64 bytes";
  EXPECT_FALSE(CActivity::IsPlainPictureName((chinese + "名").c_str())) << "66 bytes";
  EXPECT_FALSE(CActivity::IsPlainPictureName(nullptr));
}

TEST(ActivityStart, ANullHallStartsNothing) {
  CActivity strip;
  strip.InitActivity(nullptr);
  EXPECT_FALSE(strip.IsWaiting());
  EXPECT_EQ(strip.GetChildCount(), 0u);
}

}  // namespace
