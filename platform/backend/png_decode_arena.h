// The memory of one PNG decode: libpng's and zlib's blocks (the read and info structures, the
// inflate state and its window, the chunk and row buffers) come from one block taken when the
// decode starts and given back when it ends. Loader threads decode side by side while every
// thread allocates from the process's one heap: a dozen heap calls a picture, each above the
// per-thread cache's size, queued them all on the heap's lock. Now a decode takes two: this block and its texels.
// Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qvwin::backend {

class PngDecodeArena {
 public:
  // Enough for libpng and zlib to decode a picture up to about 3,000 pixels wide. Measured:
  // 51 KiB for a 96 x 64 picture, 66 KiB for a 1024 x 768 one, 81 KiB for one 1920 wide; that
  // is zlib's 32 KiB window and 7 KiB state, libpng's 8 KiB chunk buffer, its structures, and
  // two row buffers of 8 bytes a pixel.
  static constexpr size_t kBlockBytes = 96 * 1024;

  PngDecodeArena();
  ~PngDecodeArena();
  PngDecodeArena(const PngDecodeArena&) = delete;
  PngDecodeArena& operator=(const PngDecodeArena&) = delete;

  // Bumps through the block; what does not fit comes from the heap. Null when neither can.
  void* Allocate(size_t size);
  // Nothing for a block inside the arena (it goes back whole with the arena); the heap's blocks
  // go back to the heap.
  void Free(void* block);

  // Bytes handed out from the block, and requests that went to the heap, so far.
  size_t UsedBytes() const { return used_; }
  size_t HeapRequests() const { return heapRequests_; }

 private:
  bool Owns(const void* block) const;

  std::unique_ptr<uint8_t[]> block_;
  size_t used_ = 0;
  size_t heapRequests_ = 0;
};

}  // namespace qvwin::backend
