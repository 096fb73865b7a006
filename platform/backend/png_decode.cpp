#include "platform/backend/png_decode.h"

#include <png.h>

#include <cstring>
#include <new>

#include "platform/backend/png_decode_arena.h"

namespace qvwin::backend {

namespace {

struct ByteSource {
  PngByteSource read;
  void* source;
};

struct MemorySource {
  const uint8_t* at;
  size_t left;
};

bool ReadMemory(void* source, uint8_t* into, size_t size) {
  auto* memory = static_cast<MemorySource*>(source);
  if (size > memory->left) return false;
  std::memcpy(into, memory->at, size);
  memory->at += size;
  memory->left -= size;
  return true;
}

void ReadBytes(png_structp png, png_bytep into, size_t size) {
  auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  if (!source->read(source->source, into, size)) png_error(png, "the stream ends early");
}

png_voidp ArenaAllocate(png_structp png, png_alloc_size_t size) {
  return static_cast<PngDecodeArena*>(png_get_mem_ptr(png))->Allocate(size);
}

void ArenaFree(png_structp png, png_voidp block) { static_cast<PngDecodeArena*>(png_get_mem_ptr(png))->Free(block); }

// libpng's own handlers print to the standard error; a bad picture is the caller's to report.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Chunks that change no texel here, stepped over unread (their CRC is still checked): texts,
// colour profiles and the rest of the metadata; zTXt, iTXt and iCCP would be inflated.
const png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pHYs\0hIST\0bKGD";
constexpr int kSkippedChunkCount = sizeof(kSkippedChunks) / 5;

// Rows go straight into out->pixels as B, G, R, A bytes: 0xAARRGGBB texels on a little-endian
// machine. No local here needs a destructor: libpng's errors leave by longjmp.
bool ReadPicture(ByteSource* source, PngDecodeArena* arena, Image* out) {
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning, arena,
                                             ArenaAllocate, ArenaFree);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out->width = out->height = 0;
    out->pixels.clear();
    return false;
  }
  png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
  png_set_read_fn(png, source, ReadBytes);
  // Every chunk's CRC is checked; zlib's second checksum over the inflated rows, a tenth of its
  // time, adds nothing to that.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (static_cast<uint64_t>(width) * height > kMaxPngPixels) png_error(png, "too many pixels");

  // The transforms that give SDL_image's texels: palettes, low grey depths and tRNS expanded
  // (a tRNS colour to alpha 0), 16-bit channels cut to their high byte, grey spread to RGB, no
  // gamma; then B, G, R order and an opaque alpha where the picture has none.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");

  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->pixels.clear();
  bool allocated = true;
  try {
    out->pixels.resize(static_cast<size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    allocated = false;  // libpng's error leaves by longjmp: not from inside the handler
  }
  if (!allocated) png_error(png, "no memory for the texels");
  // Each pass of an interlaced picture fills its own pixels of every row in place.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(out->pixels.data() + static_cast<size_t>(y) * width), nullptr);
  }
  // As SDL_image, the chunks after the texels are not read: a picture whose end is missing
  // still shows.
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool Decode(ByteSource* source, Image* out, PngDecodeMemory* memory) {
  PngDecodeArena arena;
  const bool ok = ReadPicture(source, &arena, out);
  if (memory != nullptr) {
    memory->blockBytesUsed = arena.UsedBytes();
    memory->heapRequests = arena.HeapRequests();
  }
  return ok;
}

}  // namespace

bool LooksLikePng(const void* data, size_t size) {
  // SDL_image names a picture PNG by these four bytes; libpng checks the rest of the signature.
  static const uint8_t kStart[] = {0x89, 'P', 'N', 'G'};
  return data != nullptr && size >= sizeof(kStart) && std::memcmp(data, kStart, sizeof(kStart)) == 0;
}

bool DecodePng(const void* data, size_t size, Image* out, PngDecodeMemory* memory) {
  if (data == nullptr || out == nullptr) return false;
  MemorySource bytes{static_cast<const uint8_t*>(data), size};
  return DecodePng(ReadMemory, &bytes, out, memory);
}

bool DecodePng(PngByteSource read, void* source, Image* out, PngDecodeMemory* memory) {
  if (read == nullptr || out == nullptr) return false;
  ByteSource from{read, source};
  return Decode(&from, out, memory);
}

}  // namespace qvwin::backend
