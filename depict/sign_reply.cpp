/*
 * Turns the sign-up server's reply into a tagSignReply and picks the caption and text shown for a
 * refused result. ReadSignReply reads each positional argument through ReadInt or ReadText, which
 * check its kind and range. It reads the start value, game host and login token only when the
 * result is kSignDone. SignRefusalNotice looks the result up in kRefusals and otherwise formats a
 * general text into the caller's buffer, so the text it hands back is either static or that
 * buffer.
 */
#include "depict/sign_reply.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kSignFailed[] = "报名失败";
constexpr char kWithdrawCaption[] = "退赛操作";

struct Refusal {
  int32_t result;
  const char* caption;
  const char* text;
};

// Matched by exact result; any code not listed here gets the general text in SignRefusalNotice.
const Refusal kRefusals[] = {
    {1306, kSignFailed, "报名失败，请稍候再试(错误编号:61306)。"},
    {1308, kWithdrawCaption, "退赛失败，正在比赛中(错误编号:61308)。"},
    {1309, kWithdrawCaption, "退赛失败，您没有报名(错误编号:61309)。"},
    {1310, kSignFailed, "报名失败，您已经报过名了(错误编号:61310)。"},
    {1311, kSignFailed, "报名失败，正在比赛中(错误编号:61311)"},
    {1312, kSignFailed, "报名失败，未到报名时间请稍候再试(错误编号:61312)。"},
    {1313, kSignFailed, "报名失败，服务器正在维护，请稍候再试(错误编号:61313)。"},
    {1314, kSignFailed, "报名失败，报名人数已满         (错误编号:61314)。"},
    {1315, kSignFailed, "报名失败，数据库错误！请与客服联系(错误编号:61315)。"},
    {1316, kSignFailed, "报名失败，账号异常！请与客服联系(错误编号:61316)。"},
    {1317, kSignFailed, "报名失败，账号异常！请与客服联系(错误编号:61317)。"},
    {1318, kSignFailed, "报名失败，此场比赛尚未对游客开放，请先注册(错误编号:61318)。"},
    {1319, kSignFailed, "报名失败，服务器正在维护，请稍候再试(错误编号:61319)。"},
    {1320, kSignFailed, "上局比赛正在结算中，请稍候报名(错误编号:61320)。"},
};

// A missing value reads as 0; anything but an integer in range refuses the reply.
bool ReadInt(const Json::Value& args, Json::ArrayIndex index, int64_t low, int64_t high, int64_t* out) {
  *out = 0;
  if (index >= args.size() || args[index].isNull()) return true;
  const Json::Value& value = args[index];
  if (!value.isInt64()) return false;
  const int64_t number = value.asInt64();
  // Bounds are inclusive: a port of 65535 passes, while 65536 refuses the reply.
  if (number < low || number > high) return false;
  *out = number;
  return true;
}

// A missing value reads as empty; a text longer than the field refuses the reply.
template <size_t N>
bool ReadText(const Json::Value& args, Json::ArrayIndex index, char (&out)[N]) {
  out[0] = '\0';
  if (index >= args.size() || args[index].isNull()) return true;
  const Json::Value& value = args[index];
  if (!value.isString()) return false;
  const char* begin = nullptr;
  const char* end = nullptr;
  value.getString(&begin, &end);
  const size_t length = static_cast<size_t>(end - begin);
  // N - 1 leaves room for the terminator, so a 16-byte field takes at most 15 bytes; an embedded
  // zero is refused because it would cut the text short.
  if (length > N - 1 || std::memchr(begin, '\0', length)) return false;
  std::memcpy(out, begin, length);
  out[length] = '\0';
  return true;
}

}  // namespace

bool ReadSignReply(const Json::Value& message, tagSignReply* reply) {
  if (!reply || !message.isObject()) return false;
  *reply = tagSignReply{};
  const Json::Value& args = message["args"];
  if (!args.isNull() && !args.isArray()) return false;
  // A missing "args" becomes an empty list, so every ReadInt below yields 0 and the reply still
  // parses.
  const Json::Value list = args.isArray() ? args : Json::Value(Json::arrayValue);
  int64_t result = 0, matchId = 0, serial = 0, port = 0, kind = 0;
  if (!ReadInt(list, 0, INT32_MIN, INT32_MAX, &result) || !ReadInt(list, 1, INT32_MIN, INT32_MAX, &matchId) ||
      !ReadInt(list, 2, INT64_MIN, INT64_MAX, &serial) || !ReadInt(list, 5, 0, UINT16_MAX, &port) ||
      !ReadInt(list, 7, 0, UINT16_MAX, &kind)) {
    return false;
  }
  tagStartInfo& start = reply->StartInfo;
  reply->nResult = static_cast<int32_t>(result);
  start.nMatchID = static_cast<int32_t>(matchId);
  start.llItemSerial = serial;
  start.wGamePort = static_cast<uint16_t>(port);
  start.wKindID = static_cast<uint16_t>(kind);
  // Only a successful sign-up carries the start value, host and token.
  if (reply->nResult != kSignDone) return true;
  int64_t startValue = 0;
  if (!ReadInt(list, 3, 0, UINT16_MAX, &startValue)) return false;
  start.wStartValue = static_cast<uint16_t>(startValue);
  return ReadText(list, 4, start.szGameHost) && ReadText(list, 6, start.szLoginToken);
}

bool SignRefusalNotice(int32_t result, const char** caption, const char** text, char* buffer, size_t size) {
  // Both success codes have no notice, and the caller's outputs are left untouched.
  if (result == kSignDone || result == kWithdrawDone) return false;
  for (const Refusal& refusal : kRefusals) {
    if (refusal.result != result) continue;
    *caption = refusal.caption;
    *text = refusal.text;
    return true;
  }
  // The buffer is filled only on this path; result 9999, for example, gives the general text
  // ending in that code.
  std::snprintf(buffer, size, "报名失败，请稍候再试！         (错误编号:%ld)", static_cast<long>(result));
  *caption = kSignFailed;
  *text = buffer;
  return true;
}

bool RefusalEndsEnterStatus(int32_t result) { return result != 1308 && result != 1309; }
