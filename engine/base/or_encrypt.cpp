#include "engine/base/or_encrypt.h"

#include <cstring>

#include "platform/win32/kernel/crt.h"

namespace {

const char kHexDigits[] = "0123456789abcdef";

unsigned char RandomByte() { return static_cast<unsigned char>(qvwin::crt::rand() % 255); }

void WriteHexByte(char* out, unsigned char value) {
  out[0] = kHexDigits[value >> 4];
  out[1] = kHexDigits[value & 0x0F];
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of the hexadecimal digits at the start of a two-character pair.
unsigned char ReadHexByte(const char* pair) {
  int value = 0;
  for (int i = 0; i < 2; ++i) {
    int digit = HexDigitValue(pair[i]);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return static_cast<unsigned char>(value);
}

}  // namespace

unsigned short COREncrypt::OREncryptData(const char* text, char* out, unsigned short outSize) {
  if (!text || !out || outSize == 0) return 0;
  out[0] = '\0';
  const size_t length = std::strlen(text);
  unsigned char key[5];
  key[0] = static_cast<unsigned char>(length % 256);
  for (int i = 1; i < 5; ++i) key[i] = RandomByte();
  const unsigned groups = (key[0] + 4u) / 5u;
  const unsigned digits = groups * 20u;
  if (outSize < digits + 1) return static_cast<unsigned short>(digits + 1);
  for (unsigned i = 0; i < groups * 5u; ++i) {
    unsigned char k = key[i % 5];
    unsigned char d = i < length ? static_cast<unsigned char>(text[i]) : RandomByte();
    WriteHexByte(out + 4 * i, k);
    WriteHexByte(out + 4 * i + 2, static_cast<unsigned char>(k ^ d));
  }
  out[digits] = '\0';
  return static_cast<unsigned short>(digits);
}

unsigned short COREncrypt::ORDecodeData(const char* hex, char* out, unsigned short outSize) {
  if (!hex || !out || outSize == 0) return 0;
  out[0] = '\0';
  const size_t length = std::strlen(hex);
  if (length < 20) return 0;
  const unsigned n = ReadHexByte(hex);
  // This check also keeps every pair read below inside the text: 4n <= (n + 4) / 5 * 20.
  if (length != (n + 4u) / 5u * 20u) return 0;
  if (outSize - 1u < n) return static_cast<unsigned short>(n);
  for (unsigned i = 0; i < n; ++i) {
    out[i] = static_cast<char>(ReadHexByte(hex + 4 * i + 2) ^ ReadHexByte(hex + 4 * i));
  }
  out[n] = '\0';
  return static_cast<unsigned short>(n);
}

unsigned short COREncrypt::OREncryptData(const BaseString& text, BaseString& out) {
  // Room for the whole result: the first key byte (the length modulo 256) decides its size.
  const size_t length = std::strlen(text.c_str());
  const unsigned size = ((length % 256) + 4) / 5 * 20 + 1;
  BaseString buffer(size, '\0');
  unsigned short result = OREncryptData(text.c_str(), buffer.mutable_data(), static_cast<unsigned short>(size));
  out = BaseString(buffer.c_str());
  return result;
}

unsigned short COREncrypt::ORDecodeData(const BaseString& hex, BaseString& out) {
  // The length is read from two hexadecimal digits, so 255 bytes and a zero always fit.
  char buffer[256];
  unsigned short result = ORDecodeData(hex.c_str(), buffer, sizeof(buffer));
  out = BaseString(buffer);
  return result;
}
