/*
 * Reads the index packs in two calls. CheckIndexPack opens the pack and sizes a reusable buffer to
 * the file size plus one. ReadIndexPack then reopens the pack, requires the same size, reads it
 * whole and hands it to ParseIndexPack, which checks the header and turns each entry's
 * base-relative offset into a file offset. A pack is accepted only when every entry lies inside
 * the file, and m_nRead then holds its size.
 */
#include "engine/resources/pack_index.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace NEngine {
namespace {

// The header is five little-endian u32 fields, but only the four from byte 4 on are read: count,
// total size, base and table offset.
const DWORD kHeaderSize = 20;
// A pack larger than this is treated as a buffer that cannot be had.
const DWORD kMaxPackSize = 0x40000000u;

DWORD ReadU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

// Appends the extension to path, so "data/ui" in sound mode gives "data/ui.aud". A null path gives
// the bare extension, and snprintf cuts a name longer than the array.
std::string PackFileName(int mode, const char* path) {
  char name[MAX_PATH + 8];
  std::snprintf(name, sizeof(name), "%s%s", path != nullptr ? path : "", mode == kIndexPackSound ? ".aud" : ".enc");
  return name;
}

HANDLE OpenPack(const std::string& name) {
  return CreateFileA(name.c_str(), FILE_ALL_ACCESS, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

void SIndexPackData::Clear() {
  std::free(m_pBuffer);
  m_pBuffer = nullptr;
  m_dwFileSize = 0;
  m_dwCapacity = 0;
  m_nRead = 0;
  m_Entries.clear();
}

bool CheckIndexPack(int mode, const char* path, SIndexPackData& contents) {
  contents.m_nRead = 0;
  contents.m_Entries.clear();
  HANDLE file = OpenPack(PackFileName(mode, path));
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  bool fits = high == 0 && size != INVALID_FILE_SIZE && size < kMaxPackSize;
  // A buffer that is already big enough is kept and reused. If realloc fails it leaves the old
  // block in place, so the free below still releases it.
  if (fits && (contents.m_pBuffer == nullptr || contents.m_dwCapacity < size + 1)) {
    BYTE* buffer = static_cast<BYTE*>(std::realloc(contents.m_pBuffer, size + 1));
    if (buffer == nullptr) {
      fits = false;
    } else {
      contents.m_pBuffer = buffer;
      contents.m_dwCapacity = size + 1;
    }
  }
  CloseHandle(file);
  if (!fits) {
    std::free(contents.m_pBuffer);
    contents.m_pBuffer = nullptr;
    contents.m_dwCapacity = 0;
    MessageBoxA(nullptr, "分配失败,请重新登录", "错误", MB_OK);
    return false;
  }
  contents.m_dwFileSize = size;
  // Only the first size bytes are zeroed. The extra byte gives the capacity that ReadIndexPack
  // requires, since it needs size to be below it.
  std::memset(contents.m_pBuffer, 0, size);
  return true;
}

bool ParseIndexPack(const BYTE* data, DWORD size, std::vector<SPackEntry>& entries, bool* oldVersion) {
  entries.clear();
  if (oldVersion != nullptr) *oldVersion = false;
  if (data == nullptr || size < kHeaderSize) return false;
  DWORD count = ReadU32(data + 4);
  DWORD total = ReadU32(data + 8);
  DWORD base = ReadU32(data + 12);
  DWORD index = ReadU32(data + 16);
  // The pack is judged old only when the total size disagrees with the file and the table does not
  // start right after the header. If either one matches, parsing goes on.
  if (total != size && index != kHeaderSize) {
    if (oldVersion != nullptr) *oldVersion = true;
    return false;
  }
  // Sums in 64 bits, so that no field can wrap its way back inside the file.
  if (static_cast<uint64_t>(index) + static_cast<uint64_t>(count) * sizeof(SPackEntry) > size) return false;
  entries.resize(count);
  for (DWORD i = 0; i < count; ++i) {
    SPackEntry& entry = entries[i];
    std::memcpy(&entry, data + index + sizeof(SPackEntry) * i, sizeof(SPackEntry));
    // Table offsets count from base. For example, base 1000 and offset 50 give file offset 1050,
    // and the entry is kept only if 1050 plus its length stays within size.
    uint64_t offset = static_cast<uint64_t>(base) + entry.m_dwOffset;
    if (offset + entry.m_dwLength > size) {
      entries.clear();
      return false;
    }
    entry.m_dwOffset = static_cast<DWORD>(offset);
    // A name that fills its field without a terminator is cut at the field's end.
    entry.m_szName[sizeof(entry.m_szName) - 1] = '\0';
  }
  return true;
}

bool ReadIndexPack(int mode, const char* path, SIndexPackData& contents) {
  HANDLE file = OpenPack(PackFileName(mode, path));
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  DWORD read = 0;
  // The size must still be the one CheckIndexPack prepared for, so a file that changed between the
  // two calls is refused.
  bool whole = contents.m_pBuffer != nullptr && high == 0 && size == contents.m_dwFileSize &&
               size < contents.m_dwCapacity &&
               (size == 0 || ReadFile(file, contents.m_pBuffer, size, &read, nullptr) != FALSE) && read == size;
  CloseHandle(file);
  if (!whole) return false;
  bool oldVersion = false;
  if (!ParseIndexPack(contents.m_pBuffer, size, contents.m_Entries, &oldVersion)) {
    if (oldVersion) MessageBoxA(nullptr, "资源版本过低,请重新下载.", "错误", MB_OK);
    return false;
  }
  contents.m_nRead = static_cast<int>(size);
  return true;
}

void PngHeaderSize(const BYTE* data, DWORD length, float* width, float* height) {
  *width = 0.0f;
  *height = 0.0f;
  if (data == nullptr || length < 24) return;
  auto be = [](const BYTE* p) {
    return static_cast<DWORD>(p[0]) << 24 | static_cast<DWORD>(p[1]) << 16 | static_cast<DWORD>(p[2]) << 8 | p[3];
  };
  *width = static_cast<float>(be(data + 16));
  *height = static_cast<float>(be(data + 20));
}

}  // namespace NEngine
