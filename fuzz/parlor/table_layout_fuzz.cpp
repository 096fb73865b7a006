// Feeds the table grid's layout reader any bytes as data\table.hdd and asks it for every chair
// count: it must refuse short files and counts outside 3 to 8 and never read past the end; what
// it accepts must be the record of the count asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "parlor/rooms/tables/table_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (unsigned chairs = 0; chairs <= 10; ++chairs) {
    tagTableLayout layout;
    std::memset(&layout, 0xAB, sizeof layout);
    const bool read = table_layout::ParseFile(data, size, chairs, &layout);
    const bool fits = table_layout::ChairCountAllowed(chairs) &&
                      size >= table_layout::RecordOffset(chairs) + table_layout::kRecordSize;
    if (read != fits) std::abort();
    if (!read) continue;
    // Chairs beyond the count keep what was there.
    for (unsigned c = chairs; c < tagTableLayout::kMaxChairs; ++c) {
      if (layout.rcChairs[c].left != static_cast<LONG>(0xABABABAB)) std::abort();
    }
  }
  return 0;
}
