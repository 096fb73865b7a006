/*
 * Maps an account name to a piece of a file name, keeping plain names and hex-encoding the rest.
 */
#include "parlor/app/common/account_file_name.h"

#include <cstring>

namespace {

bool IsPlainByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

}  // namespace

std::string AccountFileName(const char* account) {
  if (!account) return std::string();
  const size_t length = std::strlen(account);
  // A 64-byte account encodes to 129 bytes.
  if (length == 0 || length > kMaxAccountFileName) return std::string();
  bool plain = true;
  for (size_t i = 0; i < length; ++i) plain = plain && IsPlainByte(static_cast<unsigned char>(account[i]));
  if (plain) return std::string(account, length);
  static const char kDigits[] = "0123456789abcdef";
  // The '~' is not a plain byte: "a b" becomes "~612062", which no kept name can be.
  std::string encoded = "~";
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(account[i]);
    encoded += kDigits[c >> 4];
    encoded += kDigits[c & 15];
  }
  return encoded;
}
