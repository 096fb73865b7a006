/*
 * Reads and writes Windows-style profile files kept as host files, rereading the whole file on
 * each call. ParseProfile splits the text into ProfileLine records that carry byte offsets, names
 * and values, and FindSection, SectionEnd and FindKey search those records, comparing names with
 * SameName. Readers hold a shared flock while reading. WritePrivateProfileStringA holds an
 * exclusive one while it reads, edits the text by those offsets in EditProfile, and rewrites the
 * file in place.
 */
#include "platform/win32/kernel/files/ini.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"

namespace qvwin::detail {
namespace {

// 4 MiB; a larger profile fails to read with ERROR_NOT_ENOUGH_MEMORY.
constexpr off_t kMaxProfileSize = 4 << 20;

// One line of the text; begin, end and next are offsets into the whole text, so an edit can cut or
// replace the line exactly. Comments, blank lines and lines without '=' are kOther.
struct ProfileLine {
  enum Kind { kOther, kSection, kKey };
  size_t begin = 0;  // first byte of the line
  size_t end = 0;    // end of its text, before the line end
  size_t next = 0;   // first byte of the following line
  Kind kind = kOther;
  std::string name;   // section or key name, trimmed
  std::string value;  // key value, trimmed and unquoted
};

std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::string_view();
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Names compare without regard to ASCII case; a GBK pair is compared as it is, so a trail
// byte that looks like a letter is never folded.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (IsLeadByte(x)) {
      // Both bytes of a pair must match exactly; a lead byte in the last position makes the names
      // differ.
      if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

std::vector<ProfileLine> ParseProfile(const std::string& text) {
  std::vector<ProfileLine> lines;
  size_t at = 0;
  while (at < text.size()) {
    ProfileLine line;
    line.begin = at;
    size_t feed = text.find('\n', at);
    line.next = feed == std::string::npos ? text.size() : feed + 1;
    line.end = feed == std::string::npos ? text.size() : feed;
    // For a CRLF line end, end stops before the '\r' and next points past the '\n'.
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    std::string_view raw(text.data() + line.begin, line.end - line.begin);
    // A UTF-8 byte order mark is skipped for parsing only; begin stays 0, so edits keep the mark
    // in the file.
    if (line.begin == 0 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    std::string_view content = Trim(raw);
    if (!content.empty() && content[0] == '[') {
      // The name ends at the first ']' that is a character of its own, not a GBK trail byte.
      size_t close = 1;
      // Skipping two bytes at a lead byte can overshoot the end by one, which the min below
      // absorbs. Example: "[ Main ]" gives close 7 and the name "Main"; "[abc" with no ']' gives
      // "abc".
      while (close < content.size() && content[close] != ']') {
        close += IsLeadByte(static_cast<unsigned char>(content[close])) ? 2 : 1;
      }
      line.kind = ProfileLine::kSection;
      line.name = std::string(Trim(content.substr(1, std::min(close, content.size()) - 1)));
    } else if (!content.empty() && content[0] != ';') {
      size_t equals = content.find('=');  // '=' is below every GBK trail byte
      if (equals != std::string_view::npos) {
        std::string_view value = Trim(content.substr(equals + 1));
        // One matching pair of outer quotes is removed: a value of a b in double quotes gives a b,
        // while a value starting with ' and ending with " keeps both quotes.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
          value = value.substr(1, value.size() - 2);
        }
        line.kind = ProfileLine::kKey;
        line.name = std::string(Trim(content.substr(0, equals)));
        line.value = std::string(value);
      }
    }
    lines.push_back(std::move(line));
    // Every line is recorded, kOther included, so the offsets cover the whole text.
    at = lines.back().next;
  }
  return lines;
}

// Index of the first section of that name, or lines.size().
size_t FindSection(const std::vector<ProfileLine>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == ProfileLine::kSection && SameName(lines[i].name, section)) return i;
  }
  return lines.size();
}

// One past the last line of the section that starts at index start.
size_t SectionEnd(const std::vector<ProfileLine>& lines, size_t start) {
  size_t end = start + 1;
  while (end < lines.size() && lines[end].kind != ProfileLine::kSection) ++end;
  return end;
}

size_t FindKey(const std::vector<ProfileLine>& lines, size_t section, std::string_view key) {
  // Searches only the given section and returns lines.size(), not the section end, when the key is
  // absent; the first matching key wins.
  size_t end = SectionEnd(lines, section);
  for (size_t i = section + 1; i < end; ++i) {
    if (lines[i].kind == ProfileLine::kKey && SameName(lines[i].name, key)) return i;
  }
  return lines.size();
}

bool ReadLocked(int fd, std::string* text) {
  struct stat info;
  // Anything but a regular file, such as a pipe or folder, is refused.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size > kMaxProfileSize) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  text->assign(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < text->size()) {
    ssize_t got = pread(fd, &(*text)[done], text->size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    // End of file or an error stops the loop, and the text is cut to what was read.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  text->resize(done);
  return true;
}

void LockFile(int fd, int how) {
  while (flock(fd, how) != 0 && errno == EINTR) {
  }
}

// The text of a profile file; nothing when it is missing or cannot be read.
std::optional<std::string> ReadProfile(LPCSTR fileName) {
  if (fileName == nullptr) return std::nullopt;
  TranslatedPath path;
  if (!TranslatePath(fileName, &path) || !path.exists) return std::nullopt;
  int fd = open(path.host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a pipe must not block
  if (fd < 0) return std::nullopt;
  LockFile(fd, LOCK_SH);  // a writer rewrites in place under an exclusive lock
  std::string text;
  bool read = ReadLocked(fd, &text);
  close(fd);
  if (!read) return std::nullopt;
  return text;
}

std::optional<std::string> LookUp(LPCSTR appName, LPCSTR keyName, LPCSTR fileName) {
  std::optional<std::string> text = ReadProfile(fileName);
  if (!text) return std::nullopt;
  std::vector<ProfileLine> lines = ParseProfile(*text);
  std::string_view section = Trim(appName), key = Trim(keyName);
  // Example: in "[A] x=1 / [B] / [a] y=2", asking section A for y misses the first section, then
  // the scan skips [B] and finds y in [a].
  for (size_t s = FindSection(lines, section); s < lines.size();) {
    size_t k = FindKey(lines, s, key);
    if (k < lines.size()) return lines[k].value;
    // A later section of the same name may hold it.
    size_t next = SectionEnd(lines, s);
    s = next;
    while (s < lines.size() && !(lines[s].kind == ProfileLine::kSection && SameName(lines[s].name, section))) ++s;
  }
  return std::nullopt;
}

DWORD CopyValue(std::string_view value, LPSTR out, DWORD size) {
  // Needs size of at least 1, which the caller checks; the value is cut to size - 1 bytes, and the
  // returned count excludes the zero.
  size_t count = std::min<size_t>(value.size(), size - 1);
  if (count > 0) memcpy(out, value.data(), count);
  out[count] = '\0';
  return static_cast<DWORD>(count);
}

// Names one after another, each with its zero, and a final zero.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list.push_back('\0');
  }
  if (list.size() + 1 <= size) {
    memcpy(out, list.data(), list.size());
    out[list.size()] = '\0';
    // An empty list still ends in two zeros when there is room.
    if (list.empty() && size >= 2) out[1] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  // When the buffer is too small, size - 2 bytes are copied and then two zeros, which may cut a
  // name. Example: "ab\0cd\0" into 5 bytes copies "ab\0", zeroes bytes 3 and 4 and returns 3.
  memcpy(out, list.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

// A line break inside a name or value would split it into more lines.
bool HasLineBreak(LPCSTR text) { return text != nullptr && strpbrk(text, "\r\n") != nullptr; }

// The new text of the file after the write; false when nothing changes.
bool EditProfile(std::string* text, LPCSTR appName, LPCSTR keyName, LPCSTR value) {
  std::vector<ProfileLine> lines = ParseProfile(*text);
  std::string newline = "\r\n";
  // New lines copy the first line's line end, so a file using a bare '\n' keeps it; "\r\n" is used
  // when the first line has no line end.
  if (!lines.empty() && lines[0].next > lines[0].end) {
    newline = text->substr(lines[0].end, lines[0].next - lines[0].end);
  }
  std::string_view section = Trim(appName);
  size_t s = FindSection(lines, section);

  if (keyName == nullptr) {  // delete the section
    // Only the first section of that name goes, from its header up to the next header or the end
    // of the text.
    if (s == lines.size()) return false;
    size_t end = SectionEnd(lines, s);
    size_t to = end < lines.size() ? lines[end].begin : text->size();
    text->erase(lines[s].begin, to - lines[s].begin);
    return true;
  }
  std::string_view key = Trim(keyName);
  // Only the first section of that name is searched; a missing section leaves k at lines.size().
  size_t k = s < lines.size() ? FindKey(lines, s, key) : lines.size();
  if (value == nullptr) {  // delete the key
    if (k == lines.size()) return false;
    // The whole line goes, line end included.
    text->erase(lines[k].begin, lines[k].next - lines[k].begin);
    return true;
  }

  if (k < lines.size()) {
    // The key keeps its spelling in the file; only its value changes.
    std::string line = lines[k].name + "=" + value;
    // Replaces the text from begin to end and leaves the line end; leading blanks and quotes
    // around the old value are lost.
    text->replace(lines[k].begin, lines[k].end - lines[k].begin, line);
    return true;
  }
  std::string entry = std::string(key) + "=" + value + newline;
  if (s < lines.size()) {
    // After the last line of the section that is not blank, so blank lines before the next
    // section stay where they are.
    size_t last = s;
    // Comment lines count as not blank; a section holding only blank lines gets the entry right
    // after its header.
    for (size_t i = s + 1; i < SectionEnd(lines, s); ++i) {
      if (!Trim(std::string_view(text->data() + lines[i].begin, lines[i].end - lines[i].begin)).empty()) last = i;
    }
    size_t at = lines[last].next;
    if (lines[last].next == lines[last].end) entry = newline + entry;  // last line had no line end
    text->insert(at, entry);
    return true;
  }
  // A missing section is appended at the end, after a line end if the text lacks one and a blank
  // line if the last line has text. Example: "[a]\r\nx=1" gains "\r\n\r\n[b]\r\nk=v\r\n".
  std::string added;
  if (!text->empty()) {
    if (text->back() != '\n') added += newline;
    if (!Trim(std::string_view(text->data() + lines.back().begin, lines.back().end - lines.back().begin)).empty()) {
      added += newline;
    }
  }
  added += "[" + std::string(section) + "]" + newline + entry;
  *text += added;
  return true;
}

}  // namespace
}  // namespace qvwin::detail

using namespace qvwin::detail;

// A null appName lists section names, and a null keyName lists the keys of the first section named
// appName. A name seen again in any case appears once, and a missing file gives an empty list.
DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returnedString,
                               DWORD size, LPCSTR fileName) {
  if (returnedString == nullptr || size == 0) return 0;
  if (appName == nullptr || keyName == nullptr) {
    std::vector<std::string> names;
    std::optional<std::string> text = ReadProfile(fileName);
    if (text) {
      std::vector<ProfileLine> lines = ParseProfile(*text);
      size_t from = 0, to = lines.size();
      ProfileLine::Kind kind = ProfileLine::kSection;
      if (appName != nullptr) {
        from = FindSection(lines, Trim(appName));
        to = from < lines.size() ? SectionEnd(lines, from) : from;
        // When the section is missing, from ends one past to, so nothing is listed.
        ++from;
        kind = ProfileLine::kKey;
      }
      for (size_t i = from; i < to; ++i) {
        if (lines[i].kind != kind) continue;
        bool seen = false;
        for (const std::string& name : names) seen = seen || SameName(name, lines[i].name);
        if (!seen) names.push_back(lines[i].name);
      }
    }
    return CopyList(names, returnedString, size);
  }
  std::optional<std::string> value = LookUp(appName, keyName, fileName);
  if (value) return CopyValue(*value, returnedString, size);
  std::string_view fallback = defaultText != nullptr ? defaultText : "";
  // Only trailing spaces and tabs of the default are dropped; leading ones stay.
  size_t kept = fallback.find_last_not_of(" \t");
  fallback = kept == std::string_view::npos ? std::string_view() : fallback.substr(0, kept + 1);
  return CopyValue(fallback, returnedString, size);
}

UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName) {
  if (appName == nullptr || keyName == nullptr) return static_cast<UINT>(defaultValue);
  std::optional<std::string> value = LookUp(appName, keyName, fileName);
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  size_t i = 0;
  bool negative = false;
  if ((*value)[0] == '-' || (*value)[0] == '+') {
    negative = (*value)[0] == '-';
    i = 1;
  }
  uint32_t number = 0;  // wraps as the 32-bit reader does
  // Digits are read until the first other byte: "12abc" gives 12, "-5" gives 0xFFFFFFFB, "abc"
  // gives 0.
  for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
    number = number * 10u + static_cast<uint32_t>((*value)[i] - '0');
  }
  return negative ? 0u - number : number;
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName) {
  if (appName == nullptr) {
    // All null only asks to flush a cache, and there is none.
    if (keyName == nullptr && value == nullptr) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (fileName == nullptr || HasLineBreak(appName) || HasLineBreak(keyName) || HasLineBreak(value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TranslatedPath path;
  if (!TranslatePath(fileName, &path)) return FALSE;
  if (!path.parentExists) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  bool deleting = keyName == nullptr || value == nullptr;
  // Deleting from a missing file succeeds without creating it.
  if (!path.exists && deleting) return TRUE;
  // O_CREAT without O_TRUNC, so the old text is still there to be read under the lock.
  int fd = open(path.host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno, &path));
    return FALSE;
  }
  // Held until close, so readers taking the shared lock wait for the whole rewrite.
  LockFile(fd, LOCK_EX);
  std::string text;
  BOOL result = TRUE;
  if (!ReadLocked(fd, &text)) {
    result = FALSE;
  } else if (EditProfile(&text, appName, keyName, value)) {
    size_t done = 0;
    // The text is written in place from offset 0, and ftruncate then drops any old tail when the
    // text shrank; when EditProfile changes nothing, the file is left untouched.
    while (done < text.size()) {
      ssize_t put = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    if (done != text.size() || ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
      SetLastError(ErrorFromErrno(errno, &path));
      result = FALSE;
    }
  }
  close(fd);
  return result;
}
