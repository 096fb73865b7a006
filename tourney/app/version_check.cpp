/*
 * Decides whether the match hall may start beside the lobby. It reads both executables' file
 * versions, compares them field by field and, on a refusal, builds a text naming both versions and
 * shows it in a system message box. CheckCircusVersion runs these steps in that order.
 */
#include "tourney/app/version_check.h"

#include <cstdio>

#include "tourney/app/file_version.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace {

tagModuleVersion ReadVersion(const char* file) {
  tagModuleVersion version = {0, 0, 0, 0};
  GetFileVersion(file, &version.major, &version.minor, &version.build, &version.revision);
  return version;
}

}  // namespace

bool IsVersionAccepted(const tagModuleVersion& circus, const tagModuleVersion& lobby) {
  return circus.major == lobby.major && circus.minor == lobby.minor && circus.build == lobby.build &&
         lobby.revision >= circus.revision;
}

void FormatVersionRefusal(const tagModuleVersion& circus, const tagModuleVersion& lobby, char* out, size_t size) {
  if (!out || size == 0) return;
  // The 260 cap matches the buffer in CheckCircusVersion. snprintf truncates a longer text and
  // ends it with a terminator whenever the size is not zero.
  std::snprintf(out, size < 260 ? size : 260,
                "游戏版本过低...请更新\n\n当前比赛大厅版本:%d.%d.%d.%d\n当前游戏DLL版本:%d.%d.%d.%d",
                static_cast<int>(circus.major), static_cast<int>(circus.minor), static_cast<int>(circus.build),
                static_cast<int>(circus.revision), static_cast<int>(lobby.major), static_cast<int>(lobby.minor),
                static_cast<int>(lobby.build), static_cast<int>(lobby.revision));
}

bool CheckCircusVersion() {
  const tagModuleVersion circus = ReadVersion("Tourney.exe");
  const tagModuleVersion lobby = ReadVersion("Parlor.exe");
  if (IsVersionAccepted(circus, lobby)) return true;
  char text[260];
  FormatVersionRefusal(circus, lobby, text, sizeof text);
  MessageBoxA(nullptr, text, "游戏版本验证", MB_OK);
  return false;
}
