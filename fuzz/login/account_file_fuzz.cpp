// userinfo.db: whatever the file holds, Login reads at most three whole records, each text
// terminated within its field.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "login/lobby/account_file.h"

namespace {

// The target's folder, kept in plain memory so the removal at exit never meets a destroyed string.
char g_folder[256];

void RemoveFolder() { std::filesystem::remove_all(g_folder); }

std::string Folder() {
  if (!g_folder[0]) {
    std::snprintf(g_folder, sizeof g_folder, "%s/qv-account-fuzz-%d", std::filesystem::temp_directory_path().c_str(),
                  static_cast<int>(getpid()));
    std::filesystem::create_directories(std::string(g_folder) + "/config");
    setenv("XDG_CONFIG_HOME", (std::string(g_folder) + "/config").c_str(), 1);
    std::atexit(&RemoveFolder);
  }
  return g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/userinfo.db";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::filesystem::remove(Folder() + "/userinfo.sec");
  const account_file::Loaded loaded = account_file::Load(path);
  if (loaded.accounts.size() > static_cast<size_t>(account_file::kMaxSaved)) std::abort();
  for (const AccountOption& account : loaded.accounts) {
    if (!std::memchr(account.szAccount, 0, sizeof account.szAccount) ||
        !std::memchr(account.szPassword, 0, sizeof account.szPassword)) {
      std::abort();
    }
  }
  return 0;
}
