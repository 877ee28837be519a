#!/bin/sh
# Regenerates the bot's balance table: every level, five seeds each, in Debug mode (every level open, nothing
# recorded), from a new save. Four columns: easy with the starting arsenal (the pistol and the starting
# supports), then easy, normal and nightmare with the plausible arsenal (--arsenal plausible: what a player who
# won every earlier level on easy would own, bought along assets/Levels/PlausibleArsenal.json).
# Writes the Markdown table (wins of 5, and in brackets the median defense left in per cent of the full
# defense) into docs/levels.md between its balance-table markers, from the repository root:
#   tests/e2e/arsenal/balance_table.sh [build/default/app/lastline]
set -eu
BIN=${1:-build/default/app/lastline}
DOC=docs/levels.md
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
COLUMNS="start:easy plausible:easy plausible:normal plausible:nightmare"
for level in $(seq 1 45); do
  for col in $COLUMNS; do
    for seed in 1 2 3 4 5; do echo "$level ${col%%:*} ${col#*:} $seed"; done
  done
done | xargs -P "$(nproc)" -n 4 sh -c '
  dir="'"$TMP"'/$1-$2-$3-$4"
  mkdir -p "$dir"
  "'"$BIN"'" --headless --autoplay --debug-mode --arsenal "$2" --level "$1" --difficulty "$3" --seed "$4" \
    --data-dir "$dir" 2>/dev/null > "$dir.out" || true' sh
{
echo "| level | easy, starting arsenal | easy | normal | nightmare |"
echo "|---|---|---|---|---|"
for level in $(seq 1 45); do
  row="| $level |"
  for col in $COLUMNS; do
    wins=0; left=""
    for seed in 1 2 3 4 5; do
      line=$(cat "$TMP/$level-${col%%:*}-${col#*:}-$seed.out" 2>/dev/null || true)
      case "$line" in *" victory "*) wins=$((wins + 1));; esac
      # defense left of the full defense, in per cent (0 when the run printed nothing)
      pct=$(echo "$line" | sed -n 's/.* defense \([0-9]*\)\/\([0-9]*\).*/\1 \2/p' |
        awk '{ if ($2 > 0) printf "%d", 100 * $1 / $2; else print 0 }')
      left="$left ${pct:-0}"
    done
    median=$(echo $left | tr ' ' '\n' | sort -n | sed -n 3p)
    row="$row $wins/5 ($median %) |"
  done
  echo "$row"
done
} > "$TMP/table.md"
awk -v table="$TMP/table.md" '
  /<!-- balance-table -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /<!-- \/balance-table -->/ { skip = 0 }
  !skip { print }' "$DOC" > "$TMP/doc.md"
cp "$TMP/doc.md" "$DOC"
