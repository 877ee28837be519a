#!/usr/bin/env bash
# The least any drawing of the busy stretch could cover, set beside what the game's frames cover:
#   bench/window/least_cover.sh [build-dir]    (default build/default; needs xvfb-run, python3 and ImageMagick)
# The scene is drawn in painter's order: the opaque background over the whole window, then everything else over
# it. However that is drawn, each frame covers at least the background's one screen plus every pixel where the
# picture shows something other than the background. This script plays the stretch of bench/window/run.sh (level
# 45, the bot, easy, the plausible arsenal, seed 1, 1280x720), takes a window screenshot at SAMPLES frames spread
# over it, and counts the pixels that differ from the level's background raster (read from the raster cache the
# run made) by more than FUZZ in a channel. Anything drawn faintly enough to stay within FUZZ is not counted, so
# the figure is a floor. The last line gives the stretch's own figure (the game's --frame-report) beside it.
#   SAMPLES=N (default 12)  FUZZ=levels (default 8 of 255)  FROM=frame FRAMES=count (default 12662 and 600, as in run.sh)
#   SDL_RENDER_DRIVER (default opengl) and LP_NUM_THREADS (default 4) as in run.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/default}"
build="$(cd "$build" && pwd)"
game="${GAME:-$build/app/lastline}"
samples="${SAMPLES:-12}"
fuzz="${FUZZ:-8}"
from="${FROM:-12662}"
frames="${FRAMES:-600}"
level=45
export SDL_RENDER_DRIVER="${SDL_RENDER_DRIVER:-opengl}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
for tool in xvfb-run python3 convert; do
    command -v "$tool" >/dev/null || { echo "least_cover.sh: $tool is not installed" >&2; exit 2; }
done
[ -x "$game" ] || { echo "least_cover.sh: build $game first" >&2; exit 2; }
config="$here/../../assets/Levels/Configs/Level_$level.json"
background="$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["sprBackground"])' "$config")"
work="$(mktemp -d /tmp/lastline-least-cover.XXXXXX)"
trap 'rm -rf "$work"' EXIT

cat >"$work/inner.sh" <<INNER
set -e
play() {
    rm -rf "$work/data" && mkdir -p "$work/data/raster-cache" && cp -r "$work/cache/." "$work/data/raster-cache/" 2>/dev/null || true
    "$game" --window --geometry 1280x720 --unpaced --autoplay --debug-mode --arsenal plausible --level $level \\
        --difficulty easy --seed 1 --data-dir "$work/data" "\$@" 2>/dev/null
}
mkdir -p "$work/cache"
play --draw-from $from --frames \$(( $from + $frames - 1 )) --frame-report | grep '^frames' > "$work/drawn.txt"
cp -r "$work/data/raster-cache/." "$work/cache/"
for i in \$(seq 0 \$(( $samples - 1 ))); do
    frame=\$(( $from + ($frames - 1) * i / ($samples > 1 ? $samples - 1 : 1) ))
    play --draw-from \$(( frame - 1 )) --frames \$frame --screenshot "$work/shot-\$frame.png" >/dev/null
done
INNER
xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/inner.sh"

python3 - "$work" "$background" "$fuzz" <<'COUNT'
import glob, os, re, statistics, struct, subprocess, sys
work, background, fuzz = sys.argv[1], sys.argv[2], int(sys.argv[3])
width, height = 1280, 720
screen = width * height

# The background as the game rasterized it: a raster-cache file is "LLR3", u32 width, height, key length, u64
# digest, u32 left, top, whole width, whole height, the key, then RGBA rows of the trimmed box.
picture = None
for path in glob.glob(os.path.join(work, "cache", "*.raster")):
    data = open(path, "rb").read()
    if data[:4] != b"LLR3":
        continue
    w, h, key_length = struct.unpack_from("<III", data, 4)
    key = data[40:40 + key_length]
    if key.startswith(f"svg:{background}.svg|{width}x{height}|".encode()):
        left, top = struct.unpack_from("<II", data, 24)
        if (w, h, left, top) != (width, height, 0, 0):
            sys.exit(f"least_cover.sh: the background raster is {w}x{h} at {left},{top}, not the whole window")
        picture = data[40 + key_length:]
if picture is None:
    sys.exit(f"least_cover.sh: no {width}x{height} raster of {background} in the raster cache")

over = []
for shot in sorted(glob.glob(os.path.join(work, "shot-*.png")), key=lambda p: int(re.findall(r"\d+", p)[-1])):
    rgb = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    if len(rgb) != screen * 3:
        sys.exit(f"least_cover.sh: {shot} is not {width}x{height}")
    count = 0
    for i in range(screen):
        p, q = 3 * i, 4 * i
        if (abs(rgb[p] - picture[q]) > fuzz or abs(rgb[p + 1] - picture[q + 1]) > fuzz
                or abs(rgb[p + 2] - picture[q + 2]) > fuzz):
            count += 1
    over.append(count)
    frame = re.findall(r"\d+", os.path.basename(shot))[-1]
    print(f"frame {frame}: {count / 1e6:.3f} Mpx over the background; least cover {(screen + count) / 1e6:.3f} Mpx "
          f"({(screen + count) / screen:.2f} screens)")
if not over:
    sys.exit("least_cover.sh: no screenshot was written")
for name, value in (("median", statistics.median(over)), ("mean", statistics.mean(over)), ("most", max(over))):
    print(f"least cover, {name} of {len(over)} frames: {(screen + value) / 1e6:.3f} Mpx "
          f"({(screen + value) / screen:.2f} screens)")
print("drawn by the game: " + open(os.path.join(work, "drawn.txt")).read().strip())
COUNT
