#!/usr/bin/env bash
# The lobby alone: Parlor.exe started without Login builds its whole start and then refuses for
# want of Login's channel. Per run: wall time, user and system CPU of all threads, minor page
# faults, and the CPU time of its main thread (the thread the player waits on).
# Usage: bench/lobby_alone.sh <build folder> [runs, default 5]
# The program folder gets the test bed's pictures and packs when it has none.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
program="$build/dist"
[[ -x "$program/Parlor.exe" ]] || { echo "lobby_alone: Parlor.exe not built in $build" >&2; exit 1; }
[[ -d "$program/QV" ]] || (cd "$here/testbed" && python3 -m qvtestbed content --out "$program" >/dev/null)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O2 -o "$work/main_thread_cpu.so" "$here/bench/support/main_thread_cpu.c"
for _ in $(seq "$runs"); do
  (cd "$program" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QV_RUNTIME_DIR="$work/runtime" \
    /usr/bin/time -f "%e s wall, %U user %S sys, %R faults," env LD_PRELOAD="$work/main_thread_cpu.so" ./Parlor.exe \
    2>&1 >/dev/null | grep -E "^main thread cpu|faults,$" | sort | paste -sd ' ')
done
