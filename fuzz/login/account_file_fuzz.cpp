// userinfo.db: whatever the file holds, Login reads at most three whole records, each text
// terminated within its field.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "login/lobby/account_file.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    const std::string path = std::filesystem::temp_directory_path().string() + "/qv-account-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(path + "/config");
    setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return path;
  }();
  return folder;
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
