// The table layout file: a record per chair count, read only for 3 to 8 chairs, refused when
// short.
#include "parlor/rooms/tables/table_layout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/parlor/rooms/tables/table_files.h"

namespace {

// TableFileBytes lays the file out as a 4-byte head and then one 416-byte record per chair count,
// with every record holding the same values. Only a per-count mark can show which record was read.
// The mark is the origin X field. Because the same buffer is kept across the loop, earlier marks
// stay in place. For example, at n = 5 the value 500 is written at RecordOffset(5), so a parse
// that read record 4 would return 400.
TEST(TableLayout, EachChairCountReadsItsOwnRecord) {
  std::vector<unsigned char> data = qvtest::TableFileBytes();
  for (unsigned n = 3; n <= 8; ++n) {
    // Mark the record so that reading another count's would show.
    qvtest::PutInt32(data, table_layout::RecordOffset(n), static_cast<int32_t>(100 * n));
    tagTableLayout layout = {};
    ASSERT_TRUE(table_layout::ParseFile(data.data(), data.size(), n, &layout)) << n;
    EXPECT_EQ(layout.nOriginX, static_cast<int32_t>(100 * n));
    EXPECT_EQ(layout.nOriginY, 5);
    EXPECT_EQ(layout.wCellWidth, 190);
    EXPECT_EQ(layout.wCellHeight, 175);
    EXPECT_EQ(layout.nNumberX, 60);
    EXPECT_EQ(layout.nNumberY, 150);
    for (unsigned c = 0; c < n; ++c) {
      // Chair c's left edge comes from base + 160 + 16c. At c = 2 that is 60.
      EXPECT_EQ(layout.rcChairs[c].left, static_cast<LONG>(20 + 20 * c));
      EXPECT_EQ(layout.rcChairs[c].bottom, 36);
      EXPECT_EQ(layout.ptReady[c].x, static_cast<LONG>(20 + 20 * c));
      EXPECT_EQ(layout.ptReady[c].y, 40);
    }
    // Chairs beyond the count are not read.
    for (unsigned c = n; c < 8; ++c) EXPECT_EQ(layout.rcChairs[c].right, 0) << n << " " << c;
  }
}

// Counts 0, 2 and 9 are refused even with the full file. So is any file of 3 or 4 bytes. For 3
// chairs the file must reach the end of record 3, which is 4 + 3 * 416 = 1252 bytes; one byte less
// is refused. A full file cut by one byte loses only the end of record 8. Count 8 then fails while
// count 7 still reads.
TEST(TableLayout, DamagedFilesAndCountsAsATable) {
  struct Case {
    size_t size;
    unsigned chairs;
    bool read;
  } cases[] = {
      {table_layout::kFullFileSize, 2, false},  {table_layout::kFullFileSize, 9, false},
      {table_layout::kFullFileSize, 0, false},  {3, 3, false},
      {4, 3, false},                            {4 + 3 * 416 - 1, 3, false},
      {4 + 3 * 416, 3, true},                   {table_layout::kFullFileSize - 1, 8, false},
      {table_layout::kFullFileSize - 1, 7, true}, {table_layout::kFullFileSize, 8, true},
  };
  const std::vector<unsigned char> data = qvtest::TableFileBytes();
  for (const Case& c : cases) {
    tagTableLayout layout = {};
    EXPECT_EQ(table_layout::ParseFile(data.data(), c.size, c.chairs, &layout), c.read) << c.size << " " << c.chairs;
  }
}

// Origin X keeps its sign, so -30 reads back as -30. The cell steps keep only their low 16 bits:
// 0x00030100 becomes 0x0100 (256), and -1 (0xFFFFFFFF) becomes 0xFFFF (65535).
TEST(TableLayout, CellStepsKeepTheirLow16BitsAndPositionsTheirSign) {
  std::vector<unsigned char> data = qvtest::TableFileBytes();
  const size_t base = table_layout::RecordOffset(4);
  qvtest::PutInt32(data, base, -30);
  qvtest::PutInt32(data, base + 8, 0x00030100);
  qvtest::PutInt32(data, base + 12, -1);
  tagTableLayout layout = {};
  ASSERT_TRUE(table_layout::ParseFile(data.data(), data.size(), 4, &layout));
  EXPECT_EQ(layout.nOriginX, -30);
  EXPECT_EQ(layout.wCellWidth, 0x0100);
  EXPECT_EQ(layout.wCellHeight, 0xFFFF);
}

}  // namespace
