#!/usr/bin/env bash
# Start-up time of `lastline --frames 1` against a minimal SDL2 program, side by side under Xvfb.
#   bench/startup/run.sh [build-dir]      (default build/default; needs hyperfine and xvfb-run)
#   GAME=... MINIMAL=... RUNS=N override the two programs and the number of runs.
# Warm: the raster cache is filled by one run first. Cold: hyperfine empties it before every run.
# Prints the medians at the end (hyperfine's tables give means, which one slow run on a busy machine drags).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/default}"
build="$(cd "$build" && pwd)"
game="${GAME:-$build/app/lastline}"
minimal="${MINIMAL:-$build/bench/startup/minimal_sdl}"
data=/tmp/lastline-startup-bench
runs="${RUNS:-20}"
for tool in hyperfine xvfb-run; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 2; }
done
[ -x "$game" ] && [ -x "$minimal" ] || { echo "run.sh: build $game and $minimal first" >&2; exit 2; }
rm -rf "$data" && mkdir -p "$data"

# One X server for every run, so that its own start-up is not counted.
inner="$(mktemp)"
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<INNER
set -e
"$game" --window --frames 1 --data-dir "$data" >/dev/null
hyperfine -N --warmup 3 --runs $runs --export-markdown /tmp/lastline-startup-warm.md \
    --export-json /tmp/lastline-startup-warm.json \
    -n minimal "$minimal" -n "lastline warm" "$game --window --frames 1 --data-dir $data"
hyperfine -N --warmup 1 --runs $runs --export-markdown /tmp/lastline-startup-cold.md \
    --export-json /tmp/lastline-startup-cold.json \
    --prepare "rm -rf $data/raster-cache" -n minimal "$minimal" \
    -n "lastline cold" "$game --window --frames 1 --data-dir $data"
INNER
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$inner"
for run in warm cold; do
    python3 - "/tmp/lastline-startup-$run.json" <<'MEDIANS'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
base = results[0]["median"]
for r in results:
    print(f"{r['command']:>14}: median {r['median'] * 1000:6.1f} ms  ({r['median'] / base:.2f}x the minimal program)")
MEDIANS
done
