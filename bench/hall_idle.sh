#!/usr/bin/env bash
# CPU use of the lobby left alone with its hall shown (goal: at most 1% of one core): logged in
# against the local test bed through a stand-in Login, then a minute with nothing happening,
# all the lobby's threads together, from the kernel's per-thread run time.
# With no-activity, config.ini names an activity folder nothing answers (port 9 of 127.0.0.1,
# refused at once): the hall's activity list cannot be had, and its strip must stop waiting.
# With missing-picture, the list is served but the update server lacks one picture of each screen
# mode (404): the strip must stop waiting all the same.
# Usage: bench/hall_idle.sh <build folder> [seconds, default 60] [no-activity|missing-picture]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
case "${3:-}" in
  "") label="lobby with its hall shown" ;;
  no-activity) label="lobby with its hall shown, no activity list"
    lobby_activity_url="http://127.0.0.1:9/activity/" ;;
  missing-picture) label="lobby with its hall shown, an activity picture missing"
    lobby_activity_fault=missing_picture ;;
  *) echo "hall_idle: the third argument is no-activity, missing-picture or nothing, not '$3'" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")/.." && pwd)
program="$build/dist"
peer="$build/testbed/login_peer"
[[ -x "$program/Parlor.exe" && -x "$peer" ]] || { echo "hall_idle: Parlor.exe or login_peer not built in $build" >&2; exit 1; }
work=$(mktemp -d)
source "$here/tools/testbed.sh"
stop_servers() {
  ((${#servers[@]} == 0)) || kill "${servers[@]}" 2>/dev/null || true
  [[ -z "${peer_pid:-}" ]] || kill "$peer_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_servers EXIT
export QV_RUNTIME_DIR="$work/runtime"
export LSAN_OPTIONS="suppressions=$here/tests/e2e/lsan.supp"

lobby_testbed "$program"
settle=5
# Login keeps the channel open while the lobby idles, then asks it to quit.
(cd "$program" && exec "$peer" 0 account --account "$testbed_account" --digest "$testbed_digest" \
  --start "$program/Parlor.exe" --expect 3 --then quit --linger $(((seconds + settle + 5) * 1000)) \
  >"$work/peer.out") &
peer_pid=$!
for _ in $(seq 300); do grep -q "^code 100 3" "$work/peer.out" 2>/dev/null && break; sleep 0.1; done
grep -q "^code 100 3" "$work/peer.out" || { echo "hall_idle: the lobby did not log in" >&2; exit 1; }
lobby=$(awk '/^started/ {print $2}' "$work/peer.out")
run_ns() { cat /proc/"$lobby"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }
sleep "$settle"
before=$(run_ns)
sleep "$seconds"
after=$(run_ns)
awk -v used=$((after - before)) -v s="$seconds" -v label="$label" \
  'BEGIN { printf "%s: %.2f%% of one core over %d s\n", label, used / 1e7 / s, s }'
wait "$peer_pid" || true
