#!/usr/bin/env bash
# The lobby's login against the local test bed: the time from the account's arrival (the stand-in
# Login's hand-over) to the lobby's shown window (its (100, 3) to Login, sent right after the
# window shows), against the login server's own reply delay, which is the whole of the test bed's
# share of that time. The ratio tells the client's own share: 1.0 would mean the lobby adds
# nothing. Usage: bench/lobby_login.sh <build folder> [runs per delay, default 5]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
program="$build/dist"
peer="$build/testbed/login_peer"
[[ -x "$program/Parlor.exe" && -x "$peer" ]] || { echo "login: Parlor.exe or login_peer not built in $build" >&2; exit 1; }
work=$(mktemp -d)
source "$here/tools/testbed.sh"
stop_servers() {
  ((${#servers[@]} == 0)) || kill "${servers[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_servers EXIT
export QV_RUNTIME_DIR="$work/runtime"

for delay in 0.05 0.2; do
  lobby_testbed_delayed "$program" "$delay"
  total=0
  for _ in $(seq "$runs"); do
    result=0
    (cd "$program" && "$peer" 0 account --account "$testbed_account" --digest "$testbed_digest" \
      --start "$program/Parlor.exe" --expect 3 --then quit --timing >"$work/peer.out") || result=$?
    answered=$(awk '/^answered after/ {print $3}' "$work/peer.out")
    ((result == 42)) && [[ -n "$answered" ]] || { echo "login: the lobby did not log in" >&2; exit 1; }
    total=$(awk -v a="$total" -v b="$answered" 'BEGIN {print a + b}')
  done
  awk -v total="$total" -v runs="$runs" -v delay="$delay" 'BEGIN {
    mean = total / runs; printf "login with a %.0f ms reply delay: %.1f ms to the shown window\n", delay * 1000, mean
    printf "ratio %.2f (client %.1f ms of it)\n", mean / (delay * 1000), mean - delay * 1000 }'
done
