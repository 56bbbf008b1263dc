#!/usr/bin/env bash
# Peak resident memory of a long drawn session: the game plays 200 levels by
# itself, headless at 1080x1920, with a wrong move now and then (seed 7),
# drawing every frame, next to the same session stopped after its first
# level. The decoded pictures are kept under a budget (picture_budget_mb in
# the settings), so that what a session holds does not grow with the levels
# it played.
#
#   bench/session_memory.sh [BUILD_DIR]   (default: $GLYPH_BUILD_DIR or build)
#   GLYPH_SESSION_LEVELS=N                levels of the long session (default 200)
#
# Target: the long session's peak at most 1.5x the first level's. Exits 1
# when it is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${GLYPH_BUILD_DIR:-build}}
levels=${GLYPH_SESSION_LEVELS:-200}

if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target glyph >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak resident KiB of a session of N levels, in a fresh data directory.
peak_of() {
  local data="$work/data-$1"
  # A session that ends short of its levels still tells its peak; what it
  # played is said below.
  GLYPH_OFFLINE=1 /usr/bin/time -f '%M' -o "$work/peak" "$build_dir/app/glyph" --headless --size 1080x1920 \
    --no-contact-sheet --seed 7 --mistakes 0.1 --autoplay "$1" --data-dir "$data" >"$work/out-$1" 2>"$work/err-$1" ||
    true
  tail -n 1 "$work/peak"
}

first=$(peak_of 1)
long=$(peak_of "$levels")
# The texture report is on the log in the data directory.
played=$(sed -n 's/^autoplay: \([0-9]* levels: .*\); .*/\1/p' "$work/out-$levels" | tail -n 1)
held=$(sed -n 's/.*textures: \([0-9]* held, [0-9]* bytes\).*/\1/p' "$work/data-$levels/glyph.log" | tail -n 1)
awk -v first="$first" -v long="$long" -v levels="$levels" -v held="$held" -v played="$played" 'BEGIN {
  ratio = long / first
  printf "peak memory after 1 level: %.1f MB; after %d levels: %.1f MB; ratio %.2f (target <= 1.50)\n",
    first / 1024, levels, long / 1024, ratio
  printf "the long session: %s\n", played
  printf "pictures held at the end: %s of decoded pixels\n", held
  ok = ratio <= 1.5
  print ok ? "session memory: within target" : "session memory: TARGET MISSED"
  exit ok ? 0 : 1
}'
