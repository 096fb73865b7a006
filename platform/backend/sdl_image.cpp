// Pictures through SDL_image: decoded to 0xAARRGGBB on the calling thread (loader threads
// decode while the UI thread draws), and PNG files written from pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <mutex>

#include "platform/backend/png_decode.h"
#include "platform/backend/renderer.h"

namespace qvwin::backend {

namespace {

void StartImageLibrary() {
  // The format libraries are set up lazily by SDL_image; doing it once up front keeps two
  // loader threads from racing through that set-up.
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); });
}

ImageKind KindOf(SDL_RWops* source) {
  if (IMG_isPNG(source)) return ImageKind::kPng;
  if (IMG_isJPG(source)) return ImageKind::kJpeg;
  if (IMG_isBMP(source)) return ImageKind::kBmp;
  if (IMG_isGIF(source)) return ImageKind::kGif;
  return ImageKind::kOther;  // TGA has no signature; SDL_image tries it last
}

// Appends the surface's rows (32-bit texels) to out->pixels, filled row by row rather than zeroed
// first; swapRedBlue turns ABGR8888 texels into 0xAARRGGBB.
void TakeRows(SDL_Surface* surface, bool swapRedBlue, Image* out) {
  out->width = surface->w;
  out->height = surface->h;
  out->pixels.clear();
  out->pixels.reserve(static_cast<size_t>(surface->w) * surface->h);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                        static_cast<size_t>(y) * surface->pitch);
    const size_t start = out->pixels.size();
    out->pixels.insert(out->pixels.end(), row, row + surface->w);
    if (!swapRedBlue) continue;
    for (size_t i = start; i < out->pixels.size(); ++i) {
      const uint32_t p = out->pixels[i];
      out->pixels[i] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
  SDL_UnlockSurface(surface);
}

bool FromSurface(SDL_Surface* surface, Image* out) {
  if (!surface) return false;
  if (surface->w <= 0 || surface->h <= 0) {
    SDL_FreeSurface(surface);
    return false;
  }
  // Pictures with alpha (PNG above all) come as 32-bit texels in one byte order or the other:
  // read straight from the decoded surface instead of through a converted copy of it.
  const Uint32 format = surface->format->format;
  if ((format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) && !SDL_HasColorKey(surface)) {
    TakeRows(surface, format == SDL_PIXELFORMAT_ABGR8888, out);
    SDL_FreeSurface(surface);
    return true;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return false;
  TakeRows(argb, false, out);
  SDL_FreeSurface(argb);
  return true;
}

// SDL keeps per-thread state (its error text) that it frees only for threads it started
// itself; loader threads are not, so each frees its own when it ends.
struct ThreadStateCleanup {
  ~ThreadStateCleanup() { SDL_TLSCleanup(); }
};

bool ReadFromRw(void* source, uint8_t* into, size_t size) {
  return SDL_RWread(static_cast<SDL_RWops*>(source), into, 1, size) == size;
}

// PNG pictures, nearly all of the suite's, are decoded by libpng directly (png_decode.h): through
// SDL_image each took a dozen blocks of the process's one heap, on which the loader threads
// queued. `pngThroughLibpng` false keeps SDL_image's decoding for them too.
bool Decode(SDL_RWops* source, Image* out, ImageKind* kind, bool pngThroughLibpng = true) {
  static thread_local ThreadStateCleanup cleanup;
  (void)cleanup;
  if (!source) return false;
  StartImageLibrary();
  ImageKind found = KindOf(source);
  if (kind) *kind = found;
  if (found == ImageKind::kPng && pngThroughLibpng) {
    const bool ok = DecodePng(ReadFromRw, source, out);
    SDL_RWclose(source);
    return ok;
  }
  // TGA is the only format SDL_image recognises by trying; anything else it cannot name is
  // handed over as TGA, whose reader rejects what is not one.
  SDL_Surface* surface = found == ImageKind::kOther ? IMG_LoadTyped_RW(source, 0, "TGA")
                                                   : IMG_Load_RW(source, 0);
  if (surface && found == ImageKind::kOther && kind) *kind = ImageKind::kTga;
  SDL_RWclose(source);
  return FromSurface(surface, out);
}

}  // namespace

bool DecodeImage(const void* data, size_t size, Image* out, ImageKind* kind) {
  if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  if (LooksLikePng(data, size)) {
    if (kind) *kind = ImageKind::kPng;
    return DecodePng(data, size, out);
  }
  return Decode(SDL_RWFromConstMem(data, static_cast<int>(size)), out, kind);
}

bool DecodeImageThroughToolkit(const void* data, size_t size, Image* out) {
  if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  return Decode(SDL_RWFromConstMem(data, static_cast<int>(size)), out, nullptr, false);
}

bool DecodeImageFile(const std::string& hostPath, Image* out, ImageKind* kind) {
  return Decode(SDL_RWFromFile(hostPath.c_str(), "rb"), out, kind);
}

bool SavePng(const Image& image, const std::string& hostPath) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  StartImageLibrary();
  bool ok = IMG_SavePNG(surface, hostPath.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace qvwin::backend
