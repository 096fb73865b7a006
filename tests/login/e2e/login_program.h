// Login.exe in a program folder of its own for the end-to-end tests: a copy of the built program
// (with the test bed's config.ini when an update is served), started as the player or another
// program starts it, and read back through the files on disk and Login's log.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "engine/net/md5_64.h"
#include "login/lobby/account_file.h"
#include "platform/windows.h"
#include "tests/login/tick_until.h"
#include "tests/parlor/e2e/lobby_launch.h"
#include "tests/support/child_process.h"
#include "tests/support/testbed_server.h"

extern char** environ;

namespace logintest {

namespace fs = std::filesystem;

class LoginProgram {
 public:
  // What the folder holds besides Login.exe: its own libraries, or the built lobby too
  // (Parlor.exe with every library of the build linked), which Login then starts.
  enum class Folder { kLoginOnly, kWithLobby };

  explicit LoginProgram(Folder folder = Folder::kLoginOnly);
  ~LoginProgram();

  // Writes the update server's content (python3 -m qvtestbed update-content with `options`),
  // starts the server on it and points config.ini at it; the listing.
  Json::Value ServeUpdate(const std::vector<std::string>& options);
  // Starts Login.exe (or `program`, a file of the folder) with the command line; the process id.
  pid_t Start(const std::string& commandLine, const std::string& program = "Login.exe",
              const std::vector<std::string>& environment = {});
  // Saves the account in the folder's userinfo.db with its password remembered, as Login would.
  void SaveAccount(const char* account, const char* password) const;
  // Saves the accounts (account, password; an empty password is not remembered), in this order.
  void SaveAccounts(const std::vector<std::pair<std::string, std::string>>& accounts) const;
  // Waits until Login's log holds `text` or the process has ended.
  bool WaitForLog(const std::string& text, pid_t process);
  // Waits for the process to end; its wait status, or -1 after a minute.
  int WaitForExit(pid_t process);
  // Waits for Login's window, posts WM_CLOSE to it and waits for the end; the wait status, or -1.
  int Close(pid_t process);
  // Login's window ("QV游戏登录_<n>" for n 0 to 2), or null.
  static void* FindLoginWindow();

  std::string LogText() const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const { return fs::exists(program_ / relative); }
  std::string Digest(const std::string& relative) const;
  const fs::path& program() const { return program_; }
  const fs::path& root() const { return root_; }
  // The key folder of the data protection Login is started with.
  std::string ConfigHome() const { return (root_ / "config").string(); }

 private:
  std::string RunGenerator(const std::vector<std::string>& options, const std::string& base);

  fs::path root_, program_;
  std::unique_ptr<qvtest::TestbedServer> server_;
  std::vector<pid_t> started_;
};

inline LoginProgram::LoginProgram(Folder folder) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test->name();
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  root_ = fs::temp_directory_path() / ("qv-login-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(root_);
  program_ = root_ / "program";
  fs::create_directories(program_);
  fs::create_directories(root_ / "config");
  const fs::path dist = fs::path(QV_LOGIN_EXE).parent_path();
  if (folder == Folder::kWithLobby) {
    qvtest::InstallLobbyProgram(program_);
    fs::copy_file(QV_LOGIN_EXE, program_ / "Login.exe");
    return;
  }
  for (const char* file : {"Login.exe", "Engine.dll", "libqvplatform.so"}) {
    fs::copy_file(dist / file, program_ / file, fs::copy_options::overwrite_existing);
  }
}

inline LoginProgram::~LoginProgram() {
  for (pid_t process : started_) {
    if (waitpid(process, nullptr, WNOHANG) == 0) {
      kill(process, SIGKILL);
      waitpid(process, nullptr, 0);
    }
  }
  if (server_) server_->Stop();
  if (!::testing::Test::HasFailure()) fs::remove_all(root_);
}

inline std::string LoginProgram::RunGenerator(const std::vector<std::string>& options, const std::string& base) {
  std::string command = "cd '" + qvtest::TestbedFolder() + "' && '" + qvtest::TestbedPython() +
                        "' -m qvtestbed update-content --out '" + root_.string() + "' --http-base " + base;
  for (const std::string& option : options) command += " '" + option + "'";
  return qvtest::CommandOutput(command);
}

inline Json::Value LoginProgram::ServeUpdate(const std::vector<std::string>& options) {
  // The server's controls name paths only; the manifest names the port, so it is written again
  // once the server listens.
  RunGenerator(options, "http://127.0.0.1:1/");
  server_ = std::make_unique<qvtest::TestbedServer>(
      "http", std::vector<std::string>{"--root", (root_ / "web").string(), "--resources", (root_ / "resources.json").string()});
  Json::Value listing;
  if (server_->port() == 0) return listing;
  const std::string text = RunGenerator(options, "http://127.0.0.1:" + std::to_string(server_->port()) + "/");
  std::istringstream in(text);
  Json::CharReaderBuilder reader;
  std::string errors;
  Json::parseFromStream(reader, in, &listing, &errors);
  return listing;
}

inline pid_t LoginProgram::Start(const std::string& commandLine, const std::string& program,
                          const std::vector<std::string>& environment) {
  // Headless unless the run names a video driver (the Xvfb run names SDL's X11 one).
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  std::vector<std::string> variables = {"QV_COMMAND_LINE=" + commandLine,
                                        std::string("SDL_VIDEODRIVER=") + (driver ? driver : "offscreen"),
                                        "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + ConfigHome(),
                                        // The key file only: a desktop's own secret service stays untouched.
                                        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root_ / "no-bus").string(),
                                        "QV_MSGBOX_LOG=" + (root_ / "msgbox.log").string(),
                                        std::string("LSAN_OPTIONS=suppressions=") + QV_SOURCE_DIR + "/tests/e2e/lsan.supp"};
  variables.insert(variables.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(&variable[0]);
  for (char** variable = environ; *variable; ++variable) {
    if (std::strncmp(*variable, "XDG_CONFIG_HOME=", 16) != 0 && std::strncmp(*variable, "SDL_VIDEODRIVER=", 16) != 0 &&
        std::strncmp(*variable, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0) {
      envp.push_back(*variable);
    }
  }
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, program_.c_str());
  const std::string path = (program_ / program).string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t process = -1;
  if (posix_spawn(&process, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) process = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (process > 0) started_.push_back(process);
  return process;
}

inline std::string LoginProgram::LogText() const {
  std::string text;
  if (!fs::exists(program_ / "log")) return text;
  for (const auto& entry : fs::directory_iterator(program_ / "log")) {
    const std::string name = entry.path().filename().string();
    if (name.find(u8"登陆日志") != std::string::npos) text += qvtest::ReadText(entry.path());
  }
  return text;
}

inline bool LoginProgram::WaitForLog(const std::string& text, pid_t process) {
  return TickUntil([&] {
    return LogText().find(text) != std::string::npos || waitpid(process, nullptr, WNOHANG) == process;
  }) && LogText().find(text) != std::string::npos;
}

inline int LoginProgram::WaitForExit(pid_t process) {
  int status = -1;
  const bool ended = TickUntil([&] { return waitpid(process, &status, WNOHANG) == process; });
  return ended ? status : -1;
}

inline void* LoginProgram::FindLoginWindow() {
  for (int n = 0; n < 3; ++n) {
    const std::string title = "QV\xd3\xce\xcf\xb7\xb5\xc7\xc2\xbc_" + std::to_string(n);
    if (HWND window = FindWindowA(nullptr, title.c_str())) return window;
  }
  return nullptr;
}

inline int LoginProgram::Close(pid_t process) {
  // A copy takes Login.exe's name before it opens its window: a close posted before then is lost.
  HWND window = nullptr;
  if (TickUntil([&] { return (window = static_cast<HWND>(FindLoginWindow())) != nullptr; })) {
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  return WaitForExit(process);
}

inline void LoginProgram::SaveAccount(const char* account, const char* password) const {
  SaveAccounts({{account, password}});
}

inline void LoginProgram::SaveAccounts(const std::vector<std::pair<std::string, std::string>>& accounts) const {
  // The passwords are sealed with the key Login is started with.
  setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root_ / "no-bus").string()).c_str(), 1);
  std::vector<AccountOption> records;
  for (const auto& [account, password] : accounts) {
    AccountOption record{};
    std::snprintf(record.szAccount, sizeof record.szAccount, "%s", account.c_str());
    std::snprintf(record.szPassword, sizeof record.szPassword, "%s", password.c_str());
    records.push_back(record);
  }
  ASSERT_TRUE(account_file::Save((program_ / "userinfo.db").string(), records));
}

inline std::string LoginProgram::Read(const std::string& relative) const { return qvtest::ReadText(program_ / relative); }

inline std::string LoginProgram::Digest(const std::string& relative) const {
  const std::string bytes = Read(relative);
  MD5_64 digest(bytes.data(), static_cast<int64_t>(bytes.size()));
  return digest.toString();
}

}  // namespace logintest
