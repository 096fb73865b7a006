/*
 * Builds the match hall's command line from the start block, the match kind, the group, the
 * logged-in user and the lobby's host values. Each field goes into a fixed slot of one JSON array.
 * Fixed-size text fields are read only up to their terminator or the end of their array. The array
 * is written as compact text and prefixed with "/".
 */
#include "parlor/views/matches/circus_command_line.h"

#include <cstring>

#include <json/value.h>

#include "engine/net/json_text.h"

namespace {

// A text field up to its terminator or its end, whichever comes first.
template <size_t N>
Json::Value Text(const char (&field)[N]) {
  // strnlen stops at N, so a field that fills its whole array without a terminator yields all N
  // bytes and nothing past the array.
  return Json::Value(field, field + strnlen(field, N));
}

}  // namespace

std::string MakeCircusCommandLine(const tagStartInfo& start, const tagCircusKind& kind, const tagGroupInfo& group,
                                  const tagLoginUser& user, const tagCircusHost& host) {
  // Slots are written in ascending order, so the array grows one element at a time. Moving or
  // dropping a slot shifts every later value the match hall reads.
  Json::Value values(Json::arrayValue);
  values[0] = Json::Int(user.cbGender);
  // Slot 1 is always 0.
  values[1] = 0;
  values[2] = Json::Int(kind.wKindValue);
  values[3] = Json::Int(host.wLinkPort);
  values[4] = Json::Int(start.wGamePort);
  values[5] = Json::Int(start.wKindID);
  values[6] = Json::Int64(start.llItemSerial);
  values[7] = Json::Int(start.wStartValue);
  // The level is reinterpreted as unsigned, so a level of -1 goes out as 4294967295.
  values[8] = Json::UInt(static_cast<uint32_t>(user.nLevel));
  values[9] = Json::UInt(host.dwLinkAddr);
  values[10] = Text(start.szGameHost);
  values[11] = Text(user.szAccount);
  values[12] = Text(start.szLoginToken);
  values[13] = Text(kind.szModuleName);
  values[14] = Json::Int(host.cbScreenMode);
  values[15] = Text(group.szMatchName);
  // A null pointer becomes an empty text, so this slot and slot 18 always hold a string.
  values[16] = host.pszLinkToken ? host.pszLinkToken : "";
  values[17] = Text(user.szFaceUrl);
  values[18] = host.pszConfigUrl ? host.pszConfigUrl : "";
  values[19] = Json::UInt(host.dwLevelInto);
  values[20] = Json::UInt(host.dwLevelSpan);
  values[21] = Text(group.szRouteHost);
  values[22] = Json::Int(group.wRoutePort);
  values[23] = Json::Int(start.nMatchID);
  values[24] = Json::Int(user.cbTigerTime);
  values[25] = Text(user.szNickName);
  // Money and gold get the same unsigned reinterpretation as the level in slot 8.
  values[26] = Json::UInt(static_cast<uint32_t>(user.nMoney));
  values[27] = Json::UInt(static_cast<uint32_t>(user.nQVGold));
  values[28] = Text(kind.szCaption);
  return "/" + NEngine::WriteCompactJson(values);
}
