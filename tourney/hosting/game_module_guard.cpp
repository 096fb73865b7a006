/*
 * Decides whether a game library may be loaded by checking, in order, the name, the games list,
 * the listing and the digest. It stops at the first check that fails, and DescribeVerdict turns
 * the result into a log line.
 */
#include "tourney/hosting/game_module_guard.h"

#include <cstdio>

#include "gadgets/games_xml.h"
#include "gadgets/module_name.h"

EmModuleVerdict VerifyGameModule(const char* gameName, const char* libraryPath, const char* gamesListPath) {
  if (!IsPlainModuleName(gameName) || !libraryPath) return EmModuleVerdict::kNotPlainName;
  char listed[80];
  const int length = std::snprintf(listed, sizeof listed, "%s.dll", gameName);
  // If "<name>.dll" would not fit whole in the 80 bytes, the name counts as invalid rather than
  // being checked in truncated form.
  if (length < 0 || static_cast<size_t>(length) >= sizeof listed) return EmModuleVerdict::kNotPlainName;
  CGamesXml games;
  if (!gamesListPath || !games.LoadFile(gamesListPath)) return EmModuleVerdict::kNoGamesList;
  if (!games.HasModule(listed)) return EmModuleVerdict::kNotListed;
  return games.MatchesListedDigest(listed, libraryPath) ? EmModuleVerdict::kVouched : EmModuleVerdict::kDigestDiffers;
}

const char* DescribeVerdict(EmModuleVerdict verdict) {
  switch (verdict) {
    case EmModuleVerdict::kVouched:
      return "游戏模块校验通过";
    case EmModuleVerdict::kNotPlainName:
      return "游戏模块名称无效";
    case EmModuleVerdict::kNoGamesList:
      return "没有游戏列表Games.xml";
    case EmModuleVerdict::kNotListed:
      return "游戏列表中没有此游戏模块";
    case EmModuleVerdict::kDigestDiffers:
      return "游戏模块校验码不符";
  }
  // Reached only for a value outside the enum.
  return "";
}
