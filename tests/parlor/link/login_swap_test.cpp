/*
 * Checks that SwapLoginFile replaces Login.exe with the downloaded Login1.exe only when Hall.xml's
 * LOGIN.EXE entry in folder "0" gives a digest equal to the new file's MD5_64 text; in every other
 * case both files stay as they were and the reason is written out. Each test starts from a fresh
 * temporary folder holding an old and a new program with different contents, so reading Login.exe
 * shows whether the swap happened. The last two tests run the swap through the hall's login-swap
 * timer, which works in the current directory under a manual clock. Those tests move the current
 * path into the folder and afterwards restore both the path and the real clock.
 */
#include "parlor/link/login_swap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/elements/ui_root.h"
#include "engine/net/md5_64.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/time.h"

namespace {

namespace fs = std::filesystem;

// The two contents differ, so reading Login.exe back tells which program it now holds.
const char kOldLogin[] = "old login program";
const char kNewLogin[] = "new login program, as the update server delivered it";

// Gives the MD5_64 text of the bytes, the form the manifest's MD5 element holds and the swap
// compares against.
std::string Digest(const std::string& bytes) { return MD5_64(bytes.data(), static_cast<int64_t>(bytes.size())).toString(); }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opening without append mode truncates, so each write replaces the whole file.
void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The update manifest as Login keeps it: a server entry, another file, then login.exe.
std::string Manifest(const std::string& loginDigest, const std::string& loginFolder = "0") {
  // The entry is named LOGIN.EXE in capitals and comes after another SETUP entry, so the swap must
  // find it among others rather than take the first one. A PATHCURRENT other than "0", such as
  // "data", makes the swap report that the manifest gives no digest.
  return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<config><Server><PATH>http://update.test/</PATH></Server>"
         "<RELEASE><Info>"
         "<SETUP name=\"Parlor.exe\"><MD5>0123456789abcdef0123456789abcdef</MD5><PATHCURRENT>0</PATHCURRENT></SETUP>"
         "<SETUP name=\"LOGIN.EXE\"><MD5>" + loginDigest + "</MD5><PATHCURRENT>" + loginFolder +
         "</PATHCURRENT></SETUP></Info></RELEASE></config>\n";
}

class LoginSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps runs in parallel apart, and remove_all clears whatever an
    // earlier run left behind.
    folder_ = fs::temp_directory_path() / ("qv-login-swap-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Write(folder_ / "Login.exe", kOldLogin);
    Write(folder_ / "Login1.exe", kNewLogin);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Passes the folder as a C string; why may be null when the reason is not wanted.
  LoginSwapResult Swap(std::string* why) { return SwapLoginFile(folder_.c_str(), why); }

  fs::path folder_;
};

// A match returns kSwapped with no reason, leaves the new contents under Login.exe and removes
// Login1.exe.
TEST_F(LoginSwapTest, ADownloadThatMatchesTheManifestReplacesLogin) {
  Write(folder_ / "Hall.xml", Manifest(Digest(kNewLogin)));
  std::string why;
  EXPECT_EQ(Swap(&why), LoginSwapResult::kSwapped);
  EXPECT_EQ(why, "");
  EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kNewLogin);
  EXPECT_FALSE(fs::exists(folder_ / "Login1.exe"));
}

TEST_F(LoginSwapTest, AnythingElseLeavesBothFilesAndSaysWhy) {
  struct Case {
    const char* name;
    std::string manifest;  // empty: no manifest at all
    LoginSwapResult result;
    const char* reason;
  } cases[] = {
      {"digest of another file", Manifest(Digest("something else")), LoginSwapResult::kDigestMismatch,
       "differs from the manifest's"},
      {"no manifest", "", LoginSwapResult::kNoDigest, "gives no digest"},
      {"login.exe in another folder", Manifest(Digest(kNewLogin), "data"), LoginSwapResult::kNoDigest,
       "gives no digest"},
      {"short digest", Manifest("abc"), LoginSwapResult::kNoDigest, "gives no digest"},
      {"broken manifest", "<config><RELEASE>", LoginSwapResult::kNoDigest, "gives no digest"},
  };
  for (const Case& c : cases) {
    // The manifest of the previous case is removed first, so the "no manifest" case really has
    // none.
    fs::remove(folder_ / "Hall.xml");
    if (!c.manifest.empty()) Write(folder_ / "Hall.xml", c.manifest);
    std::string why;
    EXPECT_EQ(Swap(&why), c.result) << c.name;
    // Only part of the reason is checked, so the rest of its wording may change.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kOldLogin) << c.name;
    EXPECT_EQ(ReadAll(folder_ / "Login1.exe"), kNewLogin) << c.name;
  }
}

// The swap still matches a digest written in capitals, so its comparison of digests ignores case.
TEST_F(LoginSwapTest, ADigestInCapitalsStillMatches) {
  std::string upper = Digest(kNewLogin);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Write(folder_ / "Hall.xml", Manifest(upper));
  EXPECT_EQ(Swap(nullptr), LoginSwapResult::kSwapped);
}

// Without Login1.exe the result is kNoNewFile and no reason is given, even though the manifest
// matches.
TEST_F(LoginSwapTest, WithoutANewFileNothingHappensAndNothingIsSaid) {
  fs::remove(folder_ / "Login1.exe");
  Write(folder_ / "Hall.xml", Manifest(Digest(kNewLogin)));
  std::string why;
  EXPECT_EQ(Swap(&why), LoginSwapResult::kNoNewFile);
  EXPECT_EQ(why, "");
  EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kOldLogin);
}

// Login1.exe still open without sharing (the login program that runs from it has not ended yet):
// the swap waits, and the hall's timer tries again until it can open the file.
TEST_F(LoginSwapTest, ANewFileStillInUseIsSwappedOnceItIsFree) {
  Write(folder_ / "Hall.xml", Manifest(Digest(kNewLogin)));
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  // The manual clock starts at 5000 ms, and each AdvanceManualClock below moves timeGetTime by
  // exactly one 500 ms timer period.
  qvwin::test::UseManualClock(5000);
  {
    // A share mode of 0 means nothing else can open Login1.exe while this handle lives; the
    // relative name resolves inside folder_ because the current path was moved there.
    HANDLE running = CreateFileA("Login1.exe", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Swap(nullptr), LoginSwapResult::kInUse);
    NEngine::CUIRoot root;
    CHallViewItem hall;
    // The hall is placed under a root before its timer is set.
    root.AddChildAt(&hall, 0);
    hall.SetGameTimer(CHallViewItem::kTimerLoginSwap, 500, NEngine::CGameTimer::INFINITE_FIRES);
    qvwin::test::AdvanceManualClock(500);
    // The first firing finds the file still locked, so Login.exe is unchanged and the timer keeps
    // running.
    hall.OnTimerRate(timeGetTime());
    EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kOldLogin);
    CloseHandle(running);
    qvwin::test::AdvanceManualClock(500);
    // With the handle closed, the next firing can open Login1.exe and the swap goes through.
    hall.OnTimerRate(timeGetTime());
    EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kNewLogin);
  }
  // The clock and the path are restored only after the block, once the hall and the root are
  // destroyed.
  qvwin::test::UseRealClock();
  fs::current_path(before);
}

// Timer 22 of the hall works in the current directory, half a second after Login asked.
TEST_F(LoginSwapTest, TheHallsTimerSwapsInTheCurrentDirectoryOnlyWhenTheDigestMatches) {
  qvwin::test::UseManualClock(5000);
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  {
    NEngine::CUIRoot root;
    CHallViewItem hall;
    root.AddChildAt(&hall, 0);
    // This manifest's digest belongs to other bytes, so the first firing is refused.
    Write(folder_ / "Hall.xml", Manifest(Digest("a tampered download")));
    hall.SetGameTimer(CHallViewItem::kTimerLoginSwap, 500, NEngine::CGameTimer::INFINITE_FIRES);
    qvwin::test::AdvanceManualClock(500);
    hall.OnTimerRate(timeGetTime());
    EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kOldLogin);
    // The timer stopped itself: a good manifest now changes nothing until Login asks again.
    Write(folder_ / "Hall.xml", Manifest(Digest(kNewLogin)));
    qvwin::test::AdvanceManualClock(500);
    hall.OnTimerRate(timeGetTime());
    EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kOldLogin);
    // Setting the timer again plays the part of Login asking once more, and with the good manifest
    // now in place the swap happens.
    hall.SetGameTimer(CHallViewItem::kTimerLoginSwap, 500, NEngine::CGameTimer::INFINITE_FIRES);
    qvwin::test::AdvanceManualClock(500);
    hall.OnTimerRate(timeGetTime());
    EXPECT_EQ(ReadAll(folder_ / "Login.exe"), kNewLogin);
  }
  fs::current_path(before);
  qvwin::test::UseRealClock();
}

}  // namespace
