#!/usr/bin/env bash
# Start-up time and peak memory of the glyph program, headless at 1080x1920,
# against a minimal SDL2 program that creates the same software renderer,
# draws one sprite and presents once. Both are measured side by side in one
# run: the time with hyperfine, the peak resident memory with GNU time.
#
#   bench/startup.sh [BUILD_DIR]     (default: $GLYPH_BUILD_DIR or build)
#
# Targets: start-up within 2x of the minimal program; peak memory within 2x
# of the minimal program's plus the decoded pixels of the textures glyph
# made (which it reports on its log). Exits 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${GLYPH_BUILD_DIR:-build}}

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
[ -x /usr/bin/time ] || need+=(time)
if ((${#need[@]})); then
  echo "startup: installing ${need[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target glyph bench_minimal_sdl_frame >/dev/null

glyph="$build_dir/app/glyph"
minimal="$build_dir/bench/platform/render/bench_minimal_sdl_frame"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One frame and out. A screenshot step of 2 asks for screenshots (so none
# are written to the data directory by default) without writing any.
glyph_cmd="$glyph --headless --frames 1 --size 1080x1920 --data-dir $work/data --screenshot-every 2 $work/shots"
minimal_cmd="$minimal 1080 1920"

echo "== start-up to the first presented frame"
hyperfine --shell=none --warmup 3 --runs "${GLYPH_STARTUP_RUNS:-30}" --export-csv "$work/startup.csv" \
  -n minimal "$minimal_cmd" -n glyph "$glyph_cmd"
mean_of() { awk -F, -v name="$1" '$1 == name { print $2 }' "$work/startup.csv"; }
t_min=$(mean_of minimal)
t_glyph=$(mean_of glyph)

echo "== peak memory"
peak_kib() {
  # The largest of five runs, in KiB.
  local best=0 kib
  for _ in 1 2 3 4 5; do
    kib=$( { /usr/bin/time -f '%M' "$@" >/dev/null 2>"$work/run.err"; } 2>&1; tail -n 1 "$work/run.err")
    kib=$(tail -n 1 "$work/run.err")
    ((kib > best)) && best=$kib
  done
  echo "$best"
}
m_min=$(peak_kib $minimal_cmd)
m_glyph=$(peak_kib $glyph_cmd)
# The texture report is on glyph's log.
$glyph_cmd >/dev/null 2>"$work/glyph.err"
texture_bytes=$(sed -n 's/.*textures: [0-9]* held, \([0-9]*\) bytes of decoded pixels.*/\1/p' "$work/glyph.err" | tail -n 1)
texture_kib=$(( ${texture_bytes:-0} / 1024 ))

awk -v tm="$t_min" -v tg="$t_glyph" -v mm="$m_min" -v mg="$m_glyph" -v tk="$texture_kib" 'BEGIN {
  time_ratio = tg / tm
  mem_limit = 2 * (mm + tk)
  mem_ratio = mg / (mm + tk)
  printf "start-up: glyph %.1f ms, minimal %.1f ms, ratio %.2f (target <= 2.00)\n", tg * 1000, tm * 1000, time_ratio
  printf "peak memory: glyph %d KiB, minimal %d KiB + textures %d KiB, ratio %.2f (target <= 2.00)\n", mg, mm, tk, mem_ratio
  ok = time_ratio <= 2 && mg <= mem_limit
  print ok ? "startup: within targets" : "startup: TARGET MISSED"
  exit ok ? 0 : 1
}'
