#include "platform/backend/ttf_fonts.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/backend/renderer.h"

namespace qvwin::backend {

std::mutex& TtfLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

namespace {

bool StartTtf() {
  static bool started = [] { return TTF_Init() == 0; }();
  return started;
}

// Everything that makes two opened faces draw differently.
struct FaceKey {
  std::string path;
  int index = 0;
  int height = 0;
  int style = 0;
  bool antialiased = true;

  bool operator<(const FaceKey& other) const {
    return std::tie(path, index, height, style, antialiased) <
           std::tie(other.path, other.index, other.height, other.style, other.antialiased);
  }
};

struct OpenedFace {
  SharedTtfFont face;
  int users = 0;
};

// Faces live while a font object uses them: the engine's device resets destroy and recreate
// every font, and a face nobody draws with should not hold its file's memory.
std::map<FaceKey, OpenedFace>& OpenedFaces() {
  static auto* faces = new std::map<FaceKey, OpenedFace>;  // never destroyed, as the lock
  return *faces;
}

bool Open(const FaceKey& key, SharedTtfFont* out) {
  int size = key.height > 0 ? key.height : -key.height;
  TTF_Font* font = TTF_OpenFontIndex(key.path.c_str(), size, key.index);
  if (!font) return false;
  TTF_SetFontStyle(font, key.style);
  if (!key.antialiased) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (key.height > 0) {
    // The largest size whose line fits the requested cell height.
    while (size > 1 && TTF_FontHeight(font) > key.height) TTF_SetFontSize(font, --size);
    while (true) {
      TTF_SetFontSize(font, size + 1);
      if (TTF_FontHeight(font) > key.height) break;
      ++size;
    }
    TTF_SetFontSize(font, size);
  }
  out->font = font;
  out->fontHeight = TTF_FontHeight(font);
  out->ascent = TTF_FontAscent(font);
  return true;
}

}  // namespace

const SharedTtfFont* AcquireTtfFont(const FontFile& file, int height, int style, bool antialiased) {
  if (!StartTtf()) return nullptr;
  FaceKey key{file.path, file.index, height, style, antialiased};
  auto& faces = OpenedFaces();
  auto found = faces.find(key);
  if (found == faces.end()) {
    SharedTtfFont opened;
    if (!Open(key, &opened)) return nullptr;
    found = faces.emplace(std::move(key), OpenedFace{opened, 0}).first;
  }
  ++found->second.users;
  return &found->second.face;
}

void ReleaseTtfFont(const SharedTtfFont* face) {
  if (!face) return;
  auto& faces = OpenedFaces();
  // A few dozen faces at most are open: a scan costs less than a second index.
  for (auto it = faces.begin(); it != faces.end(); ++it) {
    if (&it->second.face != face) continue;
    if (--it->second.users == 0) {
      TTF_CloseFont(it->second.face.font);
      faces.erase(it);
    }
    return;
  }
}

int OpenTtfFontCount() {
  std::lock_guard<std::mutex> lock(TtfLock());
  return static_cast<int>(OpenedFaces().size());
}

}  // namespace qvwin::backend
