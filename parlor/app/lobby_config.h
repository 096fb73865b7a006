// The lobby's settings from config.ini in the program folder: the cursor keys of [flag_cusor]
// and the configuration block of [hall_config]. Several texts are stored scrambled
// (COREncrypt) and unscrambled on reading; they are obfuscated only and hold no secret. The
// file is installed with the suite and never written by the lobby.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parlor/app/lobby_cursors.h"

namespace NEngine {
class CDxEngine;
}

class CLobbyConfig {
 public:
  static const size_t kTextSize = 260;
  static const int kCursorKeys = kCursorTableSize;
  // Used when config.ini names no Games.xml pattern or no login server.
  static const char kBuiltInGamesXmlUrl[];
  static const char kBuiltInLoginHost[];

  // Reads [hall_config] of the file; a missing file or key leaves the text empty and the
  // number 0, and a scrambled value that does not decode reads empty.
  void ReadHallConfig(const char* iniPath);
  // szXml_buf when it is set, else the built-in Games.xml URL.
  void UseBuiltInGamesXmlUrl();
  // The login server's host: szLogCon, which takes the built-in host when it is empty.
  const char* UseLoginHost();
  // The Games.xml URL: szXml_buf with its first "%s" replaced by "Games.xml" (text after it is
  // kept as it stands: the setting is never used as a format). False when it does not fit.
  bool FormatGamesXmlUrl(char* out, size_t size) const;

  // The 18 entries {cursor id of key i, i} of [flag_cusor], in key order (ids default to 0).
  static std::vector<tagCursorEntry> ReadCursorTable(const char* iniPath);
  // The folder of the running program with its trailing backslash; false when the path does not
  // fit the buffer or has no backslash.
  static bool ReadProgramFolder(char* out, size_t size);
  // "%sconfig.ini" of the folder; false when it does not fit.
  static bool ConfigPath(const char* programFolder, char* out, size_t size);
  // Registers the hall's image pack and sound pack "<folder>data\\hall". A pack that cannot be
  // read is reported by the engine's own box; start-up goes on without it.
  static bool LoadHallPacks(NEngine::CDxEngine& engine, const char* programFolder);

  // The layout numbers, in the block's order.
  float psrb_y = 0, psrs_y = 0, pstlb_y = 0, pstls_y = 0, pxpet_x = 0;
  float psblb_x = 0, psblb_y = 0, psbis_x = 0, psbis_y = 0;
  float pslkb_x = 0, pslkb_y = 0, pslks_x = 0, pslks_y = 0;
  // The texts, in the block's order.
  char szXml_buf[kTextSize] = {};
  char szXml_hall[kTextSize] = {};
  char szXml_Log[kTextSize] = {};
  char activity[kTextSize] = {};
  char szLogCon[kTextSize] = {};
  char InHint[kTextSize] = {};
  char SpHint[kTextSize] = {};
  char MiHint[kTextSize] = {};
  char TaHint[kTextSize] = {};
  char Timers[kTextSize] = {};
  char web_adequate[kTextSize] = {};
  char web_match[kTextSize] = {};
  char web_personage[kTextSize] = {};
  char web_objective[kTextSize] = {};
  char web_help[kTextSize] = {};
  char web_duihuan[kTextSize] = {};
  char szBtnLeagLink[kTextSize] = {};
  char szBtnFarmLink[kTextSize] = {};
  char szBtnHerdLink[kTextSize] = {};
  char szBtGameHelpLink[kTextSize] = {};
  char web_LoadFace[kTextSize] = {};
  char szUnused[kTextSize] = {};  // a field nothing fills
  char web_AwardLink[kTextSize] = {};
};
