#!/usr/bin/env bash
# Feeds mutated copies of the shipped settings and scene files to the game's
# readers in-process, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# any crash, hang (the time bound), sanitizer report or leak fails. Inputs that
# once failed are kept under tests/data/fuzz and read first on every run.
#
# Usage: tools/fuzz-json.sh [--runs N] [--seed S]
#   defaults: 3000 mutations of each kind, seed 20261226
# Shares the sanitizer build with tools/soak.sh (build-asan-soak, or
# $GLYPH_SOAK_BUILD_DIR), so that after a soak only the tests are compiled.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3000
seed=20261226
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "fuzz-json: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
for n in "$runs" "$seed"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "fuzz-json: '$n' is not a whole number" >&2; exit 2; }
done

GLYPH_SKIP_BUILD=1 scripts/setup
asan_dir=${GLYPH_SOAK_BUILD_DIR:-build-asan-soak}
echo "fuzz-json: building the content tests with address and undefined-behaviour sanitizers in $asan_dir"
# The very configuration of the soak's build.
cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DGLYPH_SANITIZE=address,undefined -DGLYPH_BUILD_TESTS=ON -DGLYPH_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan_dir" --target test_content --parallel "$(nproc)"

export GLYPH_OFFLINE=1 GLYPH_FUZZ_RUNS=$runs GLYPH_FUZZ_SEED=$seed
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
started=$SECONDS
# A hang is a failure too: far longer than the runs take under the sanitizers.
timeout -k 10 1800 "$asan_dir/tests/content/test_content" --gtest_filter='JsonFuzz.*' --gtest_brief=1
echo "fuzz-json: $runs mutated settings files and $runs mutated scene files passed in $((SECONDS - started)) s"
