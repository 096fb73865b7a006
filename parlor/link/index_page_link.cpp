/*
 * Builds the parts of a signed web-page link. SignTime turns the server's clock into a time
 * rounded down to 30 seconds, MakeSign hashes the account, the password digest and that time into
 * the sign, and BuildLink appends uid and sign to a base, which must be https.
 */
#include "parlor/link/index_page_link.h"

#include <cstdio>
#include <ctime>

#include "depict/sign_circus.h"
#include "platform/win32/kernel/crt.h"

namespace index_page {

int64_t SignTime(const uint16_t serverTime[7], uint32_t elapsedSeconds) {
  std::tm local = {};
  local.tm_year = serverTime[0] - 1900;
  local.tm_mon = serverTime[1] - 1;
  local.tm_mday = serverTime[3];
  local.tm_hour = serverTime[4];
  local.tm_min = serverTime[5];
  local.tm_sec = serverTime[6];
  // serverTime[2] is not read. tm_isdst -1 lets mktime decide on daylight saving; if mktime fails,
  // the base counts as 0.
  local.tm_isdst = -1;
  const std::time_t base = std::mktime(&local);
  int64_t t = (base == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(base)) + elapsedSeconds;
  // Rounds down to a multiple of 30: 1000000015 becomes 999999990.
  return t - t % 30;
}

bool MakeSign(ISignCircus* digest, const char* account, const char* passMD5, int64_t t, char (&sign)[33]) {
  sign[0] = '\0';
  if (!digest) return false;
  char text[160];
  // Only the low 32 bits of t are printed, read as signed, so 0x80000000 prints as -2147483648;
  // text beyond 159 characters is cut.
  std::snprintf(text, sizeof text, "%s%s%d", account ? account : "", passMD5 ? passMD5 : "",
                static_cast<int32_t>(static_cast<uint32_t>(t)));
  return digest->MakeMD5(text, sign);
}

bool BuildLink(const char* base, int32_t uid, const char* sign, std::string* link) {
  link->clear();
  if (!base || _strnicmp(base, "https://", 8) != 0) return false;
  char query[80];
  std::snprintf(query, sizeof query, "&uid=%d&sign=%s", uid, sign ? sign : "");
  *link = std::string(base) + query;
  return true;
}

}  // namespace index_page
