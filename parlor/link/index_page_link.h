// The signed links of the player's web pages: the page's configured address followed by
// "&uid=<uid>&sign=<MD5 of account, password digest and time>". The web server checks the sign
// against the time, which is the server's clock rounded down to 30 seconds.
#pragma once

#include <cstdint>
#include <string>

class ISignCircus;

namespace index_page {

// Seconds since 1970-01-01 00:00 UTC of the server's date and time taken as local time, plus
// the seconds counted since, rounded down to a multiple of 30.
int64_t SignTime(const uint16_t serverTime[7], uint32_t elapsedSeconds);

// The sign of the link: MD5 of "%s%s%d" (account, password digest, low 32 bits of t) as 32
// lower-case hex characters; false when there is no digest maker.
bool MakeSign(ISignCircus* digest, const char* account, const char* passMD5, int64_t t, char (&sign)[33]);

// base + "&uid=%d&sign=%s". False, with link empty, for a base that is not an https address:
// the sign must not travel in the clear.
bool BuildLink(const char* base, int32_t uid, const char* sign, std::string* link);

}  // namespace index_page
