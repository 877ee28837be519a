#!/usr/bin/env bash
# The windowed frame against the least that drawing the same pictures costs, under one Xvfb:
#   bench/window/run.sh [build-dir]        (default build/default; needs xvfb-run)
# The game plays a busy stretch of level 45 (the bot, easy, the plausible arsenal, seed 1) in a 1280x720 window,
# unpaced (no vsync, no waiting; every frame 1/60 s of game time), drawing only the stretch; one run writes the
# stretch's draw stream, then the game (--frame-report) and bench/startup/replay_draws (the stream replayed
# with plain SDL calls) run in turn, RUNS times each. Both print the stretch's median and 90th-percentile frame
# time, draws and pixels covered a frame; the script ends with the medians of the runs and the ratio of each
# pair.
#   RUNS=N (default 5)  FROM=frame FRAMES=count (default 12662 and 600: the last wave's crowd at its thickest, as
#                       bench/window/busiest.sh finds it)
#   SDL_RENDER_DRIVER (default opengl) and LP_NUM_THREADS (Mesa's llvmpipe; default 4) are the same for both.
#   GAME=... REPLAY=... point at other builds' programs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/default}"
build="$(cd "$build" && pwd)"
game="${GAME:-$build/app/lastline}"
replay="${REPLAY:-$build/bench/startup/replay_draws}"
runs="${RUNS:-5}"
from="${FROM:-12662}"
frames="${FRAMES:-600}"
export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-opengl}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
command -v xvfb-run >/dev/null || { echo "run.sh: xvfb-run is not installed" >&2; exit 2; }
[ -x "$game" ] && [ -x "$replay" ] || { echo "run.sh: build $game and $replay first" >&2; exit 2; }
work="$(mktemp -d /tmp/lastline-window-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

inner="$work/inner.sh"
cat >"$inner" <<INNER
set -e
play() {
    rm -rf "$work/data" && mkdir -p "$work/data/raster-cache" && cp -r "$work/cache/." "$work/data/raster-cache/" 2>/dev/null || true
    "$game" --window --geometry 1280x720 --unpaced --autoplay --debug-mode --arsenal plausible --level 45 \\
        --difficulty easy --seed 1 --draw-from $from --frames \$(( $from + $frames - 1 )) --data-dir "$work/data" "\$@" \\
        2>/dev/null | grep '^frames'
}
# The first run fills the raster cache (kept for the others) and writes the stream.
mkdir -p "$work/cache"
play --draw-stream "$work/stream.txt" >/dev/null
cp -r "$work/data/raster-cache/." "$work/cache/"
for i in \$(seq $runs); do
    echo "game   \$(play --frame-report)"
    echo "replay \$("$replay" "$work/stream.txt")"
done
INNER
xvfb-run -a -s "-screen 0 1280x720x24" bash "$inner" | tee "$work/out.txt"
python3 - "$work/out.txt" <<'SUMMARY'
import re, statistics, sys
rows = {"game": [], "replay": []}
for line in open(sys.argv[1]):
    m = re.match(r"(game|replay)\s+frames \d+: median ([\d.]+) ms, 90th percentile ([\d.]+) ms; ([\d.]+) draws, "
                 r"([\d.]+) Mpx \(([\d.]+) screens\)", line)
    if m:
        rows[m[1]].append([float(x) for x in m.groups()[1:]])
if not rows["game"] or len(rows["game"]) != len(rows["replay"]):
    sys.exit("run.sh: the runs did not all report")
med = lambda who, i: statistics.median(r[i] for r in rows[who])
ratios = [g[0] / r[0] for g, r in zip(rows["game"], rows["replay"])]
for who in ("game", "replay"):
    print(f"{who:>6}: median {med(who, 0):.2f} ms, 90th percentile {med(who, 1):.2f} ms; "
          f"{med(who, 2):.0f} draws, {med(who, 3):.2f} Mpx ({med(who, 4):.2f} screens) a frame")
print("game / replay, pair by pair: " + " ".join(f"{x:.2f}" for x in ratios) +
      f"; median {statistics.median(ratios):.2f}")
SUMMARY
