/*
 * Fills CLobbyConfig from config.ini with the Win32 private-profile calls. ReadHallConfig is
 * driven by two tables. One pairs each [hall_config] text key with a char-array member and says
 * whether the value is stored scrambled. The other pairs each number key with a float member, so
 * reading is one loop per table through pointers to members. The remaining methods fall back to
 * built-in texts, expand the Games.xml pattern, build the 18-entry cursor table from [flag_cusor],
 * and find the program folder. ConfigPath and LoadHallPacks use that folder as the prefix of their
 * paths, and a null folder counts as empty.
 */
#include "parlor/app/lobby_config.h"

#include <cstdio>
#include <cstring>

#include "engine/base/or_encrypt.h"
#include "engine/render/dx_engine.h"
#include "parlor/app/common/bounded_text.h"
#include "platform/win32/kernel/files/ini.h"
#include "platform/win32/kernel/processes/module.h"

namespace {

const char kHallSection[] = "hall_config";
const char kCursorSection[] = "flag_cusor";
// Replaces the first "%s" of szXml_buf in FormatGamesXmlUrl.
const char kGamesXmlName[] = "Games.xml";

// In the order they are read.
struct TextTable {
  const char* key;
  // Points at one of the kTextSize arrays, so one loop can fill every text member through
  // this->*field.
  char (CLobbyConfig::*field)[CLobbyConfig::kTextSize];
  // True when the stored value must go through ORDecodeData before use.
  bool scrambled;
};
const TextTable kTexts[] = {
    {"szXml_buf", &CLobbyConfig::szXml_buf, true},
    {"szXml_hall", &CLobbyConfig::szXml_hall, true},
    {"szXml_Log", &CLobbyConfig::szXml_Log, true},
    {"activity", &CLobbyConfig::activity, true},
    {"szLogCon", &CLobbyConfig::szLogCon, true},
    {"web_match", &CLobbyConfig::web_match, true},
    {"web_personage", &CLobbyConfig::web_personage, true},
    {"web_objective", &CLobbyConfig::web_objective, true},
    {"web_help", &CLobbyConfig::web_help, true},
    {"web_adequate", &CLobbyConfig::web_adequate, true},
    {"web_duihuan", &CLobbyConfig::web_duihuan, false},
    {"szBtnLeagLink", &CLobbyConfig::szBtnLeagLink, true},
    {"szBtnFarmLink", &CLobbyConfig::szBtnFarmLink, true},
    {"szBtnHerdLink", &CLobbyConfig::szBtnHerdLink, true},
    {"szBtGameHelpLink", &CLobbyConfig::szBtGameHelpLink, true},
    {"web_LoadFace", &CLobbyConfig::web_LoadFace, false},
    {"web_AwardLink", &CLobbyConfig::web_AwardLink, false},
    {"InHint", &CLobbyConfig::InHint, false},
    {"MiHint", &CLobbyConfig::MiHint, false},
    {"TaHint", &CLobbyConfig::TaHint, false},
    {"Timers", &CLobbyConfig::Timers, false},
    {"SpHint", &CLobbyConfig::SpHint, false},
};

struct NumberTable {
  const char* key;
  float CLobbyConfig::*field;
};
const NumberTable kNumbers[] = {
    {"psrb_y", &CLobbyConfig::psrb_y},   {"psrs_y", &CLobbyConfig::psrs_y},   {"pstlb_y", &CLobbyConfig::pstlb_y},
    {"pstls_y", &CLobbyConfig::pstls_y}, {"pxpet_x", &CLobbyConfig::pxpet_x}, {"psblb_x", &CLobbyConfig::psblb_x},
    {"psblb_y", &CLobbyConfig::psblb_y}, {"psbis_x", &CLobbyConfig::psbis_x}, {"psbis_y", &CLobbyConfig::psbis_y},
    {"pslkb_x", &CLobbyConfig::pslkb_x}, {"pslkb_y", &CLobbyConfig::pslkb_y}, {"pslks_x", &CLobbyConfig::pslks_x},
    {"pslks_y", &CLobbyConfig::pslks_y},
};

}  // namespace

const char CLobbyConfig::kBuiltInGamesXmlUrl[] = "http://update.qvgame.net/update/%s";
const char CLobbyConfig::kBuiltInLoginHost[] = "login.qvgame.net";

// Texts are read first, then numbers; a missing key yields "" or 0 because those are the defaults
// passed to the profile calls.
void CLobbyConfig::ReadHallConfig(const char* iniPath) {
  for (const TextTable& entry : kTexts) {
    char* field = this->*entry.field;
    if (!entry.scrambled) {
      GetPrivateProfileStringA(kHallSection, entry.key, "", field, kTextSize, iniPath);
      continue;
    }
    // The scrambled form goes into a zeroed local buffer and is decoded from there into the
    // member.
    char scrambled[kTextSize] = {};
    GetPrivateProfileStringA(kHallSection, entry.key, "", scrambled, kTextSize, iniPath);
    field[0] = '\0';
    COREncrypt::ORDecodeData(scrambled, field, kTextSize);
    // Forces a terminator whatever the decoder wrote, so the member holds at most 259 characters.
    field[kTextSize - 1] = '\0';
  }
  for (const NumberTable& entry : kNumbers) {
    // The UINT result is cast to int first, so a setting of -20 becomes -20.0f rather than a huge
    // unsigned value.
    const int value = static_cast<int>(GetPrivateProfileIntA(kHallSection, entry.key, 0, iniPath));
    this->*entry.field = static_cast<float>(value);
  }
}

void CLobbyConfig::UseBuiltInGamesXmlUrl() {
  // Only an empty value is replaced; a value read from the file is kept.
  if (!szXml_buf[0]) parlor::CopyBounded(szXml_buf, kBuiltInGamesXmlUrl);
}

const char* CLobbyConfig::UseLoginHost() {
  if (!szLogCon[0]) parlor::CopyBounded(szLogCon, kBuiltInLoginHost);
  return szLogCon;
}

bool CLobbyConfig::FormatGamesXmlUrl(char* out, size_t size) const {
  if (!out || size == 0) return false;
  out[0] = '\0';
  // Only the first "%s" is replaced, because the tail is passed as an argument, not a format: with
  // "a/%s?v=%s" the prefix length is 2 and the result is "a/Games.xml?v=%s".
  const char* mark = std::strstr(szXml_buf, "%s");
  const int written = mark ? std::snprintf(out, size, "%.*s%s%s", static_cast<int>(mark - szXml_buf), szXml_buf,
                                           kGamesXmlName, mark + 2)
                           : std::snprintf(out, size, "%s", szXml_buf);
  // snprintf returns the length it needed, so a value equal to size means truncation; the cut text
  // is cleared so no caller uses a partial URL.
  if (written < 0 || static_cast<size_t>(written) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

std::vector<tagCursorEntry> CLobbyConfig::ReadCursorTable(const char* iniPath) {
  std::vector<tagCursorEntry> table;
  table.reserve(kCursorKeys);
  // Keys "1" to "18" are read; a missing key gives id 0, and a value above 65535 is cut by the
  // uint16_t cast. For example, key 3 set to 105 yields {105, 3}.
  for (int key = 1; key <= kCursorKeys; ++key) {
    char name[8];
    std::snprintf(name, sizeof name, "%d", key);
    const UINT id = GetPrivateProfileIntA(kCursorSection, name, 0, iniPath);
    table.push_back({static_cast<uint16_t>(id), static_cast<uint16_t>(key)});
  }
  return table;
}

bool CLobbyConfig::ReadProgramFolder(char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  char path[kTextSize] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A return equal to the buffer size means the path was truncated, so it is rejected.
  if (length == 0 || length >= sizeof path) return false;
  char* slash = std::strrchr(path, '\\');
  if (!slash) return false;
  // Ending the string after the last backslash keeps the backslash: "C:\Games\run.exe" becomes
  // "C:\Games\".
  slash[1] = '\0';
  if (!parlor::CopyBounded(out, size, path)) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool CLobbyConfig::ConfigPath(const char* programFolder, char* out, size_t size) {
  if (!out || size == 0) return false;
  // No separator is added, so the folder must already end in a backslash, as ReadProgramFolder
  // leaves it.
  const int written = std::snprintf(out, size, "%sconfig.ini", programFolder ? programFolder : "");
  if (written < 0 || static_cast<size_t>(written) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool CLobbyConfig::LoadHallPacks(NEngine::CDxEngine& engine, const char* programFolder) {
  char path[kTextSize];
  const int written = std::snprintf(path, sizeof path, "%sdata\\hall", programFolder ? programFolder : "");
  if (written < 0 || static_cast<size_t>(written) >= sizeof path) return false;
  // The loads' results are not checked; true only means the path fit.
  engine.LoadResource(path, NEngine::RES_IMAGE_PACK, true);
  engine.LoadResource(path, NEngine::RES_SOUND_PACK, true);
  return true;
}
