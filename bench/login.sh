#!/usr/bin/env bash
# Login's start against the test bed's update server, whose every answer waits --delay seconds:
# the time from the start to the window (Login logs the manifest fetch as its window opens) and
# to the end of an update of one file, and the suite's own share of the latter (what is left
# after the server's two delays, as a ratio of the whole). Usage: bench/login.sh <build folder>
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")/.." && pwd)
[[ -x "$build/dist/Login.exe" ]] || { echo "login: $build/dist/Login.exe not built" >&2; exit 1; }
delay=0.2
runs=5
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QV_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
(cd "$here/testbed" && python3 -m qvtestbed update-content --out "$work" --http-base http://127.0.0.1:1/ --files one --delay $delay >/dev/null)
(cd "$here/testbed" && exec python3 -m qvtestbed http --root "$work/web" --resources "$work/resources.json" --port 0 >"$work/port" </dev/null) &
server=$!
for _ in $(seq 100); do read -r word port <"$work/port" 2>/dev/null && [[ "$word" == listening ]] && break; sleep 0.1; done
(cd "$here/testbed" && python3 -m qvtestbed update-content --out "$work" --http-base "http://127.0.0.1:$port/" --files one --delay $delay >/dev/null)
python3 - "$build/dist" "$work" "$delay" "$runs" <<'PY'
import glob, os, shutil, subprocess, sys, time
dist, work, delay, runs = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4])
window, done = [], []
for run in range(runs):
    program = os.path.join(work, f"run{run}")
    shutil.copytree(dist, program)
    # The log of earlier runs in the program folder would answer at once.
    shutil.rmtree(os.path.join(program, "log"), ignore_errors=True)
    shutil.copy(os.path.join(work, "program", "config.ini"), program)
    start = time.monotonic()
    login = subprocess.Popen(["./Login.exe"], cwd=program)
    seen_window = None
    while time.monotonic() - start < 60:
        text = b"".join(open(p, "rb").read() for p in glob.glob(os.path.join(program, "log", "*")))
        if seen_window is None and "开始下载大厅XML文件".encode("gbk") in text:
            seen_window = time.monotonic() - start
        if "下载完成".encode("gbk") in text:
            done.append(time.monotonic() - start)
            break
        time.sleep(0.005)
    window.append(seen_window or float("nan"))
    login.kill()
    login.wait()
def median(values):
    return sorted(values)[len(values) // 2]
total = median(done)
print(f"login start to window: {median(window) * 1000:.0f} ms (median of {runs})")
print(f"login start to update done: {total * 1000:.0f} ms, of which the server waited {2 * delay * 1000:.0f} ms")
print(f"suite's own share: {(total - 2 * delay) / total:.2f}")
PY
