// The geometry of a table of a room's grid for one chair count, as data\table.hdd stores it: a
// header of two 16-bit values, then one 416-byte little-endian record per chair count n, at
// 4 + (n - 1) x 416. Only the counts 3 to 8 are read, and of each per-chair array only the first
// n entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/kernel/types.h"

struct tagTableLayout {
  static constexpr int kMaxChairs = 8;
  static constexpr int kNameSize = 64;

  uint16_t wCellWidth;   // the step between columns
  uint16_t wCellHeight;  // the step between rows
  int32_t nOriginX;      // the first cell's origin in the grid
  int32_t nOriginY;
  int32_t nNumberX;      // the table number text, from a cell's origin
  int32_t nNumberY;
  RECT rcChairs[kMaxChairs];   // left, top, right, bottom, from a cell's origin
  POINT ptReady[kMaxChairs];   // the ready marks, from a cell's origin
  char szReady[kNameSize];
  char szBadge[kNameSize];
  char szFigure[kNameSize];
  char szChairKind[kNameSize];
  char szTable[kNameSize];
};

namespace table_layout {

constexpr size_t kHeaderSize = 4;
constexpr size_t kRecordSize = 416;
constexpr unsigned kMinChairs = 3;
constexpr unsigned kMaxChairs = 8;
// A file that serves every chair count.
constexpr size_t kFullFileSize = kHeaderSize + kMaxChairs * kRecordSize;

// Where the record of `chairs` chairs starts in the file.
constexpr size_t RecordOffset(unsigned chairs) { return kHeaderSize + (chairs - 1) * kRecordSize; }
// Whether the file holds layouts for `chairs`: 3 to 8.
constexpr bool ChairCountAllowed(unsigned chairs) { return chairs >= kMinChairs && chairs <= kMaxChairs; }

// Copies a 416-byte record's cell, number and first `chairs` chair values into out (the picture
// names are left as they are). False, with out untouched, for a chair count outside 3 to 8.
bool DecodeRecord(const unsigned char* record, unsigned chairs, tagTableLayout* out);
// The whole file in memory: false for a chair count outside 3 to 8, a short header or a short
// record; otherwise DecodeRecord of the count's record.
bool ParseFile(const unsigned char* data, size_t size, unsigned chairs, tagTableLayout* out);

}  // namespace table_layout
