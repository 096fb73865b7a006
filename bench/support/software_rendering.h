// Benchmarks measure the same renderer on every machine: SDL's software renderer, on the
// offscreen video driver where no display exists. SDL_RENDER_DRIVER set by the caller (opengl,
// say) measures another renderer instead. Declared once at namespace scope, so the
// settings are in place before any benchmark opens a window.
#pragma once

#include <cstdlib>

namespace qvbench {

struct SoftwareRendering {
  SoftwareRendering() {
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
};

}  // namespace qvbench
