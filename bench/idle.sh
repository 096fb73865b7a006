#!/usr/bin/env bash
# CPU use of an idle message loop with a 10 ms timer, over 10 seconds (target: below 1% of one
# core). Usage: bench/idle.sh <build folder>
set -euo pipefail
build=${1:?build folder}
program="$build/bench-tools/idle_loop"
[[ -x "$program" ]] || { echo "idle: $program not built" >&2; exit 1; }
seconds=10
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

"$program" $((seconds + 2)) &
pid=$!
sleep 1  # past start-up
before=$(cpu_ticks "$pid")
sleep "$seconds"
after=$(cpu_ticks "$pid")
wait "$pid"
awk -v used=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle loop: %.2f%% of one core over %d s (%d clock ticks)\n", used / hz / s * 100, s, used }'
