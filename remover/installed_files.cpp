// The suite's names at the top of the install folder.
#include "remover/installed_files.h"

#include "platform/win32/kernel/crt.h"

namespace remover {
namespace {

constexpr const char* kInstalledNames[] = {
    // programs, the login program's freshly downloaded copy, libraries
    "Login.exe", "Login1.exe", "Parlor.exe", "Tourney.exe", "Remover.exe", "results.exe", "Engine.dll",
    "Gadgets.dll", "Arbor.dll", "Expand.dll", "Depict.dll", "libqvplatform.so",
    // settings and saved accounts
    "config.ini", "bufpool.ini", "tips.ini", "userinfo.db", "userinfo.sec", "activity.xml", "Games.xml",
    // the suite's folders: data, pictures, the match hall's, games, logs, faces, activities
    "data", "QV", "circus", "games", "log", "urlImg", "Activity"};

}  // namespace

bool IsInstalledName(const char* name) {
  for (const char* installed : kInstalledNames) {
    if (_stricmp(name, installed) == 0) return true;
  }
  return false;
}

}  // namespace remover
