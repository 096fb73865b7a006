/*
 * Lays out and checks the channel's one block byte by byte, so the layout does not depend on the
 * compiler's struct layout or the host's byte order. Each word is read and written little-endian
 * at the fixed offsets 0, 2, 4 and 6.
 */
#include "engine/net/pipe_block.h"

#include <cstring>

namespace {

// The low byte comes first: the bytes 0x34, 0x12 read as 0x1234.
WORD ReadWord(const uint8_t* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

void WriteWord(uint8_t* at, WORD value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

bool ReadPipeHead(const void* view, size_t viewSize, tagPipeHead* head) {
  if (!view || !head || viewSize < kPipeHeadSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(view);
  head->wPacketSize = ReadWord(bytes);
  head->wReserved = ReadWord(bytes + 2);
  head->wMainCmdID = ReadWord(bytes + 4);
  head->wSubCmdID = ReadWord(bytes + 6);
  // A total below the head would hand on a negative size; one past the view, memory that is
  // not the block's.
  return head->wPacketSize >= kPipeHeadSize && head->wPacketSize <= viewSize;
}

size_t WritePipeBlock(void* view, size_t viewSize, WORD main, WORD sub, const void* data, size_t size) {
  const size_t total = size + kPipeHeadSize;
  // The total must fit the 16-bit head word: 65528 data bytes give 65536 and are refused.
  if (!view || total > 0xFFFF || total > viewSize) return 0;
  auto* bytes = static_cast<uint8_t*>(view);
  WriteWord(bytes, static_cast<WORD>(total));
  WriteWord(bytes + 2, 0);
  WriteWord(bytes + 4, main);
  WriteWord(bytes + 6, sub);
  if (size > 0) {
    if (data) {
      std::memcpy(bytes + kPipeHeadSize, data, size);
    } else {
      std::memset(bytes + kPipeHeadSize, 0, size);
    }
  }
  return total;
}
