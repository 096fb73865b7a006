// The system clipboard through SDL.
#include <SDL.h>

#include "platform/backend/backend.h"

namespace qvwin::backend {

bool SetClipboardText(const std::string& utf8) {
  // Returns false if video cannot start; StartVideo does not retry after a failure.
  if (!StartVideo()) return false;
  return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::optional<std::string> GetClipboardText() {
  if (!StartVideo() || !SDL_HasClipboardText()) return std::nullopt;
  // SDL hands back its own allocation, which is copied and then released with SDL_free.
  char* text = SDL_GetClipboardText();
  if (!text) return std::nullopt;
  std::string copy(text);
  SDL_free(text);
  // SDL can report text but still return an empty string; this is treated as no text.
  if (copy.empty()) return std::nullopt;
  return copy;
}

bool HasClipboardText() { return StartVideo() && SDL_HasClipboardText(); }

}  // namespace qvwin::backend
