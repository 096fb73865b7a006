/*
 * Tests the update-manifest parser. Entry and Manifest build manifest XML from a server path and a
 * list of SETUP elements, and Parse sends that text to hall_manifest::Parse. The tests check the
 * key blocks and items that come back. One bad entry anywhere fails the whole parse with its own
 * Result and leaves both output vectors empty. The limit is 256 items, counting the server item.
 * The name and folder checks can also be called on their own.
 */
#include "login/update/hall_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hall_manifest::Result;

// Exactly 32 hexadecimal characters in mixed case. Reading it back unchanged from an item shows
// the parser keeps the case as written.
constexpr char kDigest[] = "0123456789abcdef0123456789ABCDEF";

// The digest defaults to the valid one, so each case changes only the part under test, for example
// a 33-character digest to get kBadEntry.
std::string Entry(const std::string& name, const std::string& folder, const std::string& digest = kDigest) {
  return "<SETUP name=\"" + name + "\"><MD5>" + digest + "</MD5><PATHCURRENT>" + folder + "</PATHCURRENT></SETUP>";
}

std::string Manifest(const std::string& entries, const std::string& path = "http://127.0.0.1:8080/files/") {
  return "<config><Server><PATH>" + path + "</PATH></Server><RELEASE><Info>" + entries +
         "</Info></RELEASE></config>";
}

// A null output pointer is replaced by a local vector, so cases that check only the Result need
// not declare any.
Result Parse(const std::string& text, std::vector<tagKeyBlock>* blocks = nullptr,
             std::vector<tagItemInfo>* items = nullptr) {
  std::vector<tagKeyBlock> ownBlocks;
  std::vector<tagItemInfo> ownItems;
  return hall_manifest::Parse(text.data(), text.size(), blocks ? blocks : &ownBlocks, items ? items : &ownItems);
}

TEST(HallManifest, ListsTheServerEntryThenEveryFileInOrder) {
  std::vector<tagKeyBlock> blocks;
  std::vector<tagItemInfo> items;
  // A "server" item comes before the manifest's files, so two SETUP elements give three items.
  ASSERT_EQ(Parse(Manifest(Entry("Parlor.exe", "0") + Entry("hall.aud", "DATA")), &blocks, &items), Result::kOk);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_STREQ(blocks[0].szServerPath, "http://127.0.0.1:8080/files/");
  EXPECT_STREQ(items[0].szName, "server");
  EXPECT_STREQ(items[1].szName, "Parlor.exe");
  EXPECT_STREQ(items[1].szFolder, "0");
  EXPECT_STREQ(items[2].szFolder, "DATA");
  EXPECT_STREQ(items[2].szMD5, kDigest);
  // A freshly parsed item is not marked for update.
  EXPECT_EQ(items[2].nNeedUpdate, 0);
}

TEST(HallManifest, RefusesTheWholeManifestForOneBadEntry) {
  struct Case {
    const char* label;
    std::string text;
    Result expected;
  };
  const std::string good = Entry("Parlor.exe", "0");
  // Names must be plain file names: no separators, drive, device name (numbered ones too),
  // dots-only name or trailing dot. Folders must be known ones, a 32-character name is too long,
  // and digests must be hexadecimal. Nesting 100000 deep is reported as kNotXml.
  const std::vector<Case> cases = {
      {"parent folder in the name", Manifest(good + Entry("..\\evil.exe", "0")), Result::kHostileName},
      {"slash in the name", Manifest(good + Entry("a/b.exe", "0")), Result::kHostileName},
      {"drive in the name", Manifest(good + Entry("C:evil.exe", "0")), Result::kHostileName},
      {"device name", Manifest(good + Entry("CON.txt", "0")), Result::kHostileName},
      {"numbered device", Manifest(good + Entry("com1", "0")), Result::kHostileName},
      {"dot dot", Manifest(good + Entry("..", "0")), Result::kHostileName},
      {"trailing dot", Manifest(good + Entry("evil.", "0")), Result::kHostileName},
      {"folder leaving the program", Manifest(good + Entry("a.dll", "..\\..")), Result::kUnknownFolder},
      {"absolute folder", Manifest(good + Entry("a.dll", "/tmp")), Result::kUnknownFolder},
      {"name too long", Manifest(good + Entry(std::string(32, 'a'), "0")), Result::kBadEntry},
      {"digest not hexadecimal", Manifest(good + Entry("a.dll", "0", std::string(32, 'z'))), Result::kBadDigest},
      {"digest too long", Manifest(good + Entry("a.dll", "0", std::string(33, 'a'))), Result::kBadEntry},
      {"missing folder", Manifest(good + "<SETUP name=\"a\"><MD5>" + kDigest + "</MD5></SETUP>"), Result::kBadEntry},
      {"no server path", "<config><RELEASE><Info>" + good + "</Info></RELEASE></config>", Result::kNoServerPath},
      {"server path without slash", Manifest(good, "http://host/files"), Result::kNoServerPath},
      {"server path not http", Manifest(good, "file:///etc/"), Result::kNoServerPath},
      {"no file list", "<config><Server><PATH>http://h/</PATH></Server></config>", Result::kNoFileList},
      {"not XML", "<config><Server>", Result::kNotXml},
      {"deeply nested", std::string(100000, '<'), Result::kNotXml},
  };
  for (const Case& c : cases) {
    std::vector<tagKeyBlock> blocks;
    std::vector<tagItemInfo> items;
    EXPECT_EQ(Parse(c.text, &blocks, &items), c.expected) << c.label;
    // Even when a good entry comes before the bad one, nothing is left behind for the caller to
    // use.
    EXPECT_TRUE(items.empty() && blocks.empty()) << c.label;
  }
}

TEST(HallManifest, TakesTwoHundredFiftySixEntriesAndRefusesTwoHundredFiftySeven) {
  std::string entries;
  // 255 files plus the server item make 256 items, which is accepted; adding last.txt makes 257.
  for (int i = 0; i < 255; ++i) entries += Entry("f" + std::to_string(i) + ".txt", "0");
  std::vector<tagItemInfo> items;
  std::vector<tagKeyBlock> blocks;
  EXPECT_EQ(Parse(Manifest(entries), &blocks, &items), Result::kOk);
  EXPECT_EQ(items.size(), 256u);
  EXPECT_EQ(Parse(Manifest(entries + Entry("last.txt", "0"))), Result::kTooManyEntries);
}

TEST(HallManifest, PlainNamesAndKnownFolders) {
  EXPECT_TRUE(hall_manifest::IsPlainFileName("Login.exe"));
  EXPECT_TRUE(hall_manifest::IsPlainFileName("console.dll"));
  // Device names are refused in lower case too. "console.dll" passes although it begins with
  // "con", so the whole base name must match a device.
  EXPECT_FALSE(hall_manifest::IsPlainFileName("nul"));
  EXPECT_FALSE(hall_manifest::IsPlainFileName("a?.txt"));
  EXPECT_FALSE(hall_manifest::IsPlainFileName(""));
  // Folder names are accepted regardless of case, while any ".." path is not.
  EXPECT_TRUE(hall_manifest::IsKnownFolder("Data"));
  EXPECT_FALSE(hall_manifest::IsKnownFolder("data\\..\\.."));
  EXPECT_FALSE(hall_manifest::IsKnownFolder(""));
}

}  // namespace
