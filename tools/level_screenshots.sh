#!/usr/bin/env bash
# Writes screenshots of the gap-filling, two-area and tap levels mid-play into
# docs/screenshots/, drawn headless by the glyph program. Each run starts on
# its level from a throwaway data directory whose stored progress points at
# the level (written with the sqlite3 command-line shell, in the store's own
# table), and a pointer script plays a few moves.
#
#   tools/level_screenshots.sh              # builds glyph in build/ if needed
#   tools/level_screenshots.sh OUT_DIR      # writes elsewhere
#   GLYPH=path/to/glyph tools/level_screenshots.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
if ! command -v sqlite3 >/dev/null; then
  echo "level_screenshots: installing the sqlite3 shell"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends sqlite3
fi
. "$root/tools/glyph_program.sh" level_screenshots
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME FRAMES PROGRESS SCRIPT: stores PROGRESS (key=value pairs of whole
# numbers), plays SCRIPT (the pointer script's text) for FRAMES frames of
# 1/60 s and keeps the last frame as NAME.png.
shot() {
  local name="$1" frames="$2" progress="$3" script="$4"
  local data="$work/$name" rows="" pair
  mkdir -p "$data"
  for pair in $progress; do rows="$rows${rows:+,}('${pair%%=*}', 0, ${pair#*=})"; done
  sqlite3 "$data/store.sqlite" \
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;
     INSERT INTO entries VALUES $rows;"
  printf '%s\n' "$script" >"$data/script.txt"
  if ! "$glyph" --headless --data-dir "$data" --seed 1 --fixed-dt 0.0166667 --frames "$frames" \
    --script "$data/script.txt" --screenshot "$out/$name.png" >"$data/run.log" 2>&1; then
    cat "$data/run.log" >&2
    echo "level_screenshots: $name failed" >&2
    exit 1
  fi
  echo "level_screenshots: $out/$name.png"
}

# Level 6, the first gap-filling level (normal list entry 5): the counting
# series is completed, the next series (egg, chick...) shown, and its answer
# is on its way to the gap.
shot level_gap_filling 150 "normal_levelid=5 currIsNormal=1 glyph_show_levelId=6 bonus_level1_tutor=1" '
0.5 down 2 -4 world
0.6 move 2.4 -1 world
0.7 move 2.7 1.9 world
0.75 up 2.7 1.9 world
1.8 down 0 -4 world
2.0 move 0.8 -2.4 world
2.2 move 1.6 -0.9 world'

# Level 8, the first two-area level (entry 7): land animals above, sea
# animals below; two sea animals sorted, and the dolphin just dropped among
# the land animals: the cross shows and it flies back to wait.
shot level_two_areas 184 "normal_levelid=7 currIsNormal=1 glyph_show_levelId=8 bonus_level2_tutor=1" '
0.5 down 0 -3.7 world
0.7 move 0 -1.5 world
0.8 move -0.8 -0.1 world
0.85 up -0.8 -0.1 world
1.5 down 0 -3.7 world
1.7 move 0.4 -1.5 world
1.8 move 0.8 -0.1 world
1.85 up 0.8 -0.1 world
2.5 down 0 -3.7 world
2.7 move -0.4 0.5 world
2.9 move 0.8 2.8 world
2.95 up 0.8 2.8 world'

# A tap level (special list entry 3), the face: both eyes found; the
# tutorial finger shows where the next part belongs.
shot level_tap 170 "special_levelid=3 currIsNormal=0 glyph_show_levelId=12" '
0.6 down -0.85 1.0 world
0.7 up -0.85 1.0 world
1.3 down 0.85 1.0 world
1.4 up 0.85 1.0 world'
