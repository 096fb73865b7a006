#!/usr/bin/env bash
# The lobby's memory under a flood of the hall server's usual messages (goal: it grows by at most
# 10 MB and hands back what the flood made once it ends): logged in against the local test bed
# through a stand-in Login, its hall shown, then the test bed's hall sends the usual mix
# ("sendMsg" 1-6 with notices, "updataUserInfo", "signUpList", "timeFresh") flat out, in rounds
# of 100,000 messages, each round over once the lobby echoed the heartbeat after it. The growth
# is counted from the end of a first warm-up round (the first notices fill lists and caches the
# hall keeps anyway). Also prints the messages per second the lobby took.
# Usage: bench/hall_flood.sh <build folder> [messages, default 1000000] [seconds after, default 60]
#        [messages per second, default 0: flat out] [the messages instead of the usual mix, as
#        the hall's flood command takes them: '[{"malformed": "wrong_type", "of": "timeFresh"}]']
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
messages=${2:-1000000}
after=${3:-60}
rate=${4:-0}
mix=${5:-}
here=$(cd "$(dirname "$0")/.." && pwd)
program="$build/dist"
peer="$build/testbed/login_peer"
[[ -x "$program/Parlor.exe" && -x "$peer" ]] || { echo "hall_flood: Parlor.exe or login_peer not built in $build" >&2; exit 1; }
work=$(mktemp -d)
source "$here/tools/testbed.sh"
stop_servers() {
  [[ -z "${control_fd:-}" ]] || exec {control_fd}>&-
  ((${#servers[@]} == 0)) || kill "${servers[@]}" 2>/dev/null || true
  [[ -z "${lobby:-}" ]] || kill "$lobby" 2>/dev/null || true
  [[ -z "${peer_pid:-}" ]] || kill "$peer_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_servers EXIT
export QV_RUNTIME_DIR="$work/runtime"
export LSAN_OPTIONS="suppressions=$here/tests/e2e/lsan.supp"
# The storm of boxes a failing message makes goes to a file, not the terminal.
export QV_MSGBOX_LOG="$work/boxes.log" QV_DEBUG_LOG="$work/debug.log"

mkfifo "$work/control"
lobby_testbed "$program" --control "$work/control"
hall_output=$server_output
exec {control_fd}>"$work/control"
(cd "$program" && exec "$peer" 0 account --account "$testbed_account" --digest "$testbed_digest" \
  --start "$program/Parlor.exe" --expect 3 --then none --linger 86400000 >"$work/peer.out") &
peer_pid=$!
for _ in $(seq 300); do grep -q "^code 100 3" "$work/peer.out" 2>/dev/null && break; sleep 0.1; done
grep -q "^code 100 3" "$work/peer.out" || { echo "hall_flood: the lobby did not log in" >&2; exit 1; }
lobby=$(awk '/^started/ {print $2}' "$work/peer.out")
resident_mb() { awk '/^VmRSS/ { printf "%.1f\n", $2 / 1024 }' /proc/"$lobby"/status; }

# flood COUNT: one round; leaves the lobby's messages per second in $per_second and the
# heartbeat's echo time in $echo_ms.
answered=0
flood() {
  local options="{\"rate\": $rate${mix:+, \"messages\": $mix}}"
  echo "hall flood $1 $options" >&$control_fd
  answered=$((answered + 1))
  local answer=""
  for _ in $(seq 6000); do
    answer=$(grep -E "^(ok hall flood|error )" "$hall_output" | sed -n "${answered}p" || true)
    [[ -n "$answer" ]] && break
    sleep 0.1
  done
  [[ "$answer" == ok* ]] || { echo "hall_flood: the flood did not end: ${answer:-no answer}" >&2; exit 1; }
  # "ok hall flood N; N messages in S s, echoed after E s"
  read -r per_second echo_ms < <(awk -v n="$1" '{ for (i = 1; i < NF; ++i) { if ($(i + 1) == "s,") s = $i; if ($i == "after") e = $(i + 1) } }
    END { printf "%.0f %.0f\n", n / (s + e), e * 1000 }' <<<"$answer")
}

sleep 5  # the hall's own start-up pictures and pushes
start=$(resident_mb)
warm_up=$((messages < 100000 ? messages / 10 : 10000))
flood "$warm_up"
warm=$(resident_mb)
peak=$warm
left=$messages
rates=()
while ((left > 0)); do
  round=$((left < 100000 ? left : 100000))
  flood "$round"
  rates+=("$per_second")
  left=$((left - round))
  now=$(resident_mb)
  peak=$(awk -v a="$peak" -v b="$now" 'BEGIN { print (b > a ? b : a) }')
done
end=$(resident_mb)
# What the flood left working (answers to the lobby's requests, timers of queued notices) may
# still grow the lobby after its end: the peak counts that too.
for ((second = 0; second < after; ++second)); do
  sleep 1
  later=$(resident_mb)
  peak=$(awk -v a="$peak" -v b="$later" 'BEGIN { print (b > a ? b : a) }')
done
later=$(resident_mb)
boxes=0 debug=0
[[ ! -f "$work/boxes.log" ]] || boxes=$(wc -l <"$work/boxes.log")
[[ ! -f "$work/debug.log" ]] || debug=$(wc -l <"$work/debug.log")
printf 'lobby under a flood of %d messages: resident %.1f MB before, %.1f MB after a warm-up of %d, %.1f MB at its end, peak %.1f MB, %.1f MB %d s later\n' \
  "$messages" "$start" "$warm" "$warm_up" "$end" "$peak" "$later" "$after"
awk -v w="$warm" -v e="$end" -v p="$peak" -v l="$later" -v s="$start" -v a="$after" \
  'BEGIN { printf "flood growth: %.1f MB (peak %.1f MB over the warm-up); %d s later %.1f MB kept over the warm-up, %.1f MB over the start\n", e - w, p - w, a, l - w, l - s }'
printf 'messages per second by round: %s; last echo after %s ms; box lines %d, debug lines %d\n' \
  "${rates[*]}" "$echo_ms" "$boxes" "$debug"
