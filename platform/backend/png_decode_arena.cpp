#include "platform/backend/png_decode_arena.h"

#include <cstdlib>
#include <new>

namespace qvwin::backend {

namespace {

// Every block is aligned as malloc's are.
constexpr size_t kAlignment = alignof(std::max_align_t);

}  // namespace

// Not zeroed: libpng and zlib set up what they use.
PngDecodeArena::PngDecodeArena() : block_(new (std::nothrow) uint8_t[kBlockBytes]) {}

PngDecodeArena::~PngDecodeArena() = default;

bool PngDecodeArena::Owns(const void* block) const {
  const auto* at = static_cast<const uint8_t*>(block);
  return block_ && at >= block_.get() && at < block_.get() + kBlockBytes;
}

void* PngDecodeArena::Allocate(size_t size) {
  const size_t rounded = (size + kAlignment - 1) & ~(kAlignment - 1);
  if (block_ && rounded >= size && rounded <= kBlockBytes - used_) {
    void* block = block_.get() + used_;
    used_ += rounded;
    return block;
  }
  ++heapRequests_;
  return std::malloc(size);
}

void PngDecodeArena::Free(void* block) {
  if (block != nullptr && !Owns(block)) std::free(block);
}

}  // namespace qvwin::backend
