// The index pack: a header, a table of 68-byte named entries and the entries' bytes. Image packs
// (".enc") hold PNG files, sound packs (".aud") MPEG audio files.
#pragma once

#include <vector>

#include "platform/win32/kernel/types.h"

namespace NEngine {

// One entry of the table; once read, m_dwOffset is a file offset.
struct SPackEntry {
  DWORD m_dwLength;
  DWORD m_dwOffset;
  char m_szName[60];
};
static_assert(sizeof(SPackEntry) == 68, "an index entry is 68 bytes");

struct SIndexPackData {
  SIndexPackData() = default;
  ~SIndexPackData() { Clear(); }
  SIndexPackData(const SIndexPackData&) = delete;
  SIndexPackData& operator=(const SIndexPackData&) = delete;
  void Clear();

  BYTE* m_pBuffer = nullptr;   // file size + 1 bytes
  DWORD m_dwFileSize = 0;
  DWORD m_dwCapacity = 0;
  int m_nRead = 0;             // the file size once the file was accepted
  std::vector<SPackEntry> m_Entries;
};

// Mode 0 reads path + ".enc", mode 1 path + ".aud".
const int kIndexPackImage = 0;
const int kIndexPackSound = 1;

// Opens the file and makes the buffer ready for it; false when the file cannot be opened or the
// buffer cannot be had ("分配失败,请重新登录").
bool CheckIndexPack(int mode, const char* path, SIndexPackData& contents);
// Reads the whole file and its entry table. Every count, offset and length is checked against the
// file: a table or an entry that does not lie wholly inside the file refuses the pack.
bool ReadIndexPack(int mode, const char* path, SIndexPackData& contents);
// The same checks over bytes already in memory (the buffer must hold size bytes).
bool ParseIndexPack(const BYTE* data, DWORD size, std::vector<SPackEntry>& entries, bool* oldVersion);

// The picture size a PNG file's header chunk gives (big-endian at bytes 16 and 20); 0 x 0 when
// the bytes are too few to hold it.
void PngHeaderSize(const BYTE* data, DWORD length, float* width, float* height);

}  // namespace NEngine
