#!/usr/bin/env bash
# CPU use of a static screen of 300 rectangles and a 200-line chat (goal: at most 1% of one core):
# as elements under the engine's loop, and drawn straight through the device on the engine's old
# cadence (every frame built, the device skipping equal ones), on SDL's software renderer and on
# the accelerated one.
# Usage: bench/static_screen.sh <build folder>
set -euo pipefail
here=$(dirname "$0")
for driver in software opengl; do
  for mode in engine device; do
    printf '%s renderer, %s: ' "$driver" "$mode"
    SDL_RENDER_DRIVER=$driver bash "$here/support/cpu_share.sh" "${1:?build folder}" static_screen \
      $([[ $mode == device ]] && echo device)
  done
done
