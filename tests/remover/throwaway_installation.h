// A throw-away installation of the suite for Remover's tests, in a folder of its own that stands
// for the user's world: the home folder with its desktop and menu folders, the registry store
// and the temporary folder (the environment points there while the object lives), an install
// folder with the suite's programs, settings and data folders, its record in the list of
// installed programs (written by the registrar from Remover's own script), the per-user key,
// the shortcuts, and what is not the suite's: a decoy file beside the install folder, a
// player's own file in it, and links inside it to a file and a folder outside.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/mfc/atl_registrar.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/shell/registry.h"
#include "remover/remover_names.h"

namespace qvtest {

namespace fs = std::filesystem;

class ThrowawayInstallation {
 public:
  // The suite's name in the file system's UTF-8.
  static constexpr char kSuiteNameUtf8[] = "QV \xE6\xB8\xB8\xE6\x88\x8F";

  explicit ThrowawayInstallation(const std::string& tag) {
    root = fs::temp_directory_path() / ("remover_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(root);
    home = root / "home";
    install = root / "games" / "QV";
    outside = root / "outside";
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "QV_REGISTRY_DIR", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("QV_REGISTRY_DIR", (root / "registry").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    fs::create_directories(root / "tmp");
    desktop = home / "Desktop";
    menu = home / ".local/share/applications" / kSuiteNameUtf8;
    quickLaunch = home / ".config/Microsoft/Internet Explorer/Quick Launch";
  }

  ~ThrowawayInstallation() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // Lays the installation out; `files` more data files go into data\more for a longer removal.
  void LayOut(int files = 0) {
    Write(install / "Login.exe", "login");
    Write(install / "Parlor.exe", "lobby");
    Write(install / "Engine.dll", "engine");
    Write(install / "config.ini", "[set]\n");
    Write(install / "data" / "a.dat", "a");
    Write(install / "data" / "b.dat", "b");
    Write(install / "data" / "c.dat", "c");
    Write(install / "data" / "sub" / "d.dat", "d");
    Write(install / "data" / "sub" / "e.dat", "e");
    for (int i = 0; i < files; ++i) Write(install / "data" / "more" / ("f" + std::to_string(i) + ".dat"), "f");
    Write(install / "QV" / "Common" / "pic.png", "png");
    // Not the suite's.
    Write(root / "games" / "decoy.txt", "decoy beside the installation");
    Write(install / "my notes.txt", "the player's own file");
    Write(outside / "target.txt", "outside");
    Write(outside / "folder" / "kept.txt", "outside");
    fs::create_symlink(outside / "target.txt", install / "data" / "link.txt");
    fs::create_symlink(outside / "folder", install / "QV" / "linked folder");
    // Shortcuts and the menu folder.
    Write(desktop / (std::string(kSuiteNameUtf8) + ".desktop"), "[Desktop Entry]\n");
    Write(quickLaunch / (std::string(kSuiteNameUtf8) + ".desktop"), "[Desktop Entry]\n");
    Write(menu / (std::string(kSuiteNameUtf8) + ".desktop"), "[Desktop Entry]\n");
    Write(menu / "Remover.desktop", "[Desktop Entry]\n");
    Write(home / ".local/share/applications" / "other.desktop", "[Desktop Entry]\n");
    Record(WindowsPath(install));
  }

  // What the suite's programs leave in the install folder while they run: the lobby's and the
  // match hall's crash dumps and Login's kept update manifest.
  void LeaveRunLeftovers() {
    Write(install / "dt2026-01-02-03-04-05.dmp", "the lobby's dump");
    Write(install / "bs2026-11-12-13-14-15.dmp", "the match hall's dump");
    Write(install / "Hall.xml", "<config/>");
  }

  // Writes the install record naming `location` (GBK Windows form), as the installer does.
  void Record(const std::string& location) {
    CRegObject registrar;
    registrar.AddReplacement("APPPATH", location.c_str());
    registrar.AddReplacement("MODULE", (location + "\\Remover.exe").c_str());
    registrar.AddReplacement("INSTALLDATE", "20260101");
    registrar.StringRegister(Script().c_str());
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZeltoClient", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const char text[] = "kept by the client";
    RegSetValueExA(key, "Account", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    RegCloseKey(key);
  }

  // Remover's registry script, as its resource holds it.
  static std::string Script() {
    std::ifstream file(std::string(QV_SOURCE_DIR) + "/remover/remover.rgs", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  static bool HasKey(HKEY root, const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }

  static std::string WindowsPath(const fs::path& host) {
    std::string windows;
    qvwin::detail::WindowsPathOf(host.string(), &windows);
    return windows;
  }

  // Every entry under a folder, relative, sorted.
  static std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      names.push_back(fs::relative(it->path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  fs::path root, home, install, outside, desktop, menu, quickLaunch;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace qvtest
