#!/usr/bin/env bash
# Peak memory of a whole windowed level against the minimal SDL program, under one Xvfb:
#   bench/window/memory.sh [build-dir]     (default build/default; needs xvfb-run and python3)
# The game plays all of level 45 in a 1280x720 window (the bot, easy, the plausible arsenal, seed 1, unpaced, so
# every frame is drawn without waiting) from a new data folder and an empty raster cache; bench/startup/minimal_sdl
# opens the same window with the same renderer and presents one frame. Each one's peak resident set (VmHWM, read
# by the parent as the child's ru_maxrss) is printed, then the ratio. RUNS=N pairs (default 1; a whole level is
# minutes of drawing). SDL_RENDER_DRIVER (default opengl) and LP_NUM_THREADS (default 4) are the same for both.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/default}"
build="$(cd "$build" && pwd)"
game="${GAME:-$build/app/lastline}"
minimal="${MINIMAL:-$build/bench/startup/minimal_sdl}"
runs="${RUNS:-1}"
export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-opengl}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
command -v xvfb-run >/dev/null || { echo "memory.sh: xvfb-run is not installed" >&2; exit 2; }
[ -x "$game" ] && [ -x "$minimal" ] || { echo "memory.sh: build $game and $minimal first" >&2; exit 2; }
work="$(mktemp -d /tmp/lastline-memory-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

cat >"$work/peak.py" <<'PEAK'
# Runs the command and prints its peak resident set in MB (ru_maxrss is kB on Linux) and its exit status.
import os, subprocess, sys
child = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
print(f"{sys.argv[1]} peak {usage.ru_maxrss / 1024:.1f} MB, exit {os.waitstatus_to_exitcode(status)}", flush=True)
PEAK
cat >"$work/inner.sh" <<INNER
set -e
for i in \$(seq $runs); do
    python3 "$work/peak.py" minimal "$minimal"
    rm -rf "$work/data" && mkdir -p "$work/data"
    python3 "$work/peak.py" game "$game" --window --geometry 1280x720 --unpaced --autoplay --debug-mode \\
        --arsenal plausible --level 45 --difficulty easy --seed 1 --data-dir "$work/data"
done
INNER
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/inner.sh" | tee "$work/out.txt"
python3 - "$work/out.txt" <<'SUMMARY'
import re, statistics, sys
rows = {"minimal": [], "game": []}
for line in open(sys.argv[1]):
    m = re.match(r"(minimal|game) peak ([\d.]+) MB, exit (-?\d+)", line)
    if m:
        if m[3] != "0":
            sys.exit(f"memory.sh: {m[1]} exited {m[3]}")
        rows[m[1]].append(float(m[2]))
if not rows["game"] or len(rows["game"]) != len(rows["minimal"]):
    sys.exit("memory.sh: the runs did not all report")
g, m = statistics.median(rows["game"]), statistics.median(rows["minimal"])
print(f"game {g:.1f} MB, minimal {m:.1f} MB: {g / m:.2f}x")
SUMMARY
