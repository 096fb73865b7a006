#!/usr/bin/env bash
# The player's login click to the shown hall: Login.exe in the program folder (updated from the
# test bed first, so its login button is enabled), the player stand-in (login_driver) clicks
# "login" with the saved test account, Login starts the lobby and hands the account over, and
# the lobby logs in at the test bed's login server, whose every answer waits the given delay, and
# shows its window with the hall. The test bed's share of that time is the login server's delay;
# the ratio says how much the suite itself adds (1.0: nothing).
# Usage: bench/login_hall.sh <build folder> [runs per delay, default 5]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
program="$build/dist"
driver="$build/testbed/login_driver"
[[ -x "$program/Login.exe" && -x "$program/Parlor.exe" && -x "$driver" ]] ||
  { echo "login_hall: Login.exe, Parlor.exe or login_driver not built in $build" >&2; exit 1; }
work=$(mktemp -d)
source "$here/tools/testbed.sh"
# The lobbies Login started from the program folder, by process id.
end_lobbies() {
  local process
  for process in /proc/[0-9]*; do
    [[ "$(readlink "$process/exe" 2>/dev/null)" == "$program/Parlor.exe" ]] && kill "${process#/proc/}" 2>/dev/null
  done
  return 0
}
stop_servers() {
  ((${#servers[@]} == 0)) || kill "${servers[@]}" 2>/dev/null || true
  end_lobbies
  rm -rf "$work"
}
trap stop_servers EXIT
export QV_RUNTIME_DIR="$work/runtime"
# A sanitizer build's programs report the toolkit's own lost blocks at their end; not ours.
export LSAN_OPTIONS="suppressions=$here/tests/e2e/lsan.supp"

for delay in 0.05 0.2; do
  lobby_testbed_delayed "$program" "$delay"
  (cd "$here/testbed" && python3 -m qvtestbed update-content --out "$work/update" \
    --http-base "http://127.0.0.1:$lobby_http_port/" --files one >/dev/null)
  cp -r "$work/update/web/." "$work/lobby/web/"
  total=0 started=0 login=0
  for _ in $(seq "$runs"); do
    # The player waits for Login's log to say the update is done: earlier runs' lines must not.
    rm -f "$program"/log/*登陆日志*
    "$driver" "$program" "$testbed_account" "$testbed_password" --timing >"$work/driver.out" &
    player=$!
    for _ in $(seq 100); do grep -q saved "$work/driver.out" 2>/dev/null && break; sleep 0.1; done
    (cd "$program" && exec ./Login.exe) &
    result=0
    wait "$player" || result=$?
    shown=$(awk '/^hall shown after/ {print $4}' "$work/driver.out")
    ((result == 0)) && [[ -n "$shown" ]] || { echo "login_hall: no hall shown (driver ended with $result)" >&2; exit 1; }
    total=$(awk -v a="$total" -v b="$shown" 'BEGIN {print a + b}')
    # Login logs when it starts the lobby and when the lobby's end of the channel takes the account.
    clicked=$(awk '/^clicked at/ {print $3}' "$work/driver.out")
    read -r own channel < <(iconv -f gbk -t utf-8 "$program"/log/*登陆日志* | awk -v clicked="$clicked" '
      function ms(line) { split(line, t, /[][ :-]+/); return ((t[3] * 60 + t[4]) * 60 + t[5]) * 1000 + t[6] }
      /启动大厅进程/ { start = ms($0) } /向大厅进程发送账号密码/ { print start - clicked, ms($0) - start; exit }')
    started=$(awk -v a="$started" -v b="${channel:-0}" 'BEGIN {print a + b}')
    login=$(awk -v a="$login" -v b="${own:-0}" 'BEGIN {print a + b}')
    end_lobbies
  done
  awk -v total="$total" -v started="$started" -v login="$login" -v runs="$runs" -v delay="$delay" 'BEGIN {
    mean = total / runs; printf "login click to hall shown with a %.0f ms reply delay: %.1f ms\n", delay * 1000, mean
    printf "ratio %.2f (suite %.1f ms of it: Login from the click to starting the lobby %.1f ms, the lobby'"'"'s start to its end of the channel %.1f ms, the rest %.1f ms)\n",
      mean / (delay * 1000), mean - delay * 1000, login / runs, started / runs, mean - delay * 1000 - (login + started) / runs }'
done
