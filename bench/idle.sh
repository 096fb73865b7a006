#!/usr/bin/env bash
# CPU use of the engine's loop with nothing to do (goal: at most 0.5% of one core), beside a bare
# loop that takes every tick of a 10 ms thread timer, as the engine's loop did.
# Usage: bench/idle.sh <build folder>
set -euo pipefail
here=$(dirname "$0")
printf 'engine loop: '
bash "$here/support/cpu_share.sh" "${1:?build folder}" idle_loop
printf 'bare 10 ms loop: '
bash "$here/support/cpu_share.sh" "$1" idle_loop bare
