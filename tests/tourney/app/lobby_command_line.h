// The match hall's command line as the lobby writes it: "/" and the compact JSON of the 29
// values, ending with a line feed (the lobby's writer), after the program's quoted path in Windows form.
#pragma once

#include <string>

#include <json/value.h>

#include "engine/net/json_text.h"

namespace qvtest {

// One match as the lobby's start block, kind, group and player give it.
inline Json::Value LobbyValues() {
  Json::Value values(Json::arrayValue);
  const Json::Value items[] = {
      0,           0,          1,  50123, 7200, 101, Json::Int64(900000000001), 7, 5u, 16777343u,
      "127.0.0.1", "alice",    "tok-abc", "cardgame", 1, "周五杯", "0123456789abcdef0123456789abcdef",
      "u10001",    "",         50u, 119u, "127.0.0.1", 7100, 5001, 0, "Alice", 10000u, 20u, "比赛大厅"};
  for (const Json::Value& item : items) values.append(item);
  return values;
}

inline std::string LobbyCommandLine(const Json::Value& values) {
  return "\"Z:\\opt\\qv\\Tourney.exe\" /" + NEngine::WriteCompactJson(values);
}

}  // namespace qvtest
