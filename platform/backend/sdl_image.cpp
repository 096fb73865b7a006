// Pictures through SDL_image: decoded to 0xAARRGGBB on the calling thread (loader threads
// decode while the UI thread draws), and PNG files written from pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <mutex>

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

bool FromSurface(SDL_Surface* surface, Image* out) {
  if (!surface) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return false;
  bool ok = argb->w > 0 && argb->h > 0;
  if (ok) {
    out->width = argb->w;
    out->height = argb->h;
    // Filled row by row from the surface, not zeroed first.
    out->pixels.clear();
    out->pixels.reserve(static_cast<size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                          static_cast<size_t>(y) * argb->pitch);
      out->pixels.insert(out->pixels.end(), row, row + argb->w);
    }
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return ok;
}

// SDL keeps per-thread state (its error text) that it frees only for threads it started
// itself; loader threads are not, so each frees its own when it ends.
struct ThreadStateCleanup {
  ~ThreadStateCleanup() { SDL_TLSCleanup(); }
};

bool Decode(SDL_RWops* source, Image* out, ImageKind* kind) {
  static thread_local ThreadStateCleanup cleanup;
  (void)cleanup;
  if (!source) return false;
  StartImageLibrary();
  ImageKind found = KindOf(source);
  if (kind) *kind = found;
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
  return Decode(SDL_RWFromConstMem(data, static_cast<int>(size)), out, kind);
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
