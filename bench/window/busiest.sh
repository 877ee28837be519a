#!/usr/bin/env bash
# Finds the busiest stretch of level 45 in the window, the one bench/window/run.sh and least_cover.sh measure:
#   bench/window/busiest.sh [build-dir]    (default build/default; needs xvfb-run and python3)
# The game plays all of level 45 as run.sh plays it (the bot, easy, the plausible arsenal, seed 1, 1280x720,
# unpaced) drawing every frame, and hands its draw stream through a pipe to a counter that adds up each frame's
# draws and pixels covered (counted as the stream's own report counts them). It prints the FRAMES-frame stretch
# with the most pixels a frame, as the FROM to give the other scripts. The bot plays differently when what it
# taps changes (a button moved, a gun's aim), so the stretch moves with the game: run this after such a change.
#   FRAMES=count (default 600)  SDL_RENDER_DRIVER (default opengl) and LP_NUM_THREADS (default 4) as in run.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/default}"
build="$(cd "$build" && pwd)"
game="${GAME:-$build/app/lastline}"
frames="${FRAMES:-600}"
export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-opengl}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
for tool in xvfb-run python3; do
    command -v "$tool" >/dev/null || { echo "busiest.sh: $tool is not installed" >&2; exit 2; }
done
[ -x "$game" ] || { echo "busiest.sh: build $game first" >&2; exit 2; }
work="$(mktemp -d /tmp/lastline-busiest.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/stream"

cat >"$work/count.py" <<'COUNT'
# Each frame's draws and pixels covered: the destination rectangles (a triangle list: its bounding box) clipped
# to the clip rectangle and the window, as the game's --frame-report counts them.
import sys
stream, stretch = sys.argv[1], int(sys.argv[2])
width = height = 0
clip = None
frames = []  # [pixels, draws] of each drawn frame

def cover(x0, y0, x1, y1):
    cx0, cy0, cx1, cy1 = (0, 0, width, height) if clip is None else clip
    cx0, cy0, cx1, cy1 = max(cx0, 0), max(cy0, 0), min(cx1, width), min(cy1, height)
    return max(0.0, min(x1, cx1) - max(x0, cx0)) * max(0.0, min(y1, cy1) - max(y0, cy0))

with open(stream) as f:
    for line in f:
        kind = line[:4]
        if kind == "fram":
            frames.append([0.0, 0])
        elif kind == "clip":
            t = line.split()
            clip = None if t[1] == "none" else (float(t[1]), float(t[2]), float(t[1]) + float(t[3]),
                                                float(t[2]) + float(t[4]))
        elif kind in ("copy", "fill", "geom") and frames:
            t = line.split()
            if kind == "copy":
                x, y, w, h = map(float, t[6:10])
                frames[-1][0] += cover(x, y, x + w, y + h)
            elif kind == "fill":
                x, y, w, h = map(float, t[1:5])
                frames[-1][0] += cover(x, y, x + w, y + h)
            else:
                v = list(map(float, t[3:]))
                frames[-1][0] += cover(min(v[0::8]), min(v[1::8]), max(v[0::8]), max(v[1::8]))
            frames[-1][1] += 1
        elif line.startswith("lastline-draw-stream"):
            _, _, w, h = line.split()
            width, height = int(w), int(h)
if len(frames) < stretch:
    sys.exit(f"busiest.sh: the level drew {len(frames)} frames, fewer than {stretch}")
sums = [0.0]
for pixels, _ in frames:
    sums.append(sums[-1] + pixels)
start = max(range(len(frames) - stretch + 1), key=lambda s: sums[s + stretch] - sums[s])
pixels = (sums[start + stretch] - sums[start]) / stretch
draws = sum(d for _, d in frames[start:start + stretch]) / stretch
whole = sums[-1] / len(frames)
# Drawing starts at frame 1, so the drawn frame with index i is the game's frame i + 1.
print(f"{len(frames)} frames drawn, {whole / 1e6:.3f} Mpx a frame over the level; the busiest {stretch} frames "
      f"start at FROM={start + 1}: {draws:.0f} draws, {pixels / 1e6:.3f} Mpx ({pixels / (width * height):.2f} "
      f"screens) a frame")
COUNT

python3 "$work/count.py" "$work/stream" "$frames" &
counter=$!
mkdir -p "$work/data"
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window --geometry 1280x720 --unpaced --autoplay --debug-mode \
    --arsenal plausible --level 45 --difficulty easy --seed 1 --draw-from 1 --data-dir "$work/data" \
    --draw-stream "$work/stream" >/dev/null 2>&1 || echo "busiest.sh: the game did not finish the level" >&2
# A game that never opened the pipe leaves the counter waiting for a writer: one that closes at once ends it.
if kill -0 "$counter" 2>/dev/null; then timeout 5 bash -c ": >'$work/stream'" || true; fi
wait "$counter"
