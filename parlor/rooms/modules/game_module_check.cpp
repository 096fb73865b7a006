#include "parlor/rooms/modules/game_module_check.h"

#include <cstdio>
#include <cstring>

#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/attemper.h"
#include "platform/win32/kernel/files/files.h"

namespace {

constexpr size_t kMaxModuleName = 63;
// Long enough for any program folder the lobby starts from.
constexpr size_t kPathSize = 260;

// The match games, whose picture packs are ".enc" (the match hall registers "<name>.enc"); the
// suite's sample game is one.
const char* const kMatchGameModules[] = {"CircusLand.dll", "CircusDouble.dll", "CircusMahjong.dll", "CircusRunFast.dll",
                                         "CircusBullFight.dll", "sample.dll"};

// The state of the module file named `name` with its extension replaced by `extension`.
uint8_t CheckSibling(const char* name, const char* extension) {
  char sibling[kPathSize] = {};
  const char* dot = std::strrchr(name, '.');
  const int length = std::snprintf(sibling, sizeof sibling, "%.*s%s", static_cast<int>(dot - name), name, extension);
  if (length < 0 || static_cast<size_t>(length) >= sizeof sibling) return kGameFileMissing;
  return CheckGameFile(sibling);
}

}  // namespace

bool IsMatchGameModule(const char* name) {
  if (!name) return false;
  for (const char* match : kMatchGameModules) {
    if (std::strcmp(name, match) == 0) return true;
  }
  return false;
}

uint8_t CheckGameFile(const char* name) {
  // Module names come from the servers' records: anything but a plain file name is refused.
  if (!IsPlainModuleName(name)) return kGameFileMissing;
  char stem[kMaxModuleName + 1];
  FileStem(name, stem, sizeof stem);
  char path[kPathSize];
  const int length = std::snprintf(path, sizeof path, "%sgames\\%s\\%s", g_GlobalUnit.m_szRootPath, stem, name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) return kGameFileMissing;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return kGameFileMissing;
  FindClose(search);
  return g_GlobalUnit.m_GamesXml.IsModuleCurrent(name, path) ? kGameFileCurrent : kGameFileOutdated;
}

uint8_t CHallViewItem::CheckGameModule(const char* moduleName) {
  // A name without a '.' has no extension to replace: it is refused like a missing module.
  if (!IsPlainModuleName(moduleName) || !std::strchr(moduleName, '.')) return kGameFileMissing;
  uint8_t flags = 0;
  const uint8_t state = CheckGameFile(moduleName);
  if (state == kGameFileMissing) flags |= kModuleMfdStale | kModuleDllStale;
  if (state == kGameFileOutdated) flags |= kModuleDllStale;
  const bool match = IsMatchGameModule(moduleName);
  if (CheckSibling(moduleName, match ? ".enc" : ".mfd") != kGameFileCurrent) {
    flags |= match ? kModuleEncStale : kModuleMfdStale;
  }
  if (CheckSibling(moduleName, ".aud") != kGameFileCurrent) flags |= kModuleAudStale;
  return flags;
}
