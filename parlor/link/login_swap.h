// Putting a newly downloaded login program ("Login1.exe") in place of "Login.exe". The update
// manifest comes over plain HTTP, and the new file is run by every later start, so it replaces
// the old one only when its digest is the one the manifest ("Hall.xml", which Login keeps in the
// program folder while it runs) gives for the login program; otherwise both files stay as they
// are and the reason is reported.
#pragma once

#include <string>

enum class LoginSwapResult {
  kSwapped,         // Login1.exe verified and now named Login.exe
  kNoNewFile,       // there is no Login1.exe
  kInUse,           // Login1.exe is there but does not open yet: the login program still runs from it
  kNoDigest,        // the manifest is missing, unreadable or lists no login program
  kDigestMismatch,  // Login1.exe is not the file the manifest describes
  kReplaceFailed,   // the rename failed; Login.exe is untouched
  kPathTooLong,
};

// The digest the manifest in `folder` gives for "login.exe" of the program folder (lower case);
// empty when there is none.
std::string ManifestLoginDigest(const char* folder);

// The swap in `folder`; `why` receives a line for the log when the swap did not happen.
LoginSwapResult SwapLoginFile(const char* folder, std::string* why);
