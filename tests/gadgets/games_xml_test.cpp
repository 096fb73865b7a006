// The games list fetched from the test bed's update server and the module digests checked
// against it.
#include "gadgets/games_xml.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_download.h"
#include "support/content_generator.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace {

using NEngine::CHttpDownload;

// Each test gets a scratch folder served by a local HTTP test server. The current folder is
// switched to it, so the list's relative local file lands there.
class GamesXml : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = qvtest::ScratchFolder();
    ASSERT_EQ(std::system(("mkdir -p '" + folder_ + "/lobby/web/update'").c_str()), 0);
    // Two resources the generated content lacks: cut.xml announces 5000 bytes but the connection
    // breaks after 100, and missing.xml answers 404 with an HTML body.
    qvtest::WriteText(folder_ + "/res.json", R"({"resources": {
        "/update/cut.xml": {"size": 5000, "break_after": 100},
        "/update/missing.xml": {"status": 404, "body": "<html>not here</html>"}}})");
    server_ = std::make_unique<qvtest::TestbedServer>(
        "http", std::vector<std::string>{"--root", folder_ + "/lobby/web", "--resources", folder_ + "/res.json"});
    ASSERT_GT(server_->port(), 0);
    // Every fetched path and the expected download base are built on this address, so the base
    // reads as this prefix followed by modules/.
    base_ = "http://127.0.0.1:" + std::to_string(server_->port()) + "/";
    // The list is stored relative to the current folder, as in the program folder.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    previous_ = previous;
    // TearDown switches back, so the tests that follow are not left in this scratch folder.
    ASSERT_EQ(chdir(folder_.c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(previous_.c_str()), 0); }

  // Writes the generated lobby files with the given Games.xml fault; false when that failed.
  bool Generate(const std::string& fault = "") {
    // The generator returns a null listing on failure. Otherwise the listing names each module's
    // local file under "modules"/name/"local", which Local reads.
    listing_ = qvtest::GenerateLobbyContent(folder_ + "/lobby", base_, "127.0.0.1", fault);
    return !listing_.isNull();
  }
  // Downloads the path into the list's local file and hands the finish to the list.
  bool Fetch(CGamesXml& games, const std::string& path) {
    CHttpDownload download;
    bool finished = false;
    // A local struct serves as the event handler: it only sets the flag that the pump loop waits
    // on.
    struct Watcher {
      bool* finished;
      NEngine::TResult OnFinish(const NEngine::CObjectEvent<CHttpDownload>&) {
        *finished = true;
        return NEngine::TR_HANDLED;
      }
    } watcher{&finished};
    download.HookEvent(CHttpDownload::EVT_FINISH, NEngine::TCallBack(&Watcher::OnFinish, &watcher));
    // The list starts the download itself with the full URL. The test then pumps events until the
    // finish event fires, hands the finished download to the list, and returns the list's result.
    EXPECT_TRUE(CGamesXml::StartDownload(download, (base_ + path).c_str()));
    EXPECT_TRUE(qvtest::PumpUntil([&] { return finished; })) << path;
    return games.OnDownloadFinish(download);
  }
  // Json::Value's operator[] on a missing name yields null, whose asString is empty, so an unknown
  // module gives an empty path.
  std::string Local(const std::string& name) { return listing_["modules"][name]["local"].asString(); }

  std::string folder_;
  std::string previous_;
  std::string base_;
  Json::Value listing_;
  std::unique_ptr<qvtest::TestbedServer> server_;
};

// The three module files that the generated lobby content lists, in their listed order.
const char* const kModules[] = {"cardgame.dll", "cardgame.mfd", "cardgame.aud"};

TEST_F(GamesXml, ListedModulesMatchTheirFilesAndTheBaseIsTaken) {
  ASSERT_TRUE(Generate());
  CGamesXml games;
  EXPECT_EQ(games.GetRoot(), nullptr);
  EXPECT_FALSE(games.IsModuleCurrent("cardgame.dll", Local("cardgame.dll").c_str())) << "no list yet";
  ASSERT_TRUE(Fetch(games, "update/Games.xml"));
  ASSERT_NE(games.GetRoot(), nullptr);
  // The base comes from the list's server path. With the generated content it is the server
  // address plus modules/.
  EXPECT_EQ(std::string(games.GetDownloadBase()), base_ + "modules/");
  for (const char* name : kModules) EXPECT_TRUE(games.IsModuleCurrent(name, Local(name).c_str())) << name;
  EXPECT_FALSE(games.IsModuleCurrent("other.dll", Local("cardgame.dll").c_str())) << "an unlisted module is refused";
  EXPECT_FALSE(games.IsModuleCurrent("cardgame.dll", Local("cardgame.mfd").c_str())) << "another file's digest";
  EXPECT_FALSE(games.IsModuleCurrent("CARDGAME.DLL", Local("cardgame.dll").c_str()))
      << "names compare exactly: another name is not listed";
}

TEST_F(GamesXml, AFileThatDiffersByOneByteOrIsMissingIsNotCurrent) {
  ASSERT_TRUE(Generate());
  CGamesXml games;
  ASSERT_TRUE(Fetch(games, "update/Games.xml"));
  std::string bytes = qvtest::ReadText(Local("cardgame.dll"));
  // Flipping the lowest bit of the middle byte keeps the file's size but changes its digest.
  bytes[bytes.size() / 2] ^= 1;
  qvtest::WriteText(Local("cardgame.dll"), bytes);
  EXPECT_FALSE(games.IsModuleCurrent("cardgame.dll", Local("cardgame.dll").c_str()));
  std::remove(Local("cardgame.mfd").c_str());
  EXPECT_FALSE(games.IsModuleCurrent("cardgame.mfd", Local("cardgame.mfd").c_str()));
  // The untouched third module still matches, so the two failures come from their own files and
  // not from the list.
  EXPECT_TRUE(games.IsModuleCurrent("cardgame.aud", Local("cardgame.aud").c_str()));
}

TEST_F(GamesXml, WrongDigestsMatchNothing) {
  ASSERT_TRUE(Generate("wrong_digest"));
  CGamesXml games;
  ASSERT_TRUE(Fetch(games, "update/Games.xml"));
  for (const char* name : kModules) EXPECT_FALSE(games.IsModuleCurrent(name, Local(name).c_str())) << name;
}

// With the too_few_children fault the count is larger than the entries present. The walk stops at
// the last real entry instead of failing, so all three modules still match.
TEST_F(GamesXml, ACountAboveTheChildrenWalksOnlyTheChildrenThere) {
  ASSERT_TRUE(Generate("too_few_children"));
  CGamesXml games;
  ASSERT_TRUE(Fetch(games, "update/Games.xml"));
  for (const char* name : kModules) EXPECT_TRUE(games.IsModuleCurrent(name, Local(name).c_str())) << name;
  EXPECT_FALSE(games.IsModuleCurrent("absent.dll", Local("cardgame.dll").c_str())) << "not listed";
}

TEST_F(GamesXml, AnEntryPastTheCountIsNotLooked) {
  ASSERT_TRUE(Generate());
  std::string text = qvtest::ReadText(folder_ + "/lobby/web/update/Games.xml");
  // count="3" is nine characters long, so the replace swaps exactly that attribute for count="2".
  text.replace(text.find("count=\"3\""), 9, "count=\"2\"");
  qvtest::WriteText(folder_ + "/lobby/web/update/Games.xml", text);
  const std::string wrong = Local("cardgame.dll");  // any file but its own
  CGamesXml games;
  ASSERT_TRUE(Fetch(games, "update/Games.xml"));
  EXPECT_FALSE(games.IsModuleCurrent("cardgame.mfd", wrong.c_str()));
  // The third entry lies past the count: the module is not listed, and so not current even with
  // its own file.
  EXPECT_FALSE(games.IsModuleCurrent("cardgame.aud", Local("cardgame.aud").c_str())) << "the third entry lies past the count";
}

// A list missing its count or its info node still loads, yet no module, listed or not, is then
// current.
TEST_F(GamesXml, ListsWithoutInfoOrCountMatchNothing) {
  for (const char* fault : {"count_missing", "no_info"}) {
    ASSERT_TRUE(Generate(fault));
    CGamesXml games;
    ASSERT_TRUE(Fetch(games, "update/Games.xml")) << fault;
    EXPECT_FALSE(games.IsModuleCurrent("cardgame.dll", Local("cardgame.dll").c_str())) << fault;
    EXPECT_FALSE(games.IsModuleCurrent("absent.dll", Local("cardgame.dll").c_str())) << fault;
  }
}

TEST_F(GamesXml, FailedDownloadsAndBrokenListsKeepTheListAndBase) {
  ASSERT_TRUE(Generate());
  CGamesXml games;
  ASSERT_TRUE(Fetch(games, "update/Games.xml"));
  const std::string base = games.GetDownloadBase();
  // The accepted list is kept as Games/Games.xml under the current folder. Its bytes are saved
  // here to check that the failed fetches leave it untouched.
  const std::string stored = qvtest::ReadText(folder_ + "/Games/Games.xml");
  EXPECT_FALSE(Fetch(games, "update/cut.xml")) << "truncated";
  EXPECT_FALSE(Fetch(games, "update/missing.xml")) << "404";
  EXPECT_EQ(qvtest::ReadText(folder_ + "/Games/Games.xml"), stored) << "the error page replaced nothing";
  // Lists that are not XML, or that nest too deeply, download in full but are refused. The earlier
  // list and base stay in force.
  for (const char* fault : {"not_xml", "deep_nesting"}) {
    ASSERT_TRUE(Generate(fault));
    EXPECT_FALSE(Fetch(games, "update/Games.xml")) << fault;
  }
  EXPECT_EQ(games.GetDownloadBase(), base);
  EXPECT_TRUE(games.IsModuleCurrent("cardgame.dll", Local("cardgame.dll").c_str()));
}

// A list whose server path is 300 characters long still loads, but the base keeps the value from
// the earlier list.
TEST_F(GamesXml, AnOverlongPathLeavesTheBaseAsItWas) {
  qvtest::WriteText(folder_ + "/long.xml", "<g><Server><PATH>" + std::string(300, 'p') + "</PATH></Server></g>");
  qvtest::WriteText(folder_ + "/short.xml", "<g><Server><PATH>http://b/</PATH></Server></g>");
  CGamesXml games;
  ASSERT_TRUE(games.LoadFile((folder_ + "/short.xml").c_str()));
  ASSERT_TRUE(games.LoadFile((folder_ + "/long.xml").c_str()));
  EXPECT_STREQ(games.GetDownloadBase(), "http://b/");
}

TEST(ReadFileDigest, GivesTheMd5_64TextOrFails) {
  const std::string folder = qvtest::ScratchFolder();
  qvtest::WriteText(folder + "/abc", "abc");
  char digest[CGamesXml::kDigestTextSize];
  // The digest is written as text into the caller's buffer, and kDigestTextSize is the size that
  // holds it.
  ASSERT_TRUE(CGamesXml::ReadFileDigest((folder + "/abc").c_str(), digest, sizeof digest));
  EXPECT_STREQ(digest, "34478ba73b8e6cc78b2774c87443f8cf");
  // A buffer one byte smaller than kDigestTextSize is refused, as are a missing file and a folder.
  EXPECT_FALSE(CGamesXml::ReadFileDigest((folder + "/abc").c_str(), digest, sizeof digest - 1));
  EXPECT_FALSE(CGamesXml::ReadFileDigest((folder + "/none").c_str(), digest, sizeof digest));
  EXPECT_FALSE(CGamesXml::ReadFileDigest(folder.c_str(), digest, sizeof digest)) << "a folder";
}

}  // namespace
