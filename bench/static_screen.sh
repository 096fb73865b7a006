#!/usr/bin/env bash
# CPU use of a static screen of 300 rectangles and a 200-line chat drawn on the engine's cadence
# (goal: at most 1% of one core), on SDL's software renderer and on the accelerated one.
# Usage: bench/static_screen.sh <build folder>
set -euo pipefail
here=$(dirname "$0")
for driver in software opengl; do
  printf '%s renderer: ' "$driver"
  SDL_RENDER_DRIVER=$driver bash "$here/support/cpu_share.sh" "${1:?build folder}" static_screen
done
