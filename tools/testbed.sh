# The test bed as the main job (tools/run-suite) and the login benchmarks (bench/lobby_login.sh,
# bench/login_hall.sh) use it: its servers and a lobby program folder pointing at them. Sourced;
# the caller sets $here (the source folder) and $work (a scratch folder), and kills the processes
# in ${servers[@]} on exit.
servers=()

# The programs it starts run headless where no display exists (SDL's offscreen video, no sound).
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
fi

# start_server KIND ARGS...: starts a test bed server, whose port is left in $port and whose
# standard output (its start-up lines, then the answers to commands) goes to $server_output.
start_server() {
  local output word
  output=$(mktemp -p "$work")
  server_output=$output
  (cd "$here/testbed" && exec python3 -m qvtestbed "$@" >"$output" 2>&1 </dev/null) &
  servers+=($!)
  for _ in $(seq 100); do
    if read -r word port <"$output" && [[ "$word" == listening ]]; then
      return
    fi
    sleep 0.1
  done
  echo "the test bed's $1 server did not start:" >&2
  cat "$output" >&2
  exit 1
}

# lobby_testbed PROGRAM-FOLDER [LOBBY-SERVER ARGS...]: writes the folder's pictures, sounds and
# packs, and config.ini (pointing at this run's servers), the word list and the game modules
# (Games.xml lists the built game libraries of the folder too);
# starts the update server (Games.xml, modules; its port in $lobby_http_port, its files in
# $work/lobby/web) and the login and hall servers. The login server listens on its fixed port
# 2020 on a loopback address of this run's own ($login_host). When $lobby_activity_url is set,
# config.ini names that activity folder instead of the update server's; $lobby_activity_fault
# writes the update server's activity folder with that fault (testbed/qvtestbed/content/activity.py).
lobby_testbed() {
  local program=$1
  shift
  login_host="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  (cd "$here/testbed" && python3 -m qvtestbed content --out "$program" >/dev/null)
  mkdir -p "$work/lobby/web"
  start_server http --port 0 --root "$work/lobby/web"
  lobby_http_port=$port
  # The games of the program folder (the built libraries and their generated packs) are listed in
  # Games.xml with their digests: the match hall loads only a listed game.
  local files=() file
  for file in "$program"/games/*/*.*; do
    [[ -f "$file" ]] && files+=(--game-file "$file")
  done
  local activity=()
  [[ -z "${lobby_activity_url:-}" ]] || activity=(--activity-url "$lobby_activity_url")
  [[ -z "${lobby_activity_fault:-}" ]] || activity+=(--activity-fault "$lobby_activity_fault")
  (cd "$here/testbed" && python3 -m qvtestbed lobby-content --out "$work/lobby" \
    --http-base "http://127.0.0.1:$port/" --login-host "$login_host" "${files[@]}" "${activity[@]}" >/dev/null)
  cp -r "$work/lobby/program/." "$program/"
  start_server lobby --host "$login_host" --port 2020 "$@"
}

# The test bed's account: alice, whose password "pw" Login hands over as its digest.
testbed_account=alice
testbed_password=pw
testbed_digest=8fe4c11451281c094a6578e6ddbf5eed

# lobby_testbed_delayed PROGRAM-FOLDER DELAY: (re)starts the lobby test bed for PROGRAM-FOLDER
# with every answer of the login server waiting DELAY seconds; the benchmarks' reference time.
lobby_testbed_delayed() {
  ((${#servers[@]} == 0)) || kill "${servers[@]}" 2>/dev/null || true
  servers=()
  echo "{\"login\": {\"delay\": $2}}" >"$work/delay.json"
  lobby_testbed "$1" --script "$work/delay.json"
}
