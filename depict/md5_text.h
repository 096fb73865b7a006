// The MD5 message digest (RFC 1321) of a text as 32 lower-case hexadecimal characters.
#pragma once

#include <cstddef>

namespace depict {

constexpr size_t kMd5HexSize = 33;  // 32 characters and the terminating zero

// Writes the digest of data[0, length) into out (kMd5HexSize bytes).
void Md5Hex(const void* data, size_t length, char* out);

}  // namespace depict

// The digest of a zero-terminated text's bytes into out (33 bytes); false for a null text or
// buffer.
bool MakeTextDigest(const char* text, char* out);
