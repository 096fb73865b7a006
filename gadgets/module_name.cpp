/*
 * Checks a module name byte by byte before it becomes a path, so no separator, drive colon or ".."
 * gets through.
 */
#include "gadgets/module_name.h"

#include <cstring>

namespace {

constexpr size_t kMaxModuleName = 63;

bool IsPlainByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

}  // namespace

bool IsPlainModuleName(const char* name) {
  if (!name) return false;
  // strnlen stops at 64 bytes, which is enough to tell that a name is too long.
  const size_t length = strnlen(name, kMaxModuleName + 1);
  if (length == 0 || length > kMaxModuleName || std::strstr(name, "..")) return false;
  for (size_t i = 0; i < length; ++i) {
    if (!IsPlainByte(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}
