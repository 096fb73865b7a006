// The per-account option file: defaults, the 152-byte round trip, short and missing files, and
// account names that cannot be used in a file name as they are.
#include "parlor/hall/option_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parlor/app/common/account_file_name.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

class OptionStore : public ::testing::Test {
 protected:
  // Creates the log folder, where the store reads and writes option<account>.udb.
  void SetUp() override { folder_.Write("log/.keep", ""); }
  // The store is given the scratch folder with a trailing backslash.
  std::string Folder() const { return folder_.Windows() + "\\"; }
  qvtest::ScratchFolder folder_;
};

// 152 bytes that differ from the defaults everywhere.
std::string SampleFile() {
  std::string data(COptionStore::kFileSize, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(1 + i % 90);
  // The zeros end every string field so that string reads stay inside it: labels end at 21 to 69,
  // key names at 75 to 99 and the boss name at 151.
  for (size_t end : {21u, 33u, 45u, 57u, 69u, 75u, 81u, 87u, 93u, 99u, 151u}) data[end] = '\0';
  return data;
}

TEST_F(OptionStore, NoAccountFillsTheDefaults) {
  COptionStore store(Folder().c_str());
  // A null account reads no file, fills the default blocks and reports success.
  ASSERT_TRUE(store.LoadOptionFile(nullptr));
  const tagHotKeyOption& hotKey = store.DefaultHotKey();
  const uint16_t commands[5] = {107, 106, 103, 111, 112};
  const char* labels[5] = {"设置", "帮助", "交易所", "物品箱", "邮箱"};
  const char* keys[5] = {"F10", "F1", "F2", "F3", "F4"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(+hotKey.commands[i], commands[i]);
    EXPECT_STREQ(hotKey.labels[i], labels[i]);
    EXPECT_STREQ(hotKey.keyNames[i], keys[i]);
  }
  const tagBasisOption& basis = store.DefaultBasis();
  EXPECT_EQ(basis.firstOff + basis.secondOff + basis.bossKeyOn + basis.thirdOff, 0);
  EXPECT_EQ(basis.thirdLevel, 75);
  EXPECT_EQ(basis.firstLevel, 75);
  EXPECT_EQ(basis.secondLevel, 75);
  EXPECT_EQ(basis.windowMode, 0);
  // Unary plus prints these byte fields as numbers in a failure message.
  EXPECT_EQ(+basis.bossModifiers, 6);
  EXPECT_EQ(+basis.bossKey, 88);
  EXPECT_STREQ(basis.bossName, "Ctrl+Alt+X");
}

TEST_F(OptionStore, SaveThenLoadGivesBackThe152Bytes) {
  const std::string sample = SampleFile();
  folder_.Write("log/optionplayer1.udb", sample);
  COptionStore first(Folder().c_str());
  ASSERT_TRUE(first.LoadOptionFile("player1"));
  // Emptying the file before the save shows that the save writes the loaded blocks and does not
  // copy the old file.
  folder_.Write("log/optionplayer1.udb", "");
  ASSERT_TRUE(first.SaveOptionFile("player1"));
  EXPECT_EQ(folder_.Read("log/optionplayer1.udb"), sample);

  COptionStore second(Folder().c_str());
  ASSERT_TRUE(second.LoadOptionFile("player1"));
  // In memory the hot-key block is the file's first 100 bytes and the basis block the next 52,
  // byte for byte.
  EXPECT_EQ(std::memcmp(&second.CurrentHotKey(), sample.data(), 100), 0);
  EXPECT_EQ(std::memcmp(&second.CurrentBasis(), sample.data() + 100, 52), 0);
  // Bytes 112 to 115 hold 1 + i % 90 = 23, 24, 25 and 26, which read little-endian as 0x1A191817.
  EXPECT_EQ(+second.CurrentBasis().thirdOff, static_cast<int32_t>(0x1A191817));  // the fourth check box
}

TEST_F(OptionStore, CopiedBlocksAreWhatIsSaved) {
  COptionStore store(Folder().c_str());
  store.LoadOptionFile(nullptr);
  EXPECT_FALSE(store.LoadOptionFile("player2"));  // no file yet; the path is kept
  tagHotKeyOption hotKey = store.DefaultHotKey();
  std::strcpy(hotKey.keyNames[0], "F9");
  store.CopyHotKeyOption(&hotKey);
  tagBasisOption basis = store.DefaultBasis();
  basis.thirdOff = 1;
  basis.windowMode = 1;
  std::memset(basis.bossName, 'K', sizeof(basis.bossName));  // no terminator
  store.CopyBasisOption(&basis);
  // All 28 bytes were 'K', yet the copy holds 27, so the copy puts a zero in the name's last byte.
  EXPECT_EQ(std::strlen(store.CurrentBasis().bossName), 27u);
  ASSERT_TRUE(store.SaveOptionFile("player2"));
  const std::string saved = folder_.Read("log/optionplayer2.udb");
  ASSERT_EQ(saved.size(), 152u);
  // Offset 70 is the first key name, after 10 bytes of commands and 60 of labels.
  EXPECT_STREQ(saved.data() + 70, "F9");
  // thirdOff sits at file offset 112, 12 bytes into the basis block, and its 1 lands only in that
  // low byte, so byte 119 comes from windowMode.
  EXPECT_EQ(saved[112], 1);
  EXPECT_EQ(saved[119], 1);
  EXPECT_EQ(saved.substr(124, 28), std::string(27, 'K') + '\0');
}

TEST_F(OptionStore, MissingOrShortFileLeavesTheBlocksUnchanged) {
  COptionStore store(Folder().c_str());
  // No default load has run yet, so the block copied in is all zero, and both failed loads below
  // must leave it that way.
  store.CopyHotKeyOption(&store.DefaultHotKey());
  EXPECT_FALSE(store.LoadOptionFile("nobody"));
  // 151 bytes, one short of a whole file.
  folder_.Write("log/optionshort.udb", SampleFile().substr(0, 151));
  EXPECT_FALSE(store.LoadOptionFile("short"));
  tagHotKeyOption zero;
  std::memset(&zero, 0, sizeof(zero));
  EXPECT_EQ(std::memcmp(&store.CurrentHotKey(), &zero, sizeof(zero)), 0);
}

TEST_F(OptionStore, SaveWithoutALoadOfAnAccountFails) {
  COptionStore store(Folder().c_str());
  store.LoadOptionFile(nullptr);
  // A save needs an earlier load of an account to keep a path; the load without an account keeps
  // none, so no file is written.
  EXPECT_FALSE(store.SaveOptionFile("player3"));
  EXPECT_FALSE(folder_.Exists("log/optionplayer3.udb"));
  store.LoadOptionFile("player3");
  // Even with a kept path, an empty or null account is refused.
  EXPECT_FALSE(store.SaveOptionFile(""));
  EXPECT_FALSE(store.SaveOptionFile(nullptr));
}

TEST_F(OptionStore, UnsafeAccountNamesAreEncodedInsideTheLogFolder) {
  COptionStore store(Folder().c_str());
  // The load fails because no file exists yet, but it keeps the path, so the save writes under log
  // with the name encoded.
  ASSERT_FALSE(store.LoadOptionFile("..\\..\\evil"));
  ASSERT_TRUE(store.SaveOptionFile("..\\..\\evil"));
  EXPECT_TRUE(folder_.Exists("log/option~2e2e5c2e2e5c6576696c.udb"));
}

struct NameCase {
  const char* account;
  const char* fileName;
};

// Letters, digits, '_', '.' and '-' stay as they are; any other name becomes '~' followed by two
// lowercase hex digits per byte, as "a/b" gives "~612f62". A name that starts with '~' is encoded
// too, so it cannot collide with an encoded name.
TEST(AccountFileName, PlainNamesStayAndOthersAreEncoded) {
  const NameCase cases[] = {
      {"player_1.x-y", "player_1.x-y"},
      {"a/b", "~612f62"},
      {"a:b", "~613a62"},
      {"坏", "~bbb5"},
      {"~61", "~7e3631"},
      {"", ""},
      {nullptr, ""},
  };
  for (const NameCase& c : cases) EXPECT_EQ(AccountFileName(c.account), c.fileName) << (c.account ? c.account : "null");
  EXPECT_EQ(AccountFileName(std::string(64, 'a').c_str()), std::string(64, 'a'));
  // 64 bytes is the longest name that is kept; 65 gives an empty name.
  EXPECT_EQ(AccountFileName(std::string(65, 'a').c_str()), "");
}

}  // namespace
