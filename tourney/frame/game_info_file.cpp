/*
 * Reads and writes each game's sound settings through the Windows private-profile calls.
 * DataFolder is the shared first step. It gives the current directory plus "\Data", or an empty
 * string, which both the reader and the writer treat as having no file.
 */
#include "tourney/frame/game_info_file.h"

#include <cstdio>

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/ini.h"
#include "platform/win32/kernel/types.h"
#include "tourney/app/circus_log.h"

namespace {

std::string DataFolder() {
  char folder[MAX_PATH] = {};
  // GetCurrentDirectoryA returns 0 on failure and the needed size when the buffer is too small.
  // Both cases give an empty string instead of a truncated path.
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return std::string();
  return std::string(folder) + "\\Data";
}

}  // namespace

std::string CGameInfoFile::FilePath() {
  const std::string folder = DataFolder();
  return folder.empty() ? folder : folder + "\\gameinfo.ini";
}

SSoundSettings CGameInfoFile::Read(const char* game) {
  SSoundSettings settings;
  const std::string path = FilePath();
  // Read never creates the folder. A missing folder or file simply gives the defaults that are
  // passed to each call below.
  if (!game || path.empty()) return settings;
  settings.music = static_cast<int>(GetPrivateProfileIntA(game, "Music", 80, path.c_str()));
  settings.sound = static_cast<int>(GetPrivateProfileIntA(game, "Sound", 80, path.c_str()));
  settings.musicMuted = GetPrivateProfileIntA(game, "CloseMusic", 0, path.c_str()) != 0;
  settings.soundMuted = GetPrivateProfileIntA(game, "CloseSound", 0, path.c_str()) != 0;
  return settings;
}

bool CGameInfoFile::Write(const char* game, const SSoundSettings& settings) {
  const std::string folder = DataFolder();
  // An empty name is refused as well, since it would name no section.
  if (!game || !*game || folder.empty()) {
    g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "声音设置无法保存: 没有游戏名或当前目录");
    return false;
  }
  // An existing folder is no failure; a folder that cannot be made shows in the writes below.
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + "\\gameinfo.ini";
  const struct {
    const char* key;
    int value;
  } keys[] = {{"Music", settings.music},
              {"Sound", settings.sound},
              {"CloseSound", settings.soundMuted ? 1 : 0},
              {"CloseMusic", settings.musicMuted ? 1 : 0}};
  // All four keys are attempted even after a failure, so one bad write does not skip the rest. The
  // result reports whether every write succeeded.
  bool written = true;
  for (const auto& key : keys) {
    char value[16];
    std::snprintf(value, sizeof value, "%d", key.value);
    if (!WritePrivateProfileStringA(game, key.key, value, path.c_str())) written = false;
  }
  if (!written) g_CircusLog.WriteLogFmt(NEngine::CGameLog::LOG_FILE, "声音设置无法保存: %s", path.c_str());
  return written;
}
