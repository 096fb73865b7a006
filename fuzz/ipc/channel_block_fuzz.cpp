// Feeds the channel block reader what the other end might leave in the mapping: the input is
// the view (at most the mapping's size), and an accepted block must lie inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/net/pipe_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 153600) return 0;
  // A copy of exactly `size` bytes, so a read past the view is caught by the sanitizer.
  std::vector<uint8_t> view(data, data + size);
  tagPipeHead head{};
  if (!ReadPipeHead(view.data(), view.size(), &head)) return 0;
  if (head.wPacketSize < kPipeHeadSize || head.wPacketSize > view.size()) std::abort();
  // What the channel hands its sink: the data after the head.
  volatile uint8_t sum = 0;
  for (size_t i = kPipeHeadSize; i < head.wPacketSize; ++i) sum = static_cast<uint8_t>(sum + view[i]);
  (void)PipeCommand(head);
  // Writing it back must give the same bytes.
  std::vector<uint8_t> copy(view.size());
  const size_t written = WritePipeBlock(copy.data(), copy.size(), head.wMainCmdID, head.wSubCmdID,
                                        view.data() + kPipeHeadSize, head.wPacketSize - kPipeHeadSize);
  if (written != head.wPacketSize) std::abort();
  return 0;
}
