/*
 * Checks the account file: a 4-byte count followed by at most three scrambled AccountOption
 * records, whose passwords are kept out of the file and sealed with a key stored under
 * XDG_CONFIG_HOME. The fixture gives every test its own folder and key folder before any call to
 * Save or Load. The tests save and load, migrate an older file that held scrambled passwords, read
 * damaged files, and check that a sealed password opens only with its own key. A last test checks
 * the password digest.
 */
#include "login/lobby/account_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds a zero-filled record; snprintf truncates a value longer than its field and always ends it
// with a terminator.
AccountOption Account(const char* name, const char* password = "") {
  AccountOption record{};
  std::snprintf(record.szAccount, sizeof record.szAccount, "%s", name);
  std::snprintf(record.szPassword, sizeof record.szPassword, "%s", password);
  return record;
}

// Reads the file as binary bytes; a missing file gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class AccountFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests in separate folders.
    folder_ = fs::temp_directory_path() / ("qv-accounts-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "config");
    // The key of the data protection lives with the test, in its key file (no session bus).
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    // Points the session bus at a socket that does not exist, so the key can only come from the
    // key file.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder_ / "no-bus").string()).c_str(), 1);
    path_ = (folder_ / "userinfo.db").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  std::string path_;
};

TEST_F(AccountFile, KeepsThreeAccountsWithTheirPasswordsButNoPasswordInTheFile) {
  // Four accounts are saved but only the first three are kept, in order, so player01 is dropped.
  const std::vector<AccountOption> saved = {Account("player04", "secret4"), Account("player03"),
                                            Account("player02", "secret2"), Account("player01", "secret1")};
  ASSERT_TRUE(account_file::Save(path_, saved));
  const std::string bytes = ReadAll(path_);
  // 4 bytes of count plus 3 records of 98 bytes gives 298 bytes.
  ASSERT_EQ(bytes.size(), 4u + 3 * 98);
  EXPECT_EQ(bytes.find("secret"), std::string::npos);
  // The password field is stored as zeros, scrambled.
  AccountOption stored;
  // The first record starts right after the 4-byte count.
  std::memcpy(&stored, bytes.data() + 4, sizeof stored);
  account_file::Unscramble(&stored);
  EXPECT_STREQ(stored.szAccount, "player04");
  EXPECT_EQ(stored.szPassword[0], '\0');

  const account_file::Loaded loaded = account_file::Load(path_);
  ASSERT_EQ(loaded.accounts.size(), 3u);
  // A file written by Save needs no migration.
  EXPECT_FALSE(loaded.migrated);
  EXPECT_STREQ(loaded.accounts[0].szAccount, "player04");
  EXPECT_STREQ(loaded.accounts[0].szPassword, "secret4");
  // player03 was saved without a password and loads with an empty one.
  EXPECT_STREQ(loaded.accounts[1].szPassword, "");
  EXPECT_STREQ(loaded.accounts[2].szPassword, "secret2");
}

TEST_F(AccountFile, MigratesAnOlderFileWithScrambledPasswordsOnce) {
  // An older file stores the password in the record itself, scrambled like the rest of the record.
  AccountOption old = Account("veteran", "oldpass");
  account_file::Scramble(&old);
  int32_t count = 1;
  {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(&old), sizeof old);
  }
  const account_file::Loaded first = account_file::Load(path_);
  ASSERT_EQ(first.accounts.size(), 1u);
  // The first Load moves the password out of the file and writes the file again at once.
  EXPECT_TRUE(first.migrated);
  EXPECT_STREQ(first.accounts[0].szPassword, "oldpass");
  // Written again at once: the password has left the file and comes back sealed.
  AccountOption stored;
  std::memcpy(&stored, ReadAll(path_).data() + 4, sizeof stored);
  account_file::Unscramble(&stored);
  EXPECT_EQ(stored.szPassword[0], '\0');
  const account_file::Loaded second = account_file::Load(path_);
  // The second Load finds nothing to migrate but still returns the password from its sealed copy.
  EXPECT_FALSE(second.migrated);
  EXPECT_STREQ(second.accounts[0].szPassword, "oldpass");
}

TEST_F(AccountFile, DeletingAnAccountLeavesNothingOfItBehind) {
  ASSERT_TRUE(account_file::Save(path_, {Account("first", "p1"), Account("second", "p2")}));
  ASSERT_TRUE(account_file::Save(path_, {}));
  const std::string bytes = ReadAll(path_);
  // Saving no accounts leaves only a zero count, four zero bytes, with no earlier record left in
  // the file.
  EXPECT_EQ(bytes, std::string(4, '\0'));
  EXPECT_TRUE(account_file::Load(path_).accounts.empty());
}

TEST_F(AccountFile, ReadsDamagedFilesWithinTheirBounds) {
  struct Case {
    const char* label;
    int32_t count;
    size_t records;
    size_t expected;
  };
  // The expected counts: a count of 1000000 with 2 records loads 2, a negative count loads 0, a
  // count of 7 with 5 records stops at the three-account cap, and a count of 2 with one record
  // plus 40 stray bytes loads only the complete record.
  const Case cases[] = {{"count larger than the records", 1000000, 2, 2},
                        {"negative count", -5, 2, 0},
                        {"count above three", 7, 5, 3},
                        {"half a record", 2, 1, 1}};
  for (const Case& c : cases) {
    std::string bytes(reinterpret_cast<const char*>(&c.count), sizeof c.count);
    for (size_t i = 0; i < c.records; ++i) {
      AccountOption record = Account(("user" + std::to_string(i)).c_str());
      account_file::Scramble(&record);
      bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    if (std::string(c.label) == "half a record") bytes.append(40, 'x');
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(account_file::Load(path_).accounts.size(), c.expected) << c.label;
  }
  // A file too short to hold the count, and a missing file, both load as empty.
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << "ab";
  EXPECT_TRUE(account_file::Load(path_).accounts.empty());
  fs::remove(path_);
  EXPECT_TRUE(account_file::Load(path_).accounts.empty());
}

TEST_F(AccountFile, ASealedPasswordOpensOnlyForItsAccountAndItsUser) {
  ASSERT_TRUE(account_file::Save(path_, {Account("owner", "pw")}));
  // Another user's key (a fresh key folder) cannot open it.
  fs::create_directories(folder_ / "other");
  // A key folder with no key stands for another user.
  setenv("XDG_CONFIG_HOME", (folder_ / "other").c_str(), 1);
  const account_file::Loaded loaded = account_file::Load(path_);
  ASSERT_EQ(loaded.accounts.size(), 1u);
  EXPECT_STREQ(loaded.accounts[0].szAccount, "owner");
  // The account name still loads, but its password does not unseal and comes back empty.
  EXPECT_STREQ(loaded.accounts[0].szPassword, "");
  // The key file is the user's alone.
  const auto permissions = fs::status(folder_ / "config" / "qv" / "protect.key").permissions();
  // The key file in the first key folder allows no access to group or others.
  EXPECT_EQ(permissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST(PasswordDigest, IsMd5AsLowerCaseHexadecimal) {
  // 32 hex digits and the terminator.
  char digest[33];
  MakePasswordDigest("secret", digest);
  EXPECT_STREQ(digest, "5ebe2294ecd0e0f08eab7690d2a6ee69");
  // The digest of an empty password is computed like any other.
  MakePasswordDigest("", digest);
  EXPECT_STREQ(digest, "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
