// The login server's replies as the lobby reads them: "userLoginResult" (an account) and
// "visitorResult" (a guest), args [code, hall host, hall port, hall key, user object (, guest
// account, guest password)], and the hall server's "loginResult" [code].
//
// Reading is kept apart from acting on it: a reply is read whole into a record first, so one
// wrongly typed or over-long value refuses the reply before anything of the lobby changes.
// Values that are missing read as 0 or empty, as the message library gives them; a number where a
// text belongs is of the wrong type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

// What a login reply carries.
struct tagLoginReply {
  int32_t nCode = 0;
  char szHallHost[260] = {};
  uint16_t wHallPort = 0;
  int32_t nHallKey = 0;
  // Members of the user object.
  char szNickName[64] = {};
  uint8_t cbGender = 0;
  int32_t nMoney = 0;
  int32_t nSecondCurrency = 0;  // "QVmenoy"
  int32_t nUid = 0;
  uint8_t cbEnthrallment = 0;
  uint8_t cbTigerTime = 0;
  char szFaceUrl[260] = {};  // "regface"
  double dTotalExperience = 0;
  std::map<int32_t, int32_t> KindExperience;  // "classexp"
  std::vector<std::pair<int32_t, int32_t>> Props;  // "prop": item id, count
  // A guest's account and password (args 5 and 6), in the widths of the account record.
  char szGuestAccount[32] = {};
  char szGuestPassword[33] = {};
};

enum class LoginReplyRead {
  kRefused,    // a code other than 1: only nCode is set
  kAccepted,   // code 1: every field is set
  kMalformed,  // a value of the wrong type or a host or credential too long: nothing to use
};

class CLoginReply {
 public:
  static constexpr int32_t kCodeOk = 1;
  static constexpr int32_t kCodeHallListFailed = 1206;

  // Reads a login reply (the whole received message); guest selects "visitorResult"'s form.
  // On kMalformed, error (when given) receives the reason, and wrongType (when given) whether a
  // value had the wrong type (rather than being too long).
  static LoginReplyRead Read(const Json::Value& message, bool guest, tagLoginReply& out, std::string* error = nullptr,
                             bool* wrongType = nullptr);
  // The code of the hall's "loginResult"; false when args[0] is not a number.
  static bool ReadHallLoginResult(const Json::Value& message, int32_t& code);

  // The level of a total experience: 0 when it is not above 0, else the integer part of
  // (total / 100) to the power 0.5263158, in single precision.
  static int32_t LevelFromExperience(double total);
  // The sub code of the channel message to Login for a login reply code (main 100); 0 for none.
  static uint16_t PipeSubForCode(int32_t code, bool guest);
  // The handler's result for a login reply code: -1 for 1106 and 1107, else 0.
  static int32_t ResultForCode(int32_t code);
};
