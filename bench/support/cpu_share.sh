#!/usr/bin/env bash
# CPU share of one core that a program of bench-tools/ uses, all its threads together, measured
# from the kernel's per-thread run time over 10 seconds after 3 seconds of start-up (the start on
# a loaded machine, and the sound output, which closes after 2 seconds of silence).
# Usage: bench/support/cpu_share.sh <build folder> <program> [arguments...]
set -euo pipefail
build=${1:?build folder}
program="$build/bench-tools/${2:?program}"
shift 2
[[ -x "$program" ]] || { echo "$program not built" >&2; exit 1; }
seconds=10
settle=3
"$program" $((seconds + settle + 1)) "$@" &
pid=$!
run_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
sleep "$settle"
before=$(run_ns)
sleep "$seconds"
after=$(run_ns)
wait "$pid"
awk -v used=$((after - before)) -v s="$seconds" -v name="$(basename "$program")" \
  'BEGIN { printf "%s: %.2f%% of one core over %d s\n", name, used / 1e7 / s, s }'
