/*
 * Reads record packs: a file whose bytes 4 to 7 give an unpacked length, followed by a zlib stream
 * holding a run of tagged records. ReadRecordPack loads the file and ParseRecordFile inflates it
 * into one buffer owned by SRecordPackData. ParseRecordStream then walks the tags, building
 * picture records for 'k' and block records for 'i', and their pointers all point into that
 * buffer. Clear therefore frees the buffer and deletes the records together, and every failure
 * clears both.
 */
#include "engine/resources/pack_record.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/base/string_utility.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"

namespace NEngine {
namespace {

// deflate cannot shrink data by more than about 1032 to 1: an unpacked length beyond that bound
// is a lie, and no more than the bound is allocated for it.
const uint64_t kMaxInflateRatio = 1032;
const size_t kMaxFileSize = 0x40000000u;
const DWORD kRegionBytesPerCount = 64;

// Letters 'd' to 'q', and whether a u32 body length follows the tag.
bool HasLength(BYTE letter) { return letter >= 'e' && letter <= 'o'; }
// Together with HasLength, this means 'i' and 'k' always carry a u32 body length, while 'd', 'p'
// and 'q' do not.
bool IsKnownLetter(BYTE letter) { return letter >= 'd' && letter <= 'q'; }

// A cursor that never reads past its end.
class CReader {
 public:
  // Every read checks Left first and fails without moving the cursor, so a truncated body ends in
  // false instead of reading past the end.
  CReader(const BYTE* begin, const BYTE* end) : m_p(begin), m_pEnd(end) {}
  size_t Left() const { return static_cast<size_t>(m_pEnd - m_p); }
  const BYTE* Here() const { return m_p; }
  bool U16(DWORD* value) {
    if (Left() < 2) return false;
    *value = static_cast<DWORD>(m_p[0]) | static_cast<DWORD>(m_p[1]) << 8;
    m_p += 2;
    return true;
  }
  bool U32(DWORD* value) {
    if (Left() < 4) return false;
    *value = static_cast<DWORD>(m_p[0]) | static_cast<DWORD>(m_p[1]) << 8 | static_cast<DWORD>(m_p[2]) << 16 |
             static_cast<DWORD>(m_p[3]) << 24;
    m_p += 4;
    return true;
  }
  bool Skip(size_t n, const BYTE** start) {
    if (Left() < n) return false;
    *start = m_p;
    m_p += n;
    return true;
  }
  // Reads a u16 byte count and then that many UTF-8 bytes, which ReadUtf8Name converts to the ANSI
  // code page.
  bool Name(BaseString& name) {
    DWORD n = 0;
    const BYTE* bytes = nullptr;
    if (!U16(&n) || !Skip(n, &bytes)) return false;
    ReadUtf8Name(name, bytes, static_cast<int>(n));
    return true;
  }

 private:
  const BYTE* m_p;
  const BYTE* m_pEnd;
};

bool ReadRegions(const BYTE* table, DWORD z, DWORD count, std::vector<MfdRegion>& regions) {
  if (count == 0) return true;
  // Each region may take at most 64 inflated bytes, so 3 regions allow 192.
  std::vector<BYTE> scratch(static_cast<size_t>(kRegionBytesPerCount) * count);
  uLongf produced = static_cast<uLongf>(scratch.size());
  // A table that would inflate past 64 bytes a region reports Z_BUF_ERROR and is refused.
  if (uncompress(scratch.data(), &produced, table, z) != Z_OK) return false;
  CReader reader(scratch.data(), scratch.data() + produced);
  regions.resize(count);
  for (MfdRegion& region : regions) {
    const BYTE* numbers = nullptr;
    if (!reader.Name(region.m_strName) || !reader.Skip(sizeof(region.m_fValues), &numbers)) return false;
    std::memcpy(region.m_fValues, numbers, sizeof(region.m_fValues));
  }
  return true;
}

// A 'k' body holds a name, a u16 region count, a u16 packed table size z and a u32 picture size j.
// Then come z table bytes and j picture bytes, and whatever is left is the alpha bytes. The
// picture and alpha pointers point into the body.
MfdResData* ReadPicture(BYTE letter, DWORD length, CReader body) {
  auto* record = new MfdJpeg4Data(letter, length);
  DWORD count = 0, z = 0, j = 0;
  const BYTE* table = nullptr;
  if (body.Name(record->m_strName) && body.U16(&count) && body.U16(&z) && body.U32(&j) && body.Skip(z, &table) &&
      body.Skip(j, &record->m_pJpeg) && ReadRegions(table, z, count, record->m_Regions)) {
    record->m_dwJpegLength = j;
    record->m_dwAlphaLength = static_cast<DWORD>(body.Left());
    record->m_pAlpha = body.Here();
    return record;
  }
  delete record;
  return nullptr;
}

// An 'i' body holds a name, a u32 first-block size m and m bytes, and the rest is the second
// block; both pointers point into the body.
MfdResData* ReadBlocks(BYTE letter, DWORD length, CReader body) {
  auto* record = new MfdJpeg2Data(letter, length);
  DWORD m = 0;
  if (body.Name(record->m_strName) && body.U32(&m) && body.Skip(m, &record->m_pFirst)) {
    record->m_dwFirstLength = m;
    record->m_dwSecondLength = static_cast<DWORD>(body.Left());
    record->m_pSecond = body.Here();
    return record;
  }
  delete record;
  return nullptr;
}

}  // namespace

void SRecordPackData::Clear() {
  std::free(m_pStream);
  m_pStream = nullptr;
  m_nLength = 0;
  for (MfdResData* record : m_Records) delete record;
  m_Records.clear();
}

// Converts UTF-8 to UTF-16 and then to the ANSI code page, and returns the pointer just past the n
// bytes.
const BYTE* ReadUtf8Name(BaseString& target, const BYTE* bytes, int n) {
  BaseString utf8(reinterpret_cast<const char*>(bytes), static_cast<BaseString::size_type>(n));
  BaseStringW wide = NStringUtility::StringToWString(utf8, CP_UTF8);
  target = NStringUtility::WStringToString(wide, CP_ACP);
  return bytes + n;
}

bool ParseRecordStream(SRecordPackData& contents) {
  const BYTE* begin = contents.m_pStream;
  CReader reader(begin, begin + (begin != nullptr ? contents.m_nLength : 0));
  // Stops once four or fewer bytes remain, so such a tail is ignored rather than refused.
  while (reader.Left() > 4) {
    DWORD tag = 0;
    reader.U16(&tag);
    // The letter sits in bits 6 to 13 of the u16 tag, so tag 0x1AC0 gives 0x6B, which is 'k'.
    BYTE letter = static_cast<BYTE>((tag >> 6) & 0xFF);
    if (!IsKnownLetter(letter)) return false;
    DWORD length = 0;
    if (HasLength(letter) && !reader.U32(&length)) return false;
    if (letter != 'i' && letter != 'k') {
      // Only the header is passed over: what follows is read as the next record.
      contents.m_Records.push_back(nullptr);
      continue;
    }
    const BYTE* body = nullptr;
    // The body must fit in what is left. Its own reader is bounded to length bytes, so a record
    // cannot read into the next one.
    if (!reader.Skip(length, &body)) return false;
    CReader bodyReader(body, body + length);
    MfdResData* record = letter == 'k' ? ReadPicture(letter, length, bodyReader) : ReadBlocks(letter, length, bodyReader);
    if (record == nullptr) return false;
    contents.m_Records.push_back(record);
  }
  return true;
}

bool ParseRecordFile(SRecordPackData& contents, const BYTE* data, size_t size) {
  contents.Clear();
  if (data == nullptr || size < 8) return false;
  DWORD declared = static_cast<DWORD>(data[4]) | static_cast<DWORD>(data[5]) << 8 |
                   static_cast<DWORD>(data[6]) << 16 | static_cast<DWORD>(data[7]) << 24;
  // Bounds the allocation by what the compressed bytes could inflate to. For example, 108 bytes
  // give (108 - 8) * 1032 + 64 = 103264, so a larger declared length is cut to that.
  uint64_t bound = (static_cast<uint64_t>(size) - 8) * kMaxInflateRatio + 64;
  size_t capacity = static_cast<size_t>(declared < bound ? declared : bound);
  contents.m_pStream = static_cast<BYTE*>(std::malloc(capacity + 1));
  if (contents.m_pStream == nullptr) return false;
  uLongf produced = static_cast<uLongf>(capacity);
  // The whole stream must inflate into the announced length; a stream that is cut, broken or
  // longer than announced refuses the pack.
  if (uncompress(contents.m_pStream, &produced, data + 8, static_cast<uLong>(size - 8)) != Z_OK) {
    contents.Clear();
    return false;
  }
  contents.m_nLength = static_cast<int>(produced);
  if (!ParseRecordStream(contents)) {
    contents.Clear();
    return false;
  }
  return true;
}

bool ReadRecordPack(SRecordPackData& contents, const char* path) {
  contents.Clear();
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  bool ok = high == 0 && size != INVALID_FILE_SIZE && size < kMaxFileSize;
  // The file bytes are freed after parsing because ParseRecordFile inflates into its own buffer.
  // An empty file fails there, since it has fewer than 8 bytes.
  BYTE* bytes = ok ? static_cast<BYTE*>(std::malloc(size + 1)) : nullptr;
  DWORD read = 0;
  ok = bytes != nullptr && (size == 0 || ReadFile(file, bytes, size, &read, nullptr) != FALSE) && read == size;
  CloseHandle(file);
  ok = ok && ParseRecordFile(contents, bytes, size);
  std::free(bytes);
  return ok;
}

bool InflateAlphaPlane(const BYTE* alpha, DWORD length, size_t size, std::vector<BYTE>& plane) {
  // The plane is size bytes prefilled with 0xFF; size 0 needs no stream and counts as success.
  plane.assign(size, 0xFF);
  if (size == 0) return true;
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(alpha);
  stream.avail_in = alpha != nullptr ? length : 0;
  stream.next_out = plane.data();
  stream.avail_out = static_cast<uInt>(size);
  int result = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  // Whatever a broken stream produced before it broke is not trusted either.
  if (result != Z_STREAM_END && result != Z_BUF_ERROR) std::memset(plane.data(), 0xFF, size);
  // Only a stream that ended exactly counts as success. Z_BUF_ERROR keeps whatever was inflated
  // over the 0xFF fill but still returns false.
  return result == Z_STREAM_END;
}

}  // namespace NEngine
