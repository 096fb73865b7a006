// Text output that is safe inside a signal handler: a fixed line buffer written to a file
// descriptor with write(2), numbers formatted by hand. Nothing here allocates or locks.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace qvwin::detail {

class SignalSafeWriter {
 public:
  explicit SignalSafeWriter(int fd) : fd_(fd) {}
  ~SignalSafeWriter() { Flush(); }
  SignalSafeWriter(const SignalSafeWriter&) = delete;
  SignalSafeWriter& operator=(const SignalSafeWriter&) = delete;

  SignalSafeWriter& Text(const char* text) {
    for (; text && *text; ++text) Char(*text);
    return *this;
  }
  SignalSafeWriter& Bytes(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) Char(bytes[i]);
    return *this;
  }
  SignalSafeWriter& Char(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
    return *this;
  }
  SignalSafeWriter& Decimal(long long value) {
    char digits[24];
    int n = 0;
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (value < 0) Char('-');
    while (n) Char(digits[--n]);
    return *this;
  }
  // "0x" and at least `width` hexadecimal digits.
  SignalSafeWriter& Hex(uint64_t value, int width = 1) {
    char digits[16];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value);
    Text("0x");
    for (int pad = n; pad < width; ++pad) Char('0');
    while (n) Char(digits[--n]);
    return *this;
  }
  void Flush() {
    size_t done = 0;
    while (done < used_) {
      ssize_t n = write(fd_, buffer_ + done, used_ - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    used_ = 0;
  }
  int Descriptor() const { return fd_; }

 private:
  int fd_;
  size_t used_ = 0;
  char buffer_[512];
};

}  // namespace qvwin::detail
