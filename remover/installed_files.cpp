// The suite's names at the top of the install folder.
#include "remover/installed_files.h"

#include <cstring>

#include "platform/win32/kernel/crt.h"

namespace remover {
namespace {

constexpr const char* kInstalledNames[] = {
    // programs, the login program's freshly downloaded copy, libraries
    "Login.exe", "Login1.exe", "Parlor.exe", "Tourney.exe", "Remover.exe", "results.exe", "Engine.dll",
    "Gadgets.dll", "Arbor.dll", "Expand.dll", "Depict.dll", "libqvplatform.so",
    // settings and saved accounts
    "config.ini", "bufpool.ini", "tips.ini", "userinfo.db", "userinfo.sec", "activity.xml", "Games.xml",
    // the update manifest Login keeps while it runs
    "Hall.xml",
    // the suite's folders: data, pictures, the match hall's, games, logs, faces, activities
    "data", "QV", "circus", "games", "log", "urlImg", "Activity"};

// The crash dumps the lobby ("dt") and the match hall ("bs") write beside themselves:
// "<prefix>%04d-%02d-%02d-%02d-%02d-%02d.dmp" of the fault's date and time. Only that form is the
// suite's; a player's file that merely starts so is not.
bool IsCrashDumpName(const char* name) {
  static constexpr char kShape[] = "dddd-dd-dd-dd-dd-dd.dmp";
  if (_strnicmp(name, "dt", 2) != 0 && _strnicmp(name, "bs", 2) != 0) return false;
  const char* rest = name + 2;
  if (std::strlen(rest) != sizeof kShape - 1) return false;
  for (size_t i = 0; i + 4 < sizeof kShape - 1; ++i) {
    const bool digit = rest[i] >= '0' && rest[i] <= '9';
    if (kShape[i] == 'd' ? !digit : rest[i] != kShape[i]) return false;
  }
  return _stricmp(rest + sizeof kShape - 5, ".dmp") == 0;
}

}  // namespace

bool IsInstalledName(const char* name) {
  for (const char* installed : kInstalledNames) {
    if (_stricmp(name, installed) == 0) return true;
  }
  return IsCrashDumpName(name);
}

}  // namespace remover
