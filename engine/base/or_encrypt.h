// The scrambler of short stored texts (values of config.ini). It hides text from a casual look
// and nothing more: it protects no secret.
//
// A scrambled text is lower-case hexadecimal: groups of four digits, one per text byte, holding
// a key byte and the text byte XOR that key byte. The five key bytes repeat every five groups;
// the first key byte is the text length modulo 256, the others are random; random filler bytes
// complete the text to a multiple of five bytes.
#pragma once

#include "engine/base/base_string.h"

class COREncrypt {
 public:
  // Writes the scrambled text and its terminating zero to out. Returns the number of digits
  // written; 0 when outSize is 0 or a pointer is null; the size needed (digits + 1) when outSize
  // is too small, leaving out empty.
  static unsigned short OREncryptData(const char* text, char* out, unsigned short outSize);
  // Writes the text back to out. Returns its length; 0 with out empty for a null pointer, a zero
  // outSize or malformed input (under 20 digits, or a length that does not match the first two
  // digits); the length without decoding when outSize cannot hold it. Digits are not checked:
  // a pair that is not hexadecimal reads as the value of its valid leading part.
  static unsigned short ORDecodeData(const char* hex, char* out, unsigned short outSize);
  static unsigned short OREncryptData(const BaseString& text, BaseString& out);
  static unsigned short ORDecodeData(const BaseString& hex, BaseString& out);

  COREncrypt() = default;
  COREncrypt(const COREncrypt&) = default;
  COREncrypt& operator=(const COREncrypt&) { return *this; }
};
