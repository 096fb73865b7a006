// Modal message boxes through SDL.
#include <SDL.h>

#include "platform/backend/backend.h"

namespace qvwin::backend {

std::optional<int> ShowMessageBox(const MessageBoxRequest& request) {
  if (IsHeadless() || request.buttons.empty()) return std::nullopt;
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (const MessageBoxButton& button : request.buttons) {
    Uint32 flags = 0;
    if (button.id == request.defaultId) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (button.id == request.escapeId) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back({flags, button.id, button.label.c_str()});
  }
  Uint32 flags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  switch (request.icon) {
    case MessageBoxIcon::kError:
      flags |= SDL_MESSAGEBOX_ERROR;
      break;
    case MessageBoxIcon::kWarning:
      flags |= SDL_MESSAGEBOX_WARNING;
      break;
    case MessageBoxIcon::kInformation:
      flags |= SDL_MESSAGEBOX_INFORMATION;
      break;
    case MessageBoxIcon::kNone:
      break;
  }
  const SDL_MessageBoxData data{flags,
                                nullptr,
                                request.title.c_str(),
                                request.text.c_str(),
                                static_cast<int>(buttons.size()),
                                buttons.data(),
                                nullptr};
  int chosen = -1;
  if (SDL_ShowMessageBox(&data, &chosen) != 0) return std::nullopt;
  // Closing the box without a button counts as Escape, or as the default when there is none.
  if (chosen == -1) return request.escapeId ? request.escapeId : request.defaultId;
  return chosen;
}

}  // namespace qvwin::backend
