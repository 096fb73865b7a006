#!/usr/bin/env bash
# The share of one core that a lobby-sized screen drawn 50 times a second takes when the process
# is pinned to two cores (taskset -c 0,1). Usage: bench/lobby.sh <build folder>
set -euo pipefail
build=${1:?build folder}
program="$build/bench/lobby_bench"
[[ -x "$program" ]] || { echo "lobby: $program not built" >&2; exit 1; }
taskset -c 0,1 "$program" --benchmark_filter=LobbyAt50Fps
