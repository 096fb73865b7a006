// The protection key in the desktop's secret service: each test starts a session bus of its own
// (dbus-daemon) and, where it needs one, a secret service on it (gnome-keyring-daemon, unlocked
// with a password on its standard input), and looks at the key through secret-tool. Sealed
// blocks name their key's place in their first four bytes: "QVP1" the key file, "QVP2" the
// service. GLib keeps the first session bus a process talks to for the process's life, so each
// test runs in a process of its own (as CTest runs them); a second test in one process is skipped,
// and every test is where dbus-daemon, gnome-keyring-daemon, gdbus or secret-tool is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/wide_command_line.h"
#include "platform/win32/security/data_protection.h"
#include "tests/platform/win32/scratch_folder.h"
#include "tests/support/child_process.h"

namespace {

const char* const kPrograms[] = {"dbus-daemon", "gnome-keyring-daemon", "gdbus", "secret-tool"};

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = folders.find(':', start);
    const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

DATA_BLOB Blob(std::string& text) { return DATA_BLOB{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(&text[0])}; }

class SecretServiceKey : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : kPrograms) {
      if (!OnPath(program)) GTEST_SKIP() << program << " is missing (Debian packages dbus-daemon, gnome-keyring, libsecret-tools)";
    }
    static bool busUsed = false;
    if (busUsed) GTEST_SKIP() << "needs a process of its own: run one test of SecretServiceKey per process";
    busUsed = true;
    setenv("XDG_CONFIG_HOME", folder_.Host("config").c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    // The bus prints its address, then its process id, and runs until it is ended.
    bus_ = popen("exec dbus-daemon --session --nofork --print-address=1 --print-pid=1", "r");
    ASSERT_NE(bus_, nullptr);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, bus_), nullptr);
    address_ = std::string(line, std::strcspn(line, "\n"));
    ASSERT_NE(std::fgets(line, sizeof line, bus_), nullptr);
    busProcess_ = std::atoi(line);
    ASSERT_GT(busProcess_, 0);
    UseBus(true);
  }

  void TearDown() override {
    // The secret service ends with its bus.
    if (busProcess_ > 0) kill(busProcess_, SIGTERM);
    if (bus_) pclose(bus_);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_CONFIG_HOME");
  }

  // Starts the secret service on the bus, its keyring unlocked, and waits until it owns its name.
  void StartService() {
    const std::string data = folder_.Host("data"), runtime = folder_.Host("run");
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    const std::string start = "printf test | XDG_DATA_HOME='" + data + "' XDG_RUNTIME_DIR='" + runtime +
                              "' gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1";
    ASSERT_EQ(std::system(start.c_str()), 0);
    ASSERT_EQ(std::system("gdbus wait --session --timeout 30 org.freedesktop.secrets"), 0);
  }

  // Points this process at the test's bus, or at none (a session without a desktop).
  void UseBus(bool on) {
    setenv("DBUS_SESSION_BUS_ADDRESS", on ? address_.c_str() : ("unix:path=" + folder_.Host("no-bus")).c_str(), 1);
  }

  std::string Seal(std::string secret) {
    DATA_BLOB in = Blob(secret), out{};
    EXPECT_TRUE(CryptProtectData(&in, "note", nullptr, nullptr, nullptr, 0, &out)) << GetLastError();
    std::string sealed(reinterpret_cast<char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return sealed;
  }
  // The secret, or "error <code>".
  std::string Open(std::string sealed) {
    DATA_BLOB in = Blob(sealed), out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out)) return "error " + std::to_string(GetLastError());
    std::string secret(reinterpret_cast<char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return secret;
  }
  std::string ServiceKey() { return qvtest::CommandOutput("secret-tool lookup purpose qv-protection-key 2>/dev/null"); }
  std::string KeyFile() const { return folder_.Host("config") + "/qv/protect.key"; }

  qvtest::ScratchFolder folder_;
  FILE* bus_ = nullptr;
  pid_t busProcess_ = -1;
  std::string address_;
};

const std::string kOpenFailed = "error " + std::to_string(ERROR_INVALID_DATA);
const std::string kNoService = "error " + std::to_string(ERROR_ACCESS_DENIED);

TEST_F(SecretServiceKey, ABusWithoutASecretServiceSealsUnderTheKeyFile) {
  const std::string sealed = Seal("secret");
  EXPECT_EQ(sealed.substr(0, 4), "QVP1");
  EXPECT_TRUE(std::filesystem::exists(KeyFile()));
  EXPECT_EQ(Open(sealed), "secret");
}

TEST_F(SecretServiceKey, TheServiceHoldsTheKeyAndNoKeyFileIsMade) {
  StartService();
  const std::string first = Seal("secret");
  EXPECT_EQ(first.substr(0, 4), "QVP2");
  const std::string key = ServiceKey();
  EXPECT_EQ(key.size(), 64u) << key;
  EXPECT_FALSE(std::filesystem::exists(KeyFile()));
  EXPECT_EQ(Open(first), "secret");
  // The key stays the one stored first.
  EXPECT_EQ(Open(Seal("other")), "other");
  EXPECT_EQ(ServiceKey(), key);
}

TEST_F(SecretServiceKey, BlocksOfTheKeyFileStayReadableOnceTheServiceRuns) {
  UseBus(false);
  const std::string old = Seal("old secret");
  EXPECT_EQ(old.substr(0, 4), "QVP1");
  UseBus(true);
  StartService();
  EXPECT_EQ(Open(old), "old secret");
  // Sealing again moves the secret under the service's key; the file is neither copied nor removed.
  const std::string moved = Seal("old secret");
  EXPECT_EQ(moved.substr(0, 4), "QVP2");
  EXPECT_TRUE(std::filesystem::exists(KeyFile()));
  EXPECT_EQ(Open(moved), "old secret");
  EXPECT_EQ(Open(old), "old secret");
}

TEST_F(SecretServiceKey, BlocksOfTheServiceNeedItsKey) {
  StartService();
  const std::string sealed = Seal("secret");
  ASSERT_EQ(sealed.substr(0, 4), "QVP2");
  // A session without the service: its blocks cannot be opened, and the key file seals.
  UseBus(false);
  EXPECT_EQ(Open(sealed), kNoService);
  const std::string local = Seal("local");
  EXPECT_EQ(local.substr(0, 4), "QVP1");
  UseBus(true);
  EXPECT_EQ(Open(sealed), "secret");
  EXPECT_EQ(Open(local), "local");
  // The user cleared the key: what it sealed is lost, and the next seal stores a fresh key.
  const std::string key = ServiceKey();
  qvtest::CommandOutput("secret-tool clear purpose qv-protection-key");
  EXPECT_EQ(Open(sealed), kOpenFailed);
  EXPECT_EQ(Open(Seal("fresh")), "fresh");
  EXPECT_EQ(ServiceKey().size(), 64u);
  EXPECT_NE(ServiceKey(), key);
}

}  // namespace
