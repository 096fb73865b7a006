/*
 * Reads the login and hall servers' replies into tagLoginReply. The helpers throw Refusal for a
 * wrong type or an over-long text, and the JSON library throws its own exceptions for values it
 * cannot convert. Read catches both, empties the record except for its code and returns
 * kMalformed, so a caller gets either a whole reply or none. The other statics map a reply code or
 * a total experience to a value the lobby uses.
 */
#include "parlor/link/login_reply.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

#include "parlor/app/common/bounded_text.h"

namespace {

// A reply value that cannot be used as it stands.
struct Refusal {
  std::string reason;
  bool wrongType = true;
};

// A text of the reply: missing reads as empty, but a number or anything else is the wrong type
// (the message library would turn a number into its digits).
std::string TextOf(const Json::Value& value, const char* what) {
  if (!value.isNull() && !value.isString()) throw Refusal{std::string(what) + " is not a text"};
  return value.asString();
}

// A text that must arrive whole (a host, an account, a password).
void CopyWhole(char* out, size_t size, const Json::Value& value, const char* what) {
  if (!parlor::CopyBounded(out, size, TextOf(value, what).c_str())) throw Refusal{std::string(what) + " is too long", false};
}

int32_t KindId(const std::string& name) {
  char* end = nullptr;
  errno = 0;
  const long id = std::strtol(name.c_str(), &end, 10);
  // strtol skips leading blanks and accepts a sign, so " 42" and "-5" pass; "", "12x" and values
  // outside int32 are refused.
  if (end == name.c_str() || *end != '\0' || errno == ERANGE || id < INT32_MIN || id > INT32_MAX) {
    throw Refusal{"a classexp member is not a kind id"};
  }
  return static_cast<int32_t>(id);
}

void ReadUser(const Json::Value& user, tagLoginReply& out) {
  if (!user.isNull() && !user.isObject()) throw Refusal{"the user is not an object"};
  // The nickname and the face are cut to fit rather than refused, unlike the texts that go through
  // CopyWhole.
  parlor::CopyBounded(out.szNickName, TextOf(user["nickname"], "the nickname").c_str());
  // asInt throws for a text, an object or a number outside int32, and Read reports that as a wrong
  // type.
  out.cbGender = static_cast<uint8_t>(user["gender"].asInt());
  out.nMoney = user["money"].asInt();
  out.nSecondCurrency = user["QVmenoy"].asInt();
  out.nUid = user["uid"].asInt();
  out.cbEnthrallment = static_cast<uint8_t>(user["enthrallment"].asInt());
  out.cbTigerTime = static_cast<uint8_t>(user["tigertime"].asInt());
  parlor::CopyBounded(out.szFaceUrl, TextOf(user["regface"], "the face").c_str());
  const Json::Value& classes = user["classexp"];
  if (!classes.isNull() && !classes.isObject()) throw Refusal{"classexp is not an object"};
  out.dTotalExperience = 0;
  out.KindExperience.clear();
  for (const std::string& name : classes.getMemberNames()) {
    const int32_t experience = classes[name].asInt();
    // The total is a double, so many int32 values cannot overflow it. The names "07" and "7" both
    // give kind 7: both count in the total, and the map keeps the one read later in member-name
    // order.
    out.dTotalExperience += experience;
    out.KindExperience[KindId(name)] = experience;
  }
  const Json::Value& props = user["prop"];
  if (!props.isNull() && !props.isArray()) throw Refusal{"prop is not an array"};
  out.Props.clear();
  for (Json::ArrayIndex i = 0; i < props.size(); ++i) {
    const Json::Value& prop = props[i];
    // A null element reads as 0, 0; an element that is neither null nor an array throws.
    out.Props.emplace_back(prop[0u].asInt(), prop[1u].asInt());
  }
}

}  // namespace

LoginReplyRead CLoginReply::Read(const Json::Value& message, bool guest, tagLoginReply& out, std::string* error,
                                 bool* wrongType) {
  out = tagLoginReply();
  if (wrongType) *wrongType = false;
  try {
    const Json::Value& args = message["args"];
    out.nCode = args[0u].asInt();
    // The code is checked before anything else is read, so a refused reply sets only nCode.
    if (out.nCode != kCodeOk) return LoginReplyRead::kRefused;
    CopyWhole(out.szHallHost, sizeof out.szHallHost, args[1u], "the hall host");
    // Only the low 16 bits of the port are kept, so 70000 becomes 4464.
    out.wHallPort = static_cast<uint16_t>(args[2u].asInt());
    out.nHallKey = args[3u].asInt();
    ReadUser(args[4u], out);
    if (guest) {
      CopyWhole(out.szGuestAccount, sizeof out.szGuestAccount, args[5u], "the guest account");
      CopyWhole(out.szGuestPassword, sizeof out.szGuestPassword, args[6u], "the guest password");
    }
    return LoginReplyRead::kAccepted;
  } catch (const Refusal& refusal) {
    if (error) *error = refusal.reason;
    if (wrongType) *wrongType = refusal.wrongType;
  } catch (const std::exception& failure) {
    if (error) *error = failure.what();
    if (wrongType) *wrongType = true;
  }
  // The code survives the reset, so the caller can still see which reply was malformed.
  const int32_t code = out.nCode;
  out = tagLoginReply();
  out.nCode = code;
  return LoginReplyRead::kMalformed;
}

bool CLoginReply::ReadHallLoginResult(const Json::Value& message, int32_t& code) {
  try {
    // A null args[0] reads as 0 and returns true; a text or an object throws and gives false.
    code = message["args"][0u].asInt();
    return true;
  } catch (const std::exception&) {
    code = 0;
    return false;
  }
}

int32_t CLoginReply::LevelFromExperience(double total) {
  // The negated test also sends NaN to 0.
  if (!(total > 0)) return 0;
  const float base = static_cast<float>(total / 100.0);
  // A total of 10000 gives base 100 and about 11.29, so level 11. 2147483520 is the largest float
  // below 2^31, and an infinite level fails the test and gives INT32_MAX.
  const float level = std::pow(base, 0.5263158f);
  // Far beyond any real total, but a sum of server values must not overflow the conversion.
  return level < 2147483520.0f ? static_cast<int32_t>(level) : INT32_MAX;
}

uint16_t CLoginReply::PipeSubForCode(int32_t code, bool guest) {
  switch (code) {
    case kCodeOk:
      return 3;
    case 1105:
    case 1107:
      return 32;
    case 1106:
      return 5;
    case 1108:
      return 4;
    case 1109:
      return guest ? 4 : 35;
    default:
      return 0;
  }
}

int32_t CLoginReply::ResultForCode(int32_t code) { return code == 1106 || code == 1107 ? -1 : 0; }
