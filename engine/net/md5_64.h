// The suite's file digest. It has the shape of RFC 1321's MD5 but computes in signed 64-bit
// words, so it differs from MD5 for every input. The update manifest and the game list carry
// digests made this way: the arithmetic below must stay bit for bit as it is, and no standard
// MD5 may stand in for it.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class MD5_64 {
 public:
  MD5_64();
  MD5_64(const void* input, int64_t length);
  explicit MD5_64(const std::string& text);
  explicit MD5_64(std::ifstream& stream);

  MD5_64(const MD5_64&) = delete;
  MD5_64& operator=(const MD5_64&) = delete;

  void update(const void* input, int64_t length);
  void update(const std::string& text);
  // Reads the stream to its end in pieces of 1024 bytes, then closes it; a stream that is not
  // in a good state adds nothing.
  void update(std::ifstream& stream);

  // Finalises when needed; the message can still be continued with update afterwards.
  const unsigned char* digest();
  std::string toString();
  void reset();

 private:
  void update(const unsigned char* input, int64_t length);
  void final();
  void transform(const unsigned char block[64]);
  static void encode(const int64_t* input, unsigned char* output, int64_t length);
  static void decode(const unsigned char* input, int64_t* output, int64_t length);
  static std::string bytesToHexString(const unsigned char* input, int64_t length);

  int64_t _state[4];
  int64_t _count[2];
  unsigned char _buffer[64];
  unsigned char _digest[16];
  bool _finished;
};
