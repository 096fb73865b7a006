#!/usr/bin/env bash
# CPU share of one core that a program of bench-tools/ uses, all its threads together, measured
# from the kernel's per-thread run time over 10 seconds after 1 second of start-up.
# Usage: bench/support/cpu_share.sh <build folder> <program> [arguments...]
set -euo pipefail
build=${1:?build folder}
program="$build/bench-tools/${2:?program}"
shift 2
[[ -x "$program" ]] || { echo "$program not built" >&2; exit 1; }
seconds=10
"$program" $((seconds + 2)) "$@" &
pid=$!
run_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
sleep 1
before=$(run_ns)
sleep "$seconds"
after=$(run_ns)
wait "$pid"
awk -v used=$((after - before)) -v s="$seconds" -v name="$(basename "$program")" \
  'BEGIN { printf "%s: %.2f%% of one core over %d s\n", name, used / 1e7 / s, s }'
