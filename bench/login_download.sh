#!/usr/bin/env bash
# Login's CPU while it downloads an update file at about 2 MiB/s (the test bed's update server
# writes 64 KiB every 30 ms), headless and on a virtual X display (Xvfb, SDL's X11 driver): the
# share of one core and the resident memory of the Login process over 8 s of the download.
# Usage: bench/login_download.sh <build folder>
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")/.." && pwd)
[[ -x "$build/dist/Login.exe" ]] || { echo "login_download: $build/dist/Login.exe not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "login_download: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy QV_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
content() {
  (cd "$here/testbed" && python3 -m qvtestbed update-content --out "$work" --http-base "$1" --files one >/dev/null)
  # The file grows to 200 MiB and comes slowly; its digest no longer matches, which only matters
  # once the download is over.
  python3 - "$work/resources.json" "$work/web/files/Parlor.txt" <<'PY'
import json, sys
path, file = sys.argv[1], sys.argv[2]
data = json.load(open(path))
data["resources"]["/files/Parlor.txt"] = {"size": 200 << 20, "chunk": 65536, "pause": 0.03}
json.dump(data, open(path, "w"))
PY
}
content http://127.0.0.1:1/
(cd "$here/testbed" && exec python3 -m qvtestbed http --root "$work/web" --resources "$work/resources.json" --port 0 >"$work/port" </dev/null) &
server=$!
for _ in $(seq 100); do read -r word port <"$work/port" 2>/dev/null && [[ "$word" == listening ]] && break; sleep 0.1; done
kill $server
content "http://127.0.0.1:$port/"
(cd "$here/testbed" && exec python3 -m qvtestbed http --root "$work/web" --resources "$work/resources.json" --port "$port" >/dev/null </dev/null) &
server=$!
sleep 1
measure() {  # <label>: runs Login in a fresh copy of the program folder and prints its share
  local program="$work/run-$1"
  cp -r "$build/dist" "$program"
  rm -rf "$program/log"
  cp "$work/program/config.ini" "$program"
  python3 - "$program" "$1" <<'PY'
import glob, os, subprocess, sys, time
program, label = sys.argv[1], sys.argv[2]
login = subprocess.Popen(["./Login.exe"], cwd=program)
ticks = os.sysconf("SC_CLK_TCK")
def cpu():
    fields = open(f"/proc/{login.pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks
start = time.monotonic()
while time.monotonic() - start < 60:
    text = b"".join(open(p, "rb").read() for p in glob.glob(os.path.join(program, "log", "*")))
    if "正在下载更新文件".encode("gbk") in text:
        break
    time.sleep(0.05)
time.sleep(1)
before, t0 = cpu(), time.monotonic()
time.sleep(8)
used, elapsed = cpu() - before, time.monotonic() - t0
rss = next(int(l.split()[1]) for l in open(f"/proc/{login.pid}/status") if l.startswith("VmRSS"))
login.kill()
login.wait()
print(f"{label}: {100 * used / elapsed:.1f} % of one core, {rss / 1024:.0f} MB resident")
PY
}
SDL_VIDEODRIVER=offscreen measure headless
SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f measure); work='$work' build='$build' measure x11"
