// The record pack (".mfd"): a zlib-compressed stream of tagged records. Its 'k' records carry a
// JPEG picture, a separate alpha plane and a table of named regions cut from the picture.
#pragma once

#include <vector>

#include "engine/base/base_string.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class MfdResData {
 public:
  MfdResData(BYTE letter, DWORD length) : m_cLetter(letter), m_dwLength(length) {}
  virtual ~MfdResData() = default;
  MfdResData(const MfdResData&) = default;
  MfdResData& operator=(const MfdResData&) = default;

  BYTE m_cLetter;
  DWORD m_dwLength;  // the body length of the header
  BaseString m_strName;
};

// An 'i' record: two blocks of bytes nothing interprets; only where they lie is kept.
class MfdJpeg2Data : public MfdResData {
 public:
  using MfdResData::MfdResData;

  DWORD m_dwFirstLength = 0;
  const BYTE* m_pFirst = nullptr;
  DWORD m_dwSecondLength = 0;
  const BYTE* m_pSecond = nullptr;
  std::vector<BYTE> m_Bytes;
};

struct MfdRegion {
  BaseString m_strName;
  // left, top, width, height, offset x, offset y, full width, full height
  float m_fValues[8];
};

// A 'k' record: a picture. The JPEG and the compressed alpha point into the unpacked stream.
class MfdJpeg4Data : public MfdResData {
 public:
  using MfdResData::MfdResData;

  std::vector<MfdRegion> m_Regions;
  DWORD m_dwJpegLength = 0;
  const BYTE* m_pJpeg = nullptr;
  DWORD m_dwAlphaLength = 0;
  const BYTE* m_pAlpha = nullptr;
  // Empty after reading; the texture job inflates the plane into it.
  std::vector<BYTE> m_AlphaPlane;
};

struct SRecordPackData {
  SRecordPackData() = default;
  ~SRecordPackData() { Clear(); }
  SRecordPackData(const SRecordPackData&) = delete;
  SRecordPackData& operator=(const SRecordPackData&) = delete;
  void Clear();

  BYTE* m_pStream = nullptr;
  int m_nLength = 0;
  // One entry per record; null for a record of a letter that is not interpreted.
  std::vector<MfdResData*> m_Records;
};

// Reads, inflates and parses the file. A file that cannot be opened or inflated, or whose
// records do not lie wholly inside the stream, is refused (false) and leaves no records.
bool ReadRecordPack(SRecordPackData& contents, const char* path);
// The same over a file's bytes in memory.
bool ParseRecordFile(SRecordPackData& contents, const BYTE* data, size_t size);
// Parses an unpacked stream that contents already own.
bool ParseRecordStream(SRecordPackData& contents);

// Copies n UTF-8 bytes as ANSI code page text into target; the result points after them.
const BYTE* ReadUtf8Name(BaseString& target, const BYTE* bytes, int n);

// Inflates a record's alpha plane into exactly size bytes. Bytes the stream does not give (a
// short or broken plane) are 0xFF: that part of the picture stays opaque. A plane that inflates
// larger is cut. False when the stream could not be inflated whole.
bool InflateAlphaPlane(const BYTE* alpha, DWORD length, size_t size, std::vector<BYTE>& plane);

}  // namespace NEngine
