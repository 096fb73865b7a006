/*
 * Extracts a zip archive into a folder one entry at a time. UnpackZipArchive walks the entries,
 * converts flagged UTF-8 names to the ANSI code page, checks each name with SafeEntryComponents,
 * creates the folders along its path and hands file entries to ExtractCurrentEntry. A single byte
 * budget is shared by all entries and drawn down as data is written; the walk stops at the entry
 * cap, at an exhausted budget or at the last entry.
 */
#include "engine/net/archive_unpack.h"

#include <minizip/unzip.h>

#include <cstring>
#include <string>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"

namespace detail {
namespace {

// Stored names longer than this are refused rather than cut.
constexpr size_t kMaxNameLength = 1024;
constexpr unsigned kUtf8NameFlag = 0x800;
// Each unzReadCurrentFile call returns at most this many bytes.
constexpr unsigned kReadSize = 16384;

// Bytes in this range open a two-byte GBK character whose second byte may equal '\\' or '/', so
// the scanners here step over it rather than read it as a separator.
bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Windows drops trailing dots and spaces from a component, so "..." and ".. " name the parent.
bool NamesParentOrSelf(const std::string& component) {
  // Example: "..." and ".. " hold only dots and spaces, so find gives npos; "..a" finds 'a' and is
  // kept.
  size_t end = component.find_last_not_of(". ");
  if (end == std::string::npos) return true;  // only dots and spaces
  return false;
}

// A UTF-8 name in the ANSI code page; false when a character has no GBK form.
bool Utf8ToGbk(const std::string& utf8, std::string* gbk) {
  int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (wide <= 0) return false;
  std::u16string text(static_cast<size_t>(wide), u'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), text.data(), wide);
  BOOL usedDefault = FALSE;
  int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), wide, nullptr, 0, nullptr, &usedDefault);
  // usedDefault reports a character replaced by the default character, which would put a different
  // name on disk, so the entry is refused.
  if (bytes <= 0 || usedDefault) return false;
  gbk->assign(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), wide, gbk->data(), bytes, nullptr, &usedDefault);
  return !usedDefault;
}

bool EnsureFolder(const BaseString& path) {
  // An existing folder makes CreateDirectoryA fail; the attribute check accepts that case but not
  // a file of the same name.
  if (CreateDirectoryA(path.c_str(), nullptr)) return true;
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder and each missing folder above it.
bool EnsureFolders(const BaseString& path) {
  if (EnsureFolder(path)) return true;
  const auto* text = reinterpret_cast<const unsigned char*>(path.c_str());
  for (size_t i = 0; i < path.length(); ++i) {
    if (IsGbkLeadByte(text[i]) && i + 1 < path.length()) {
      ++i;
      continue;
    }
    // Each prefix ending before a separator is created in turn, shortest first; a prefix ending at
    // a drive colon such as "C:" is skipped. Failures here are ignored, and the final EnsureFolder
    // decides the result.
    if ((text[i] == '\\' || text[i] == '/') && i > 0 && text[i - 1] != ':') EnsureFolder(path.substr(0, i));
  }
  return EnsureFolder(path);
}

// Writes the current entry to target; a failed entry leaves no file. Counts the bytes written
// against the archive's budget.
void ExtractCurrentEntry(unzFile zip, const BaseString& target, uint64_t* budget) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return;
  HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    unzCloseCurrentFile(zip);
    return;
  }
  // One 16384-byte buffer per thread, kept off the stack.
  static thread_local char buffer[kReadSize];
  bool ok = true;
  for (;;) {
    int read = unzReadCurrentFile(zip, buffer, kReadSize);
    if (read == 0) break;
    // The budget counts bytes actually decompressed, so a chunk larger than what is left ends the
    // entry whatever sizes the archive states.
    if (read < 0 || static_cast<uint64_t>(read) > *budget) {
      ok = false;
      break;
    }
    *budget -= static_cast<uint64_t>(read);
    DWORD written = 0;
    if (!WriteFile(file, buffer, static_cast<DWORD>(read), &written, nullptr) || written != static_cast<DWORD>(read)) {
      ok = false;
      break;
    }
  }
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;  // a CRC mismatch shows here
  CloseHandle(file);
  // The partial file is removed, but its bytes stay charged against the budget.
  if (!ok) DeleteFileA(target.c_str());
}

}  // namespace

bool SafeEntryComponents(const char* name, size_t length, std::vector<BaseString>* components, bool* folder) {
  components->clear();
  if (folder) *folder = false;
  // Empty names and names starting with a separator (absolute paths) are refused outright.
  if (length == 0 || name[0] == '\\' || name[0] == '/') return false;
  std::string current;
  auto finish = [&]() {
    bool ok = true;
    // Empty components (as in "a//b") and "." are dropped; a component NamesParentOrSelf matches
    // refuses the whole name.
    if (!current.empty() && current != ".") {
      if (NamesParentOrSelf(current)) ok = false;
      else components->push_back(BaseString(current.c_str(), current.size()));
    }
    current.clear();
    return ok;
  };
  const auto* text = reinterpret_cast<const unsigned char*>(name);
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = text[i];
    // A colon anywhere refuses the name, which covers drive prefixes such as "C:".
    if (c < 0x20 || c == 0x7F || c == ':') return false;
    if (IsGbkLeadByte(c) && i + 1 < length) {
      // A GBK pair is copied whole and never ends a component or marks a folder; a NUL as its
      // second byte refuses the name.
      if (text[i + 1] == 0) return false;
      current.push_back(static_cast<char>(c));
      current.push_back(static_cast<char>(text[++i]));
      if (folder) *folder = false;
      continue;
    }
    bool separator = c == '\\' || c == '/';
    // Only the last character decides: "a/b/" leaves true, "a/b" false.
    if (folder) *folder = separator;
    if (separator) {
      if (!finish()) return false;
      continue;
    }
    current.push_back(static_cast<char>(c));
  }
  if (!finish()) return false;
  // A name of only separators and "." parts, such as "./", yields no components and is refused.
  return !components->empty();
}

bool UnpackZipArchive(const char* archive, const BaseString& baseFolder) {
  // The unzip library opens files itself, so it is given the host path.
  std::string host = qvwin::HostPath(archive);
  if (host.empty()) return false;
  unzFile zip = unzOpen64(host.c_str());
  if (zip == nullptr) return false;

  BaseString base = baseFolder;
  // Example: "out" becomes "out\\", while "out/" stays as it is.
  if (base.empty() || (base[base.length() - 1] != '\\' && base[base.length() - 1] != '/')) base += '\\';
  unz_global_info64 global;
  // The substr drops that final separator before the folder chain is created.
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || !EnsureFolders(base.substr(0, base.length() - 1))) {
    unzClose(zip);
    return true;
  }

  // The budget and the entry count run across the whole walk; the loop header checks both before
  // each entry.
  uint64_t budget = kMaxTotalBytes;
  uint64_t entries = 0;
  std::vector<BaseString> components;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK && entries < kMaxEntries && budget > 0;
       status = unzGoToNextFile(zip), ++entries) {
    char name[kMaxNameLength + 1];
    unz_file_info64 info;
    // name holds kMaxNameLength bytes plus a terminator, while size_filename reports the full
    // stored length, so an overlong name is caught below and skipped rather than used cut short.
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
    if (info.size_filename == 0 || info.size_filename > kMaxNameLength) continue;
    std::string stored(name, info.size_filename);
    // An embedded NUL would cut the name short in the C-string Windows calls.
    if (stored.find('\0') != std::string::npos) continue;
    if (info.flag & kUtf8NameFlag) {
      std::string gbk;
      if (!Utf8ToGbk(stored, &gbk)) continue;
      stored.swap(gbk);
    }
    bool folderEntry = false;
    if (!SafeEntryComponents(stored.data(), stored.size(), &components, &folderEntry)) continue;

    BaseString target = base;
    bool foldersOk = true;
    for (size_t i = 0; i < components.size(); ++i) {
      target += components[i];
      // Every component but the last is a folder, and for a folder entry the last is too. Example:
      // "a/b.txt" under "out\\" creates "out\\a" and targets "out\\a\\b.txt".
      if (i + 1 < components.size() || folderEntry) {
        if (!EnsureFolder(target)) {
          foldersOk = false;
          break;
        }
        if (i + 1 < components.size()) target += '\\';
      }
    }
    // Folder entries end here, having created their folders; a failed folder skips the entry.
    if (!foldersOk || folderEntry) continue;
    ExtractCurrentEntry(zip, target, &budget);
  }
  unzClose(zip);
  return true;
}

}  // namespace detail
