// Login's zip-reader layer over the minizip reader: entries by index, with their names,
// attributes, times and sizes, extracted below a base folder.
//
// An archive handle is a small record {kind, reader}; kind 1 is a reader, the only kind made.
// Every call stores its result, which ZipLastResult returns (one value for the process).
// Names are taken as stored (the ANSI code page). The entry record's name is the stored name
// with leading drives and slashes and everything up to a "..\" component removed; it is for
// display only. Extraction writes only below the base folder: an entry whose stored name, or the
// name it is to be written under, is absolute, carries a drive or a colon, has a ".."
// component (also one Windows reads as "..", such as "..."), or a control character is refused
// with ZR_NOFILE, as is a name too long for MAX_PATH, an entry the archive stores as a symbolic
// link, and an entry whose way below the base folder passes a symbolic link on disk (nothing is
// written through a link; each refusal is logged). A file whose data fails to inflate or to
// match its checksum is removed again. Extraction can report its progress in bytes.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win32/kernel/types.h"

// Result codes.
constexpr DWORD ZR_OK = 0x00000000;
constexpr DWORD ZR_NOFILE = 0x00000200;     // the output file cannot be created (or is refused)
constexpr DWORD ZR_WRITE = 0x00000400;      // writing the output file failed
constexpr DWORD ZR_CORRUPT = 0x00000700;    // the entry's local header is corrupt
constexpr DWORD ZR_READ = 0x00000800;       // reading the archive failed (the extra field)
constexpr DWORD ZR_PASSWORD = 0x00001000;   // the entry needs a password
constexpr DWORD ZR_ARGS = 0x00010000;       // bad arguments (null handle, index out of range)
constexpr DWORD ZR_NOTINITED = 0x00080000;  // the handle is not a reader
constexpr DWORD ZR_ALREADY = 0x01000000;    // the reader is already open
constexpr DWORD ZR_SEEK = 0x02000000;       // seek on the archive failed
constexpr DWORD ZR_FLATE = 0x05000000;      // decompression failed

constexpr int kZipReaderKind = 1;

struct ZipReaderState;  // the open reader, internal to the layer
struct ZipHandleRecord {
  int kind;
  ZipReaderState* reader;
};
typedef ZipHandleRecord* HZIPREADER;

struct ZipEntryRecord {
  int32_t index;
  char name[MAX_PATH];
  int32_t attributes;
  FILETIME accessTime;
  FILETIME creationTime;
  FILETIME modificationTime;
  int32_t compressedSize;
  int32_t uncompressedSize;
};

// Called after each block written: bytes of the entry written so far and its size.
typedef std::function<void(DWORD done, DWORD total)> ZipProgress;

// Opens an archive by its (Windows) file name; null on failure, the result stored.
HZIPREADER ZipOpenArchive(const char* fileName);
// The folder entries are extracted below; it must fit MAX_PATH with its final backslash.
DWORD ZipSetBaseDir(HZIPREADER handle, const char* folder);
// Fills the record of entry `index`; index -1 gives the number of entries in record->index.
DWORD ZipGetEntry(HZIPREADER handle, int index, ZipEntryRecord* record);
// Extracts entry `index` to `name` below the base folder.
DWORD ZipExtractEntry(HZIPREADER handle, int index, const char* name, const ZipProgress& progress = nullptr);
bool ZipIsReader(HZIPREADER handle);
// Frees the reader and the handle.
DWORD ZipClose(HZIPREADER handle);
DWORD ZipLastResult();

namespace detail {

// The display name of a stored entry name: leading drives and slashes and everything up to and
// including a "\..\" (any mix of slashes) removed, repeatedly.
void CleanZipEntryName(const char* stored, char* out, size_t outSize);

}  // namespace detail
