// The saved accounts, userinfo.db: an int32 count, then that many 98-byte AccountOption records,
// the account bytes and the first 32 password bytes of each scrambled.
//
// The password itself is never written there: the password field is stored as zeros and the
// password is sealed for the user by the platform's data protection (CryptProtectData, bound to
// its account) in the companion file "userinfo.sec" beside it. A file written by older Logins,
// whose records carry scrambled passwords, is read once and written again in this form at once.
// The reader takes at most three records, and never more than the file holds.
#pragma once

#include <string>
#include <vector>

#include "login/lobby/pipe_codes.h"

namespace account_file {

constexpr int kMaxSaved = 3;

// The scramble of the stored records (the constants readers and writers share).
void Scramble(AccountOption* record);
void Unscramble(AccountOption* record);

struct Loaded {
  std::vector<AccountOption> accounts;  // most recently used first; remembered passwords filled in
  bool migrated = false;                // the file held clear passwords and was written anew
};

// Reads `path` (userinfo.db; the sealed passwords from `path` with ".sec" in place of ".db"). A
// missing or unreadable file gives no accounts; a short one as many records as it holds whole.
Loaded Load(const std::string& path);
// Writes the first three records: the file is replaced whole, so nothing of a deleted account
// stays behind it. Passwords that cannot be sealed are not remembered. False when the file
// cannot be written.
bool Save(const std::string& path, const std::vector<AccountOption>& accounts);

// The companion file of sealed passwords.
std::string SealedPath(const std::string& path);

}  // namespace account_file

// MD5 (RFC 1321) of the text up to its terminator, as 32 lower-case hexadecimal digits and a
// terminator.
void MakePasswordDigest(const char* text, char out[33]);
