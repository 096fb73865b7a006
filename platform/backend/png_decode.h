// PNG pictures decoded with libpng straight into an Image's 0xAARRGGBB texels, giving the texels
// SDL_image and our conversion of its surface gave for every kind of PNG: RGB with alpha 0xFF,
// grey levels of every depth spread over 0..255, palettes through their colours, tRNS as alpha
// (a palette's single transparent entry included: only that entry is transparent), 16-bit
// channels by their high byte, Adam7 interlacing; gAMA, sRGB and colour profiles are not
// applied. Where SDL_image gets a grey or 16-bit RGB tRNS colour wrong, this takes the colour
// the file names.
//
// Not here: APNG frames beyond the first, and pictures over kMaxPngSide pixels a side or
// kMaxPngPixels in all (refused). Internal to the platform layer; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/backend/renderer.h"

namespace qvwin::backend {

// No picture a game client draws comes near these: its textures are at most 4096 a side, its
// largest pictures a screen. A header asking for more is refused before anything is allocated
// for its texels.
constexpr uint32_t kMaxPngSide = 16384;
constexpr uint64_t kMaxPngPixels = uint64_t{4096} * 4096;

// Reads exactly `size` bytes into `into`; false when the source has fewer.
using PngByteSource = bool (*)(void* source, uint8_t* into, size_t size);

// What one decode took besides its texels: bytes of its own block, and requests it had to make
// of the heap because they did not fit the block.
struct PngDecodeMemory {
  size_t blockBytesUsed = 0;
  size_t heapRequests = 0;
};

// True when the bytes start as a PNG file does (the test SDL_image makes).
bool LooksLikePng(const void* data, size_t size);

// False (and `out` empty) for anything libpng rejects: a bad signature or CRC, a cut stream, a
// header past the limits above.
bool DecodePng(const void* data, size_t size, Image* out, PngDecodeMemory* memory = nullptr);
bool DecodePng(PngByteSource read, void* source, Image* out, PngDecodeMemory* memory = nullptr);

}  // namespace qvwin::backend
