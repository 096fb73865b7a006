// Account names inside the lobby's per-account file names ("log\\option<account>.udb" and the
// like). Accounts come from the player and, for guests, from the server, so a name is used as it
// is only when every byte is a plain letter, digit, '_', '-' or '.'; any other name is written as
// '~' and two hex digits per byte, which no plain name can equal.
#pragma once

#include <string>

// Longest account accepted, in bytes.
constexpr size_t kMaxAccountFileName = 64;

// The account's part of a file name; empty for a null, empty or over-long account.
std::string AccountFileName(const char* account);
