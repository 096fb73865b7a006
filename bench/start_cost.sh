#!/usr/bin/env bash
# What linking the platform library costs every process start: a do-nothing program linked
# against the build's libqvplatform.so (and so everything it needs), beside the same program
# linked against nothing but the C library, each started N times in turn. Prints the wall time
# and minor page faults a start and the number of libraries the loader maps.
# Usage: bench/start_cost.sh <build folder> [starts, default 200]
set -euo pipefail
dist=$(cd "${1:?build folder}/dist" && pwd)
starts=${2:-200}
[[ -f "$dist/libqvplatform.so" ]] || { echo "start_cost: $dist/libqvplatform.so not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'int main(void) { return 0; }' > "$work/main.c"
cc -O2 -o "$work/bare" "$work/main.c"
cc -O2 -o "$work/platform" "$work/main.c" -Wl,--no-as-needed "$dist/libqvplatform.so" -Wl,-rpath,"$dist"

# Seconds and minor faults of N starts, taken by /usr/bin/time over a loop (its own share is the
# same on both sides).
measure() {
  local program=$1
  "$program"  # warm the page cache
  /usr/bin/time -f '%e %R' bash -c 'for ((i = 0; i < '"$starts"'; ++i)); do "$0"; done' "$program" 2>&1 >/dev/null |
    tail -1
}
report() {
  local name=$1 program=$2
  local libraries seconds faults
  libraries=$(LD_TRACE_LOADED_OBJECTS=1 "$program" | grep -c '=>' || true)
  read -r seconds faults < <(measure "$program")
  awk -v n="$name" -v s="$seconds" -v f="$faults" -v c="$starts" -v l="$libraries" \
    'BEGIN { printf "%-9s %6.2f ms a start, %6.0f minor faults a start, %3d libraries\n", n, 1000 * s / c, f / c, l }'
}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $starts starts each"
report bare "$work/bare"
report platform "$work/platform"
