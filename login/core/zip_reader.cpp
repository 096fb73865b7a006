#include "login/core/zip_reader.h"

#include <minizip/unzip.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "engine/net/archive_unpack.h"
#include "login/core/login_log.h"
#include "platform/win32/kernel/files/file_time.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"

struct ZipReaderState {
  unzFile zip = nullptr;
  int entryCount = 0;
  int position = 0;      // the entry minizip stands on
  int openEntry = -1;    // the entry opened for reading, -1 when none
  char baseDir[MAX_PATH] = {};
  int cachedIndex = -1;  // the entry in `cached`, -1 when none
  ZipEntryRecord cached = {};
  std::string cachedStoredName;  // its name as stored, for the extraction's checks
  bool cachedIsLink = false;     // stored as a symbolic link
  char archiveName[MAX_PATH] = {};
  std::vector<char> buffer;  // made on first extraction
};

namespace {

constexpr size_t kBlockBytes = 16384;
constexpr size_t kStoredNameLimit = 1024;
constexpr uint16_t kExtendedTimestampId = 0x5455;  // "UT"
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kEpochDifference = 11644473600LL;

std::atomic<DWORD> g_lastResult{ZR_OK};

DWORD Result(DWORD code) {
  g_lastResult = code;
  return code;
}

// The reader behind a handle, or null with the result stored.
ZipReaderState* ReaderOf(HZIPREADER handle) {
  if (handle == nullptr) {
    Result(ZR_ARGS);
    return nullptr;
  }
  if (handle->kind != kZipReaderKind || handle->reader == nullptr) {
    Result(ZR_NOTINITED);
    return nullptr;
  }
  return handle->reader;
}

void CloseOpenEntry(ZipReaderState* reader) {
  if (reader->openEntry < 0) return;
  unzCloseCurrentFile(reader->zip);
  reader->openEntry = -1;
}

FILETIME FileTimeOfUnix(uint32_t seconds) {
  uint64_t ticks = (static_cast<uint64_t>(seconds) + kEpochDifference) * kTicksPerSecond;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// GetFileAttributesA's mark of a symbolic link (a reparse point).
constexpr DWORD kReparsePoint = 0x00000400u;

// An entry stored as a Unix symbolic link (file type 0120000 in the high word of a Unix host's
// external attributes).
bool IsStoredLink(const unz_file_info64& info) {
  const unsigned host = static_cast<unsigned>(info.version >> 8) & 0xFF;
  if (host == 0 || host == 7 || host == 11 || host == 14) return false;
  return ((static_cast<uint32_t>(info.external_fa) >> 16) & 0170000u) == 0120000u;
}

// Whether the base folder followed by the first `count` components, for any count up to all of
// them, is a symbolic link on disk: writing there would land wherever the link points.
bool CrossesLink(const std::string& base, const std::vector<BaseString>& components) {
  std::string path = base;
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) path += '\\';
    path.append(components[i].c_str(), components[i].length());
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kReparsePoint)) return true;
  }
  return false;
}

int32_t EntryAttributes(const unz_file_info64& info) {
  unsigned host = static_cast<unsigned>(info.version >> 8) & 0xFF;
  uint32_t external = static_cast<uint32_t>(info.external_fa);
  if (host == 0 || host == 7 || host == 11 || host == 14) {
    // DOS, Windows NTFS, VFAT and host 7: the DOS attribute byte.
    return static_cast<int32_t>(external & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE));
  }
  // Other hosts keep Unix modes in the high word: directory, and the owner's write bit.
  int32_t attributes = FILE_ATTRIBUTE_ARCHIVE;
  if (external & 0x40000000u) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((external & 0x00800000u) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

// Replaces the times with those of an extended-timestamp block of the extra field; each block
// and each time is read only when wholly present.
void ApplyExtendedTimestamp(const unsigned char* extra, size_t size, ZipEntryRecord* record) {
  size_t at = 0;
  while (at + 4 <= size) {
    uint16_t id = static_cast<uint16_t>(extra[at] | extra[at + 1] << 8);
    size_t length = static_cast<size_t>(extra[at + 2] | extra[at + 3] << 8);
    at += 4;
    if (length > size - at) return;
    if (id == kExtendedTimestampId && length >= 1) {
      unsigned flags = extra[at];
      size_t field = at + 1;
      size_t end = at + length;
      FILETIME* targets[3] = {&record->modificationTime, &record->accessTime, &record->creationTime};
      for (int bit = 0; bit < 3; ++bit) {
        if ((flags & (1u << bit)) == 0) continue;
        if (field + 4 > end) break;
        uint32_t seconds = static_cast<uint32_t>(extra[field]) | static_cast<uint32_t>(extra[field + 1]) << 8 |
                           static_cast<uint32_t>(extra[field + 2]) << 16 | static_cast<uint32_t>(extra[field + 3]) << 24;
        *targets[bit] = FileTimeOfUnix(seconds);
        field += 4;
      }
      return;
    }
    at += length;
  }
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates a folder and every missing folder above it (GBK-aware: a trail byte 0x5C is no
// separator).
bool CreateFolderChain(const std::string& path) {
  if (path.empty() || FolderExists(path)) return true;
  const auto* text = reinterpret_cast<const unsigned char*>(path.c_str());
  for (size_t i = 1; i < path.size(); ++i) {
    if (qvwin::detail::IsLeadByte(text[i])) {
      ++i;
      continue;
    }
    if ((text[i] == '\\' || text[i] == '/') && text[i - 1] != ':') {
      std::string prefix = path.substr(0, i);
      if (!FolderExists(prefix)) CreateDirectoryA(prefix.c_str(), nullptr);
    }
  }
  CreateDirectoryA(path.c_str(), nullptr);
  return FolderExists(path);
}

// Moves minizip to entry `index`, rewinding when it lies behind.
bool MoveTo(ZipReaderState* reader, int index) {
  if (index < reader->position) {
    if (unzGoToFirstFile(reader->zip) != UNZ_OK) return false;
    reader->position = 0;
  }
  while (reader->position < index) {
    if (unzGoToNextFile(reader->zip) != UNZ_OK) return false;
    ++reader->position;
  }
  return true;
}

bool HasSafeComponents(const char* name, std::vector<BaseString>* components, bool* folder) {
  return detail::SafeEntryComponents(name, std::strlen(name), components, folder);
}

}  // namespace

namespace detail {

void CleanZipEntryName(const char* stored, char* out, size_t outSize) {
  if (outSize == 0) return;
  std::string name = stored ? stored : "";
  for (bool changed = true; changed;) {
    changed = false;
    if (name.size() >= 2 && name[1] == ':' && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z')) {
      name.erase(0, 2);
      changed = true;
    }
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
      name.erase(0, 1);
      changed = true;
    }
    for (size_t i = 0; i + 3 < name.size(); ++i) {
      bool slashBefore = name[i] == '\\' || name[i] == '/';
      bool slashAfter = name[i + 3] == '\\' || name[i + 3] == '/';
      if (slashBefore && name[i + 1] == '.' && name[i + 2] == '.' && slashAfter) {
        name.erase(0, i + 4);
        changed = true;
        break;
      }
    }
  }
  std::strncpy(out, name.c_str(), outSize - 1);
  out[outSize - 1] = '\0';
}

}  // namespace detail

HZIPREADER ZipOpenArchive(const char* fileName) {
  if (fileName == nullptr || std::strlen(fileName) >= MAX_PATH) {
    Result(ZR_ARGS);
    return nullptr;
  }
  // minizip opens the file itself, so it is given the host path.
  std::string host = qvwin::HostPath(fileName);
  unzFile zip = host.empty() ? nullptr : unzOpen64(host.c_str());
  unz_global_info64 global;
  if (zip == nullptr || unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
    if (zip) unzClose(zip);
    Result(ZR_READ);
    return nullptr;
  }
  auto* reader = new ZipReaderState;
  reader->zip = zip;
  reader->entryCount = global.number_entry > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(global.number_entry);
  std::strcpy(reader->archiveName, fileName);
  Result(ZR_OK);
  return new ZipHandleRecord{kZipReaderKind, reader};
}

DWORD ZipSetBaseDir(HZIPREADER handle, const char* folder) {
  ZipReaderState* reader = ReaderOf(handle);
  if (reader == nullptr) return g_lastResult;
  if (folder == nullptr) return Result(ZR_ARGS);
  size_t length = std::strlen(folder);
  bool needsSlash = length > 0 && folder[length - 1] != '\\' && folder[length - 1] != '/';
  if (length + (needsSlash ? 1 : 0) >= MAX_PATH) return Result(ZR_ARGS);
  std::memcpy(reader->baseDir, folder, length);
  if (needsSlash) reader->baseDir[length++] = '\\';
  reader->baseDir[length] = '\0';
  return Result(ZR_OK);
}

DWORD ZipGetEntry(HZIPREADER handle, int index, ZipEntryRecord* record) {
  ZipReaderState* reader = ReaderOf(handle);
  if (reader == nullptr) return g_lastResult;
  if (record == nullptr || index < -1 || index >= reader->entryCount) return Result(ZR_ARGS);
  if (index == -1) {
    std::memset(record, 0, sizeof *record);
    record->index = reader->entryCount;
    return Result(ZR_OK);
  }
  CloseOpenEntry(reader);
  if (index == reader->cachedIndex) {
    *record = reader->cached;
    return Result(ZR_OK);
  }
  if (!MoveTo(reader, index)) return Result(ZR_SEEK);

  unz_file_info64 info;
  char stored[kStoredNameLimit + 1];
  if (unzGetCurrentFileInfo64(reader->zip, &info, stored, sizeof stored, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return Result(ZR_CORRUPT);
  }
  // Names are refused rather than cut: a cut name would name another file.
  if (info.size_filename >= MAX_PATH || std::strlen(stored) != info.size_filename) return Result(ZR_READ);
  if (info.flag & 1) return Result(ZR_PASSWORD);
  if (unzOpenCurrentFile(reader->zip) != UNZ_OK) return Result(ZR_CORRUPT);
  reader->openEntry = index;
  std::vector<unsigned char> extra(0xFFFF);  // the largest extra field a header can announce
  int extraSize = unzGetLocalExtrafield(reader->zip, extra.data(), static_cast<unsigned>(extra.size()));
  if (extraSize < 0) return Result(ZR_READ);

  ZipEntryRecord entry = {};
  entry.index = index;
  detail::CleanZipEntryName(stored, entry.name, sizeof entry.name);
  entry.attributes = EntryAttributes(info);
  FILETIME local{}, utc{};
  if (DosDateTimeToFileTime(static_cast<WORD>(info.dosDate >> 16), static_cast<WORD>(info.dosDate), &local) &&
      LocalFileTimeToFileTime(&local, &utc)) {
    entry.accessTime = entry.creationTime = entry.modificationTime = utc;
  }
  ApplyExtendedTimestamp(extra.data(), static_cast<size_t>(extraSize), &entry);
  entry.compressedSize = static_cast<int32_t>(info.compressed_size);
  entry.uncompressedSize = static_cast<int32_t>(info.uncompressed_size);

  reader->cached = entry;
  reader->cachedIndex = index;
  reader->cachedStoredName = stored;
  reader->cachedIsLink = IsStoredLink(info);
  *record = entry;
  return Result(ZR_OK);
}

DWORD ZipExtractEntry(HZIPREADER handle, int index, const char* name, const ZipProgress& progress) {
  ZipReaderState* reader = ReaderOf(handle);
  if (reader == nullptr) return g_lastResult;
  if (name == nullptr || index < 0 || index >= reader->entryCount) return Result(ZR_ARGS);
  if (reader->openEntry != index) {
    ZipEntryRecord ignored;
    DWORD looked = ZipGetEntry(handle, index, &ignored);
    if (looked != ZR_OK) return looked;
    if (reader->openEntry != index) {  // a cached record leaves the entry closed
      if (!MoveTo(reader, index)) return Result(ZR_SEEK);
      if (unzOpenCurrentFile(reader->zip) != UNZ_OK) return Result(ZR_CORRUPT);
      reader->openEntry = index;
    }
  }
  const ZipEntryRecord& entry = reader->cached;

  // Only names that stay below the base folder, checked as stored and as given.
  std::vector<BaseString> components;
  bool storedFolder = false, folder = false;
  if (!HasSafeComponents(reader->cachedStoredName.c_str(), &components, &storedFolder) ||
      !HasSafeComponents(name, &components, &folder)) {
    return Result(ZR_NOFILE);
  }
  // Nothing is written through a symbolic link, whether the archive holds one or the folder has
  // one on the way: the entry is refused and the others still come out.
  if (reader->cachedIsLink || CrossesLink(reader->baseDir, components)) {
    CloseOpenEntry(reader);
    CLoginLog::Instance()->Write(CLoginLog::LOG_FILE, "解压拒绝符号链接: %s", reader->cachedStoredName.c_str());
    return Result(ZR_NOFILE);
  }
  std::string target = reader->baseDir;
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) target += '\\';
    target.append(components[i].c_str(), components[i].length());
  }
  if (target.size() >= MAX_PATH) return Result(ZR_NOFILE);
  if (folder || storedFolder || (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseOpenEntry(reader);
    return Result(CreateFolderChain(target) ? ZR_OK : ZR_NOFILE);
  }
  size_t slash = target.rfind('\\');
  if (slash != std::string::npos && slash > 0 && !CreateFolderChain(target.substr(0, slash))) return Result(ZR_NOFILE);

  DWORD fileAttributes = static_cast<DWORD>(entry.attributes) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            fileAttributes ? fileAttributes : FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Result(ZR_NOFILE);
  if (reader->buffer.empty()) reader->buffer.resize(kBlockBytes);

  DWORD result = ZR_OK;
  DWORD done = 0;
  DWORD total = static_cast<DWORD>(entry.uncompressedSize);
  for (;;) {
    int read = unzReadCurrentFile(reader->zip, reader->buffer.data(), static_cast<unsigned>(reader->buffer.size()));
    if (read == 0) break;
    if (read < 0) {
      result = ZR_FLATE;
      break;
    }
    DWORD written = 0;
    if (!WriteFile(file, reader->buffer.data(), static_cast<DWORD>(read), &written, nullptr) ||
        written != static_cast<DWORD>(read)) {
      result = ZR_WRITE;
      break;
    }
    done += written;
    if (progress) progress(done, total);
  }
  // A checksum that does not match shows on closing the entry.
  if (unzCloseCurrentFile(reader->zip) != UNZ_OK && result == ZR_OK) result = ZR_FLATE;
  reader->openEntry = -1;
  if (result == ZR_OK) SetFileTime(file, &entry.creationTime, &entry.accessTime, &entry.modificationTime);
  CloseHandle(file);
  if (result != ZR_OK) DeleteFileA(target.c_str());
  return Result(result);
}

bool ZipIsReader(HZIPREADER handle) { return handle != nullptr && handle->kind == kZipReaderKind; }

DWORD ZipClose(HZIPREADER handle) {
  ZipReaderState* reader = ReaderOf(handle);
  if (reader == nullptr) return g_lastResult;
  CloseOpenEntry(reader);
  unzClose(reader->zip);
  delete reader;
  delete handle;
  return Result(ZR_OK);
}

DWORD ZipLastResult() { return g_lastResult; }
