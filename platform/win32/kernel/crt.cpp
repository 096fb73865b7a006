#include "platform/win32/kernel/crt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/kernel/repeated_lines.h"

namespace qvwin::crt {
namespace {

thread_local uint32_t t_randState = 1;

}  // namespace

int rand() {
  t_randState = t_randState * 214013u + 2531011u;
  return static_cast<int>((t_randState >> 16) & 0x7FFF);
}

void srand(unsigned start) { t_randState = start; }

}  // namespace qvwin::crt

// The C library's own names, so that a plain rand()/srand() anywhere in the process draws from
// Microsoft's generator, as a program built with Microsoft's runtime does: this library is
// loaded before the C library and its definitions are the ones the names bind to.
extern "C" int rand() noexcept { return qvwin::crt::rand(); }
extern "C" void srand(unsigned start) noexcept { qvwin::crt::srand(start); }

namespace {

bool IsConversion(char c) { return std::strchr("diouxXcsfFeEgGaApn", c) != nullptr; }

// Rewrites Microsoft's size prefixes as glibc's: "I64" → "ll", "I32" → "", "I" → "z", and a
// single "l" before an integer conversion → "" (long is 32-bit on Windows).
std::string TranslateFormat(const char* format) {
  std::string out;
  out.reserve(std::strlen(format) + 8);
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      out.push_back(*p++);
      continue;
    }
    out.push_back(*p++);
    if (*p == '%') {
      out.push_back(*p++);
      continue;
    }
    // Flags, width and precision pass unchanged.
    while (*p != '\0' && std::strchr("-+ #0123456789.*", *p) != nullptr) out.push_back(*p++);
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (p[0] == 'I') {
      out.push_back('z');
      p += 1;
    } else if (p[0] == 'l' && p[1] != 'l' && p[1] != '\0' && std::strchr("diouxX", p[1]) != nullptr) {
      p += 1;
    } else {
      while (*p != '\0' && std::strchr("hlLqjzt", *p) != nullptr) out.push_back(*p++);
    }
    if (*p != '\0' && IsConversion(*p)) out.push_back(*p++);
  }
  return out;
}

bool NeedsTranslation(const char* format) {
  for (const char* p = std::strchr(format, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
    const char* q = p + 1;
    while (*q != '\0' && std::strchr("-+ #0123456789.*", *q) != nullptr) ++q;
    if (*q == 'I' || (*q == 'l' && q[1] != 'l')) return true;
  }
  return false;
}

int FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

template <typename Change>
unsigned char* ChangeAsciiLetters(unsigned char* text, Change change) {
  if (text == nullptr) return nullptr;
  for (unsigned char* p = text; *p != 0; ++p) {
    if (IsGbkLead(*p) && p[1] != 0) {
      ++p;  // the trail byte may look like an ASCII letter but belongs to the pair
      continue;
    }
    *p = change(*p);
  }
  return text;
}

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // debugger output never reports failure
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
}

}  // namespace

int _vsnprintf(char* buffer, size_t count, const char* format, va_list arguments) {
  if (format == nullptr || (buffer == nullptr && count != 0)) {
    errno = EINVAL;
    return -1;
  }
  std::string translated;
  if (NeedsTranslation(format)) {
    translated = TranslateFormat(format);
    format = translated.c_str();
  }
  va_list measuring;
  va_copy(measuring, arguments);
  int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length < 0) return -1;
  size_t needed = static_cast<size_t>(length);
  if (buffer == nullptr) return length;  // count 0: the length the text needs
  if (needed < count) {
    std::vsnprintf(buffer, count, format, arguments);
    return length;
  }
  // Microsoft's rule: fill the buffer without a terminating zero; -1 unless it fit exactly.
  std::string whole(needed + 1, '\0');
  std::vsnprintf(&whole[0], whole.size(), format, arguments);
  std::memcpy(buffer, whole.data(), count);
  return needed == count ? length : -1;
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int result = _vsnprintf(buffer, count, format, arguments);
  va_end(arguments);
  return result;
}

int _stricmp(const char* left, const char* right) {
  if (left == nullptr || right == nullptr) return _NLSCMPERROR;
  const auto* a = reinterpret_cast<const unsigned char*>(left);
  const auto* b = reinterpret_cast<const unsigned char*>(right);
  for (;; ++a, ++b) {
    int difference = FoldAscii(*a) - FoldAscii(*b);
    if (difference != 0 || *a == 0) return difference;
  }
}

int _strnicmp(const char* left, const char* right, size_t count) {
  if (count == 0) return 0;
  if (left == nullptr || right == nullptr) return _NLSCMPERROR;
  const auto* a = reinterpret_cast<const unsigned char*>(left);
  const auto* b = reinterpret_cast<const unsigned char*>(right);
  for (size_t i = 0; i < count; ++i) {
    int difference = FoldAscii(a[i]) - FoldAscii(b[i]);
    if (difference != 0 || a[i] == 0) return difference;
  }
  return 0;
}

unsigned char* _mbslwr(unsigned char* text) {
  return ChangeAsciiLetters(text, [](unsigned char c) { return static_cast<unsigned char>(FoldAscii(c)); });
}

unsigned char* _mbsupr(unsigned char* text) {
  return ChangeAsciiLetters(text, [](unsigned char c) {
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  });
}

int _mbscmp(const unsigned char* left, const unsigned char* right) {
  if (left == nullptr || right == nullptr) return _NLSCMPERROR;
  for (;; ++left, ++right) {
    if (*left != *right) return *left < *right ? -1 : 1;
    if (*left == 0) return 0;
  }
}

BOOL IsBadReadPtr(const void* pointer, UINT_PTR size) { return pointer == nullptr && size != 0 ? TRUE : FALSE; }

BOOL IsBadWritePtr(LPVOID pointer, UINT_PTR size) { return pointer == nullptr && size != 0 ? TRUE : FALSE; }

namespace {

void WriteDebugLine(const std::string& text) {
  const char* path = std::getenv("QV_DEBUG_LOG");
  if (path != nullptr && *path != '\0') {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      WriteAll(fd, text.data(), text.size());
      ::close(fd);
      return;
    }
  }
  // One write, so lines of several threads do not interleave.
  const std::string line = "[debug] " + text;
  WriteAll(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

void OutputDebugStringA(LPCSTR text) {
  if (text == nullptr) return;
  // A storm of one line (a message dropped again and again in a flood) writes it once, and how
  // often it came again within two seconds in one line after them.
  static auto* lines = new qvwin::detail::RepeatedLines(std::chrono::seconds(2));
  const std::string line = text;
  if (!lines->First(line, [line](uint64_t repeats) {
        std::string body = line;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
        WriteDebugLine(body + " | " + std::to_string(repeats) + " more within two seconds\r\n");
      })) {
    return;
  }
  WriteDebugLine(line);
}
