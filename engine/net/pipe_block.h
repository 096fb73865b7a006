// The one message block of the shared-memory channel between the lobby and Login, at offset 0
// of the mapping. Both ends write it and both read it, so its layout is fixed: four
// little-endian 16-bit words (total size = 8 + data size, reserved, main code, sub code), then
// the data. A block read from the mapping is outside input: its total is checked against the
// view it was read from before anything is handed on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/kernel/types.h"

struct tagPipeHead {
  WORD wPacketSize;  // 8 + data size
  WORD wReserved;    // written as 0, never read
  WORD wMainCmdID;
  WORD wSubCmdID;
};
static_assert(sizeof(tagPipeHead) == 8, "the block head is four 16-bit words");

constexpr size_t kPipeHeadSize = sizeof(tagPipeHead);

// Reads the head of the block at the start of `view` (`viewSize` readable bytes). False when
// the view cannot hold a head, or the total is below the head's 8 bytes or runs past the view.
bool ReadPipeHead(const void* view, size_t viewSize, tagPipeHead* head);

// The sinks' command word: main code in the low half, sub code in the high half.
inline DWORD PipeCommand(const tagPipeHead& head) {
  return static_cast<DWORD>(head.wMainCmdID) | (static_cast<DWORD>(head.wSubCmdID) << 16);
}

// Writes a block of `size` data bytes (zeros when `data` is null) at the start of `view`.
// Returns the block's total, or 0 when it does not fit the view or the 16-bit total.
size_t WritePipeBlock(void* view, size_t viewSize, WORD main, WORD sub, const void* data, size_t size);
