// Sealing secrets for the user: only the user's key opens them, with the same entropy, unchanged.
#include "platform/win32/security/data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/wide_command_line.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

// Wraps the string's own bytes without copying them, so the blob is valid only while the string
// lives and is not resized. Seal and Open take their strings by value so each blob points into a
// local copy that outlives the call.
DATA_BLOB Blob(std::string& text) { return DATA_BLOB{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(&text[0])}; }

class DataProtection : public ::testing::Test {
 protected:
  // The key file alone: no session bus answers (the secret service's own tests start one).
  void SetUp() override {
    // Each fixture has its own scratch folder, so the key file, config/qv/protect.key, starts out
    // missing and the first seal of a test creates it.
    setenv("XDG_CONFIG_HOME", folder_.Host("config").c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder_.Host("no-bus")).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // If sealing fails, the EXPECT records it and out stays zeroed, so the result is an empty
  // string.
  std::string Seal(std::string secret, std::string entropy) {
    DATA_BLOB in = Blob(secret), extra = Blob(entropy), out{};
    EXPECT_TRUE(CryptProtectData(&in, "note", &extra, nullptr, nullptr, 0, &out));
    std::string sealed(reinterpret_cast<char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return sealed;
  }
  // Returns false and leaves *secret unchanged when opening fails; GetLastError then holds the
  // reason, as the first test checks.
  bool Open(std::string sealed, std::string entropy, std::string* secret) {
    DATA_BLOB in = Blob(sealed), extra = Blob(entropy), out{};
    if (!CryptUnprotectData(&in, nullptr, &extra, nullptr, nullptr, 0, &out)) return false;
    secret->assign(reinterpret_cast<char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return true;
  }

  qvtest::ScratchFolder folder_;
};

TEST_F(DataProtection, OpensWhatItSealedAndNothingElse) {
  const std::string sealed = Seal("secret", "player01");
  // The sealed block must not carry the plain secret anywhere in it.
  EXPECT_EQ(sealed.find("secret"), std::string::npos);
  std::string secret;
  ASSERT_TRUE(Open(sealed, "player01", &secret));
  EXPECT_EQ(secret, "secret");
  EXPECT_FALSE(Open(sealed, "player02", &secret));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  std::string changed = sealed;
  // Flipping one bit in the middle of the block must make opening fail, not yield altered text.
  changed[changed.size() / 2] ^= 1;
  EXPECT_FALSE(Open(changed, "player01", &secret));
  // A block cut to its first 10 bytes is refused as well.
  EXPECT_FALSE(Open(sealed.substr(0, 10), "player01", &secret));
  // Another user's key (another key folder) does not open it.
  setenv("XDG_CONFIG_HOME", folder_.Host("other").c_str(), 1);
  EXPECT_FALSE(Open(sealed, "player01", &secret));
}

TEST_F(DataProtection, RefusesAKeyFileOthersMayRead) {
  Seal("x", "");
  const std::string key = folder_.Host("config") + "/qv/protect.key";
  // The key file is created with no group permissions at all.
  EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::group_all, std::filesystem::perms::none);
  // Widening the key file to 0644 makes the next seal fail with ERROR_ACCESS_DENIED, even with no
  // entropy given.
  chmod(key.c_str(), 0644);
  std::string secret = "x", entropy;
  DATA_BLOB in = Blob(secret), out{};
  EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
