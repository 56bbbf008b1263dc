#!/usr/bin/env bash
# Processor use of the game in a window left alone on the game screen: a
# level whose tutorial was seen already, nothing moving, nobody touching it.
# A still screen draws nothing and the program sleeps between its cheap
# frames, so it should use next to nothing. Runs under Xvfb (a display in
# memory) unless GLYPH_IDLE_DISPLAY names a display to use.
#
#   bench/idle_window.sh [BUILD_DIR]   (default: $GLYPH_BUILD_DIR or build)
#   GLYPH_IDLE_SECONDS=N               how long it is left alone (default 30)
#
# Target: at most 5% of one core. Exits 1 when it is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${GLYPH_BUILD_DIR:-build}}
seconds=${GLYPH_IDLE_SECONDS:-30}

command -v Xvfb >/dev/null || [ -n "${GLYPH_IDLE_DISPLAY:-}" ] || { echo "idle window: needs Xvfb (apt-get install xvfb)"; exit 1; }
if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target glyph >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=${GLYPH_IDLE_DISPLAY:-}
if [ -z "$display" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi

# Two levels played headless first, so the window opens on a level whose
# tutorial was seen.
GLYPH_OFFLINE=1 "$build_dir/app/glyph" --headless --autoplay 2 --no-contact-sheet --data-dir "$work/data" >/dev/null 2>&1
DISPLAY=$display GLYPH_OFFLINE=1 "$build_dir/app/glyph" --data-dir "$work/data" >/dev/null 2>"$work/err" &
game=$!
pids+=($game)
sleep 5  # the level comes in and settles
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t0="$t0" -v t1="$t1" -v hz="$hz" -v s="$seconds" 'BEGIN {
  share = (t1 - t0) / hz / s * 100
  printf "idle window: %.1f%% of one core over %d s on the game screen (target <= 5%%)\n", share, s
  ok = share <= 5
  print ok ? "idle window: within target" : "idle window: TARGET MISSED"
  exit ok ? 0 : 1
}'
