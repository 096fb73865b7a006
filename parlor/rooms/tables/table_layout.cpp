/*
 * Decodes one chair count's table geometry from the bytes of data\table.hdd into a tagTableLayout;
 * ParseFile locates and bounds-checks the record, DecodeRecord reads its fields.
 */
#include "parlor/rooms/tables/table_layout.h"

namespace table_layout {

namespace {

// Bytes are taken low first: 10 00 00 00 gives 16, and FF FF FF FF gives -1 through the signed
// cast.
int32_t ReadInt32(const unsigned char* at) {
  const uint32_t value = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
  return static_cast<int32_t>(value);
}

// Offsets inside a record.
constexpr size_t kCellWidth = 8, kCellHeight = 12, kNumberX = 16, kNumberY = 20;
// Each chair has a 16-byte slot in both arrays, and a ready point reads only the first 8 bytes of
// its slot. Chair 2's rectangle starts at 192 and its ready point at 320.
constexpr size_t kChairRects = 160, kReadyPoints = 288, kPerChair = 16;

}  // namespace

bool DecodeRecord(const unsigned char* record, unsigned chairs, tagTableLayout* out) {
  if (!record || !out || !ChairCountAllowed(chairs)) return false;
  out->nOriginX = ReadInt32(record);
  out->nOriginY = ReadInt32(record + 4);
  // Only the low 16 bits of the cell steps count.
  out->wCellWidth = static_cast<uint16_t>(ReadInt32(record + kCellWidth) & 0xFFFF);
  out->wCellHeight = static_cast<uint16_t>(ReadInt32(record + kCellHeight) & 0xFFFF);
  out->nNumberX = ReadInt32(record + kNumberX);
  out->nNumberY = ReadInt32(record + kNumberY);
  for (unsigned c = 0; c < chairs; ++c) {
    const unsigned char* rect = record + kChairRects + c * kPerChair;
    out->rcChairs[c] = RECT{ReadInt32(rect), ReadInt32(rect + 4), ReadInt32(rect + 8), ReadInt32(rect + 12)};
    const unsigned char* point = record + kReadyPoints + c * kPerChair;
    out->ptReady[c] = POINT{ReadInt32(point), ReadInt32(point + 4)};
  }
  return true;
}

bool ParseFile(const unsigned char* data, size_t size, unsigned chairs, tagTableLayout* out) {
  if (!data || !ChairCountAllowed(chairs) || size < kHeaderSize) return false;
  // For 3 chairs the record starts at 4 + 2 x 416 = 836, so the file needs at least 1252 bytes.
  const size_t offset = RecordOffset(chairs);
  // Comparing the remainder rather than offset + 416 against size cannot overflow.
  if (size < offset || size - offset < kRecordSize) return false;
  return DecodeRecord(data + offset, chairs, out);
}

}  // namespace table_layout
