#!/usr/bin/env bash
# Peak resident memory of a long drawn session: the game plays 200 levels by
# itself, headless at 1080x1920, with a wrong move now and then, drawing
# every frame, next to the same session stopped after its first level. Each
# seed plays other levels, ads and wrong moves, so the figure is taken over
# several seeds (run side by side; resident memory does not depend on the
# machine's load as times do). The decoded pictures are kept under a budget
# (picture_budget_mb in the settings), so that what a session holds does
# not grow with the levels it played.
#
#   bench/session_memory.sh [BUILD_DIR]   (default: $GLYPH_BUILD_DIR or build)
#   GLYPH_SESSION_LEVELS=N                levels of the long session (default 200)
#   GLYPH_SESSION_SEEDS="7 11 23"         the seeds played (at least two)
#
# Target: for every seed, the long session's peak at most 1.5x its first
# level's. Exits 1 when it is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${GLYPH_BUILD_DIR:-build}}
levels=${GLYPH_SESSION_LEVELS:-200}
read -r -a seeds <<<"${GLYPH_SESSION_SEEDS:-7 11 23}"
if ((${#seeds[@]} < 2)); then
  echo "session memory: give at least two seeds (GLYPH_SESSION_SEEDS)" >&2
  exit 2
fi

if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" --target glyph >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak resident KiB of a session of N levels with seed S, in a fresh data
# directory, written to $work/S-N.peak.
run_session() {
  local seed=$1 n=$2 run="$work/$1-$2"
  # A session that ends short of its levels still tells its peak; what it
  # played is said below.
  GLYPH_OFFLINE=1 /usr/bin/time -f '%M' -o "$run.peak" "$build_dir/app/glyph" --headless --size 1080x1920 \
    --no-contact-sheet --seed "$seed" --mistakes 0.1 --autoplay "$n" --data-dir "$run.data" >"$run.out" 2>"$run.err" ||
    true
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for seed in "${seeds[@]}"; do
  (run_session "$seed" 1 && run_session "$seed" "$levels") &
done
wait
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

ratios=()
for seed in "${seeds[@]}"; do
  first=$(tail -n 1 "$work/$seed-1.peak")
  long=$(tail -n 1 "$work/$seed-$levels.peak")
  played=$(sed -n 's/^autoplay: \([0-9]* levels: .*\); .*/\1/p' "$work/$seed-$levels.out" | tail -n 1)
  # The texture report is on the log in the data directory.
  held=$(sed -n 's/.*textures: \([0-9]* held, [0-9]* bytes\).*/\1/p' "$work/$seed-$levels.data/glyph.log" | tail -n 1)
  ratio=$(awk -v a="$long" -v b="$first" 'BEGIN { printf "%.2f", a / b }')
  ratios+=("$ratio")
  awk -v seed="$seed" -v first="$first" -v long="$long" -v levels="$levels" -v ratio="$ratio" -v played="$played" \
    -v held="$held" 'BEGIN {
    printf "seed %s: peak after 1 level %.1f MB, after %d levels %.1f MB, ratio %s (%s; pictures held at the end: %s of decoded pixels)\n",
      seed, first / 1024, levels, long / 1024, ratio, played, held
  }'
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '
  { r[NR] = $1 }
  END {
    median = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
    printf "ratio over %d seeds: min %.2f, median %.2f, max %.2f (target <= 1.50 for each)\n", NR, r[1], median, r[NR]
    ok = r[NR] <= 1.5
    print ok ? "session memory: within target" : "session memory: TARGET MISSED"
    exit ok ? 0 : 1
  }'
