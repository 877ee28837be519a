#!/bin/sh
# Regenerates the bot's balance table: every level x difficulty, five seeds each, in Debug mode (every level
# open, nothing recorded), from a new save: the starting arsenal (the pistol and the starting supports).
# Writes the Markdown table (wins of 5, and in brackets the median defense left) into docs/levels.md between
# its balance-table markers, from the repository root:
#   tests/e2e/arsenal/balance_table.sh [build/default/app/lastline]
set -eu
BIN=${1:-build/default/app/lastline}
DOC=docs/levels.md
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
for level in $(seq 1 45); do
  for diff in easy normal nightmare; do
    for seed in 1 2 3 4 5; do echo "$level $diff $seed"; done
  done
done | xargs -P "$(nproc)" -n 3 sh -c '
  dir="'"$TMP"'/$1-$2-$3"
  "'"$BIN"'" --headless --autoplay --debug-mode --level "$1" --difficulty "$2" --seed "$3" --data-dir "$dir" \
    2>/dev/null > "$dir.out" || true' sh
{
echo "| level | easy | normal | nightmare |"
echo "|---|---|---|---|"
for level in $(seq 1 45); do
  row="| $level |"
  for diff in easy normal nightmare; do
    wins=0; left=""
    for seed in 1 2 3 4 5; do
      line=$(cat "$TMP/$level-$diff-$seed.out" 2>/dev/null || true)
      case "$line" in *" victory "*) wins=$((wins + 1));; esac
      d=$(echo "$line" | sed -n 's/.* defense \([0-9]*\)\/[0-9]*.*/\1/p')
      left="$left ${d:-0}"
    done
    median=$(echo $left | tr ' ' '\n' | sort -n | sed -n 3p)
    row="$row $wins/5 ($median) |"
  done
  echo "$row"
done
} > "$TMP/table.md"
awk -v table="$TMP/table.md" '
  /<!-- balance-table -->/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /<!-- \/balance-table -->/ { skip = 0 }
  !skip { print }' "$DOC" > "$TMP/doc.md"
cp "$TMP/doc.md" "$DOC"
