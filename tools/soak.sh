#!/usr/bin/env bash
# Holds the game under long play and hard kills, then measures its speed.
#
#  1. Long play: the glyph program, built with AddressSanitizer and
#     UndefinedBehaviorSanitizer, plays N levels headless with a fixed seed
#     and wrong moves on. Any sanitizer report, crash or leak fails; the score
#     must be 10 x the levels solved and the stored progress what was played.
#  2. Kills: K runs on one data directory, each killed with SIGKILL at a
#     random moment and started again. After every kill the stored level
#     index, shown number, score and IQ progress must be valid and never
#     behind what the run before had stored, and the restarted game must
#     start from them.
#  Ads, in both: the player takes hints, special levels and IQ boosts,
#     and its level lines say which videos it sat through and whether
#     they paid. Each video shown is one "vant_ad_event" show in the
#     analytics stand-in's record (analytics.jsonl in the data directory,
#     whose older part goes to analytics.jsonl.1 once it is big enough),
#     at its position (hint, special_level, IA_boost). In the long run,
#     which is never interrupted, the counts must be equal position by
#     position (none shown twice, none lost), every special video that paid
#     must enter a special level and no special level may start without
#     one, and the stored IQ bar and title (checked above) count the +30
#     of every boost that paid. A killed run is different: the level in
#     play when it is killed is never reported, and it can have shown one
#     video at each position (a hint, then one offer on its result page),
#     so per killed run the record may hold at most one show more than
#     the lines report at each position, never fewer. The clean run after
#     the kills is checked exactly again.
#  3. Speed: headless autoplay without drawing and with drawing every frame,
#     as frames of game time (60 a second) per second of wall time, from the
#     optimised build (build/, or $GLYPH_BUILD_DIR).
#
# Usage: tools/soak.sh [--levels N] [--kills K] [--seed S] [--mistakes P] [--data-dir DIR] [--keep]
#   defaults: 1000 levels, 100 kills, seed 20261223, mistakes 0.1
#   --data-dir plays the long run on DIR (a player's data directory, say)
#   instead of a fresh one; a run whose progress is not kept there fails.
#   --keep leaves the data directories and outputs in place for a look.
# The sanitizer build goes to build-asan-soak (or $GLYPH_SOAK_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

levels=1000
kills=100
seed=20261223
mistakes=0.1
keep=0
long_dir=
while (($#)); do
  case $1 in
    --levels) levels=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --mistakes) mistakes=$2; shift 2 ;;
    --data-dir) long_dir=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
for n in "$levels" "$kills" "$seed"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "soak: '$n' is not a whole number" >&2; exit 2; }
done
((levels > 0)) || { echo "soak: --levels wants at least 1" >&2; exit 2; }

started=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/glyph-soak.XXXXXX")
finish() {
  local status=$?
  if ((keep || status != 0)); then echo "soak: outputs kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
fail() {
  echo "soak: FAILED: $*" >&2
  exit 1
}

# Packages only; the builds are made below.
GLYPH_SKIP_BUILD=1 scripts/setup
# No run of the soak reaches beyond this machine.
export GLYPH_OFFLINE=1 SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY

# --- the sanitizer build of the program alone ---
asan_dir=${GLYPH_SOAK_BUILD_DIR:-build-asan-soak}
echo "soak: building glyph with address and undefined-behaviour sanitizers in $asan_dir"
# -O1 with line tables: about a third less compiling than -O2 -g, which
# counts on a two-core machine, and the play runs as fast. The tests are
# configured (not built here) so that tools/fuzz-json.sh shares this build.
cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DGLYPH_SANITIZE=address,undefined -DGLYPH_BUILD_TESTS=ON -DGLYPH_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan_dir" --target glyph --parallel "$(nproc)" >"$work/asan-build.log" 2>&1 ||
  { tail -30 "$work/asan-build.log"; fail "the sanitizer build failed"; }
glyph=$asan_dir/app/glyph
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
sanitizer_report='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer'

# The words of a line that starts with $2, from file $1, as "key=value" lines.
words() { grep -m1 "^$2" "$1" | sed "s/^$2 *//" | tr ' ' '\n'; }
# The value of key $2 in such words ($1).
value() { sed -n "s/^$2=//p" <<<"$1"; }

# The progress stored in data directory $1, as such words.
stored() {
  local line
  line=$("$glyph" --print-progress --data-dir "$1" 2>>"$work/print.log") || return 1
  tr ' ' '\n' <<<"${line#stored-progress: }"
}

# Where the next run's lines will begin in record $1: the file's inode and
# its line count. A record is moved aside to "$1.1" once it is big enough
# (platform/sim/json_line_file.h), so a run's first lines may end up there.
record_mark() { if [[ -f $1 ]]; then echo "$(stat -c %i "$1") $(wc -l <"$1")"; else echo "none 0"; fi; }
# The lines a run added to record $1 since mark $2, written to file $3. (A
# run that filled more than one whole file would have lost lines to the
# check; a file holds thousands of levels.)
run_record() {
  local file=$1 inode lines
  read -r inode lines <<<"$2"
  if [[ -f $file && $(stat -c %i "$file") == "$inode" ]]; then
    tail -n +$((lines + 1)) "$file"
  else
    if [[ $inode != none && -f $file.1 && $(stat -c %i "$file.1") == "$inode" ]]; then
      tail -n +$((lines + 1)) "$file.1"
    fi
    if [[ -f $file ]]; then cat "$file"; fi
  fi >"$3"
}
# Where the player's "hint", "special" and "boost" videos show, as the
# analytics record names them.
ad_positions=(hint:hint special:special_level boost:IA_boost)
# The videos at each position: "player shown" pairs, the ones the level
# lines of output $1 report and the "vant_ad_event" shows in the run's
# analytics lines $2 (from run_record).
ad_counts() {
  local out=$1 record=$2 pair asked position reported shown
  for pair in "${ad_positions[@]}"; do
    asked=${pair%%:*} position=${pair#*:}
    reported=$(grep '^autoplay: level ' "$out" | grep -oE "(ads:|,) $asked (paid|skipped)" | wc -l || true)
    shown=0
    [[ -f $record ]] && shown=$(grep '"name":"vant_ad_event"' "$record" |
      grep "\"name\":\"position\",\"string\":\"$position\"" |
      grep -c '"name":"event_type","string":"show"' || true)
    echo "$asked $reported $shown"
  done
}
# Fails unless the videos reported in output $1 are those in the run's
# analytics lines $2, exactly (slack 0) or with at most $3 more recorded.
check_ads() {
  local out=$1 record=$2 slack=$3 where=$4 asked reported shown
  while read -r asked reported shown; do
    ((shown >= reported && shown <= reported + slack)) ||
      fail "$where: $reported $asked videos reported, $shown shown in the analytics record"
  done < <(ad_counts "$out" "$record")
}
# Fails unless every special video that paid in output $1 entered a special
# level and every special level entered was paid for: the first level of a
# run is where the game was left, a retry is no entry, and a video paid on
# the last level has no level after it in the output.
check_special_entries() {
  local out=$1 where=$2 counts paid entered last
  counts=$(awk '$1 == "autoplay:" && $2 == "level" {
      if (seen++ && $4 == "special" && (prev != "special" || idx != $5)) entered++
      last = ($0 ~ /(ads:|,) special paid/)
      paid += last; prev = $4; idx = $5
    } END { print paid + 0, entered + 0, last + 0 }' "$out")
  read -r paid entered last <<<"$counts"
  ((paid - last == entered)) || fail "$where: $paid special videos paid, $entered special levels entered"
}

# --- 1. long play ---
echo "soak: playing $levels levels under the sanitizers (seed $seed, mistakes $mistakes)"
long=${long_dir:-$work/long}
t0=$SECONDS
# A player's data directory has a record already: only this run's part counts.
long_mark=$(record_mark "$long/analytics.jsonl")
"$glyph" --headless --size 540x960 --no-draw --autoplay "$levels" --mistakes "$mistakes" --seed "$seed" \
  --data-dir "$long" >"$work/long.out" 2>&1 || {
  status=$?
  tail -40 "$work/long.out"
  # A store locked or made read-only by someone else: the game played on, but kept nothing.
  if lost=$(grep -m1 '^glyph: progress was not kept' "$work/long.out"); then fail "${lost#glyph: }"; fi
  fail "the long run exited with $status"
}
! grep -Eq "$sanitizer_report" "$work/long.out" || { grep -E -A20 "$sanitizer_report" "$work/long.out" | head -60; fail "sanitizer report"; }
summary=$(grep -m1 -E '^autoplay: [0-9]+ levels: ' "$work/long.out") || fail "no summary in the long run's output"
read -r played solved _ unfinished < <(sed -E 's/^autoplay: ([0-9]+) levels: ([0-9]+) solved, ([0-9]+) failed, ([0-9]+) not finished.*/\1 \2 \3 \4/' <<<"$summary")
lists=$(grep -m1 '^autoplay: playing ' "$work/long.out")
normal_count=$(sed -E 's/.*lists: normal ([0-9]+).*/\1/' <<<"$lists")
special_count=$(sed -E 's/.*special ([0-9]+);.*/\1/' <<<"$lists")
title_count=$(sed -E 's/.*titles ([0-9]+)\).*/\1/' <<<"$lists")
expected=$(words "$work/long.out" "autoplay-progress:")
got=$(stored "$long") || fail "the stored progress cannot be read: $(tail -3 "$work/print.log")"
echo "soak: $summary ($((SECONDS - t0)) s)"
echo "soak: stored: $(tr '\n' ' ' <<<"$got")"
((played == levels)) || fail "played $played levels, not $levels"
((unfinished == 0)) || fail "$unfinished levels were not finished: $(grep -m3 'not finished\|not played' "$work/long.out")"
score=$(value "$got" score)
((score == 10 * solved)) || fail "the stored score is $score, not 10 x $solved solved levels"
(($(value "$got" shown) == 1 + solved)) || fail "the stored shown number is $(value "$got" shown), not 1 + $solved solved levels"
for key in shown score iq title; do
  [[ $(value "$got" $key) == "$(value "$expected" $key)" ]] || fail "stored $key $(value "$got" $key), the player expected $(value "$expected" $key)"
done
run_record "$long/analytics.jsonl" "$long_mark" "$work/long.jsonl"
check_ads "$work/long.out" "$work/long.jsonl" 0 "the long run"
check_special_entries "$work/long.out" "the long run"
echo "soak: videos (kind, reported, shown): $(ad_counts "$work/long.out" "$work/long.jsonl" | paste -sd ' ' | sed 's/ \([a-z]\)/, \1/g'); special levels played: $(sed -n 's/^autoplay: special levels played: //p' "$work/long.out")"

# --- 2. kills ---
# Checks the stored progress ($1, as words) on its own; $2 names the moment.
check_valid() {
  local p=$1 where=$2 shown score iq title normal special
  shown=$(value "$p" shown) score=$(value "$p" score) iq=$(value "$p" iq) title=$(value "$p" title)
  normal=$(value "$p" normal) special=$(value "$p" special)
  ((shown >= 1)) || fail "$where: shown number $shown"
  # Only a solved level moves the shown number on, and it scored 10 first.
  ((score % 10 == 0 && score >= 10 * (shown - 1))) || fail "$where: score $score with shown number $shown"
  ((iq >= 0 && iq < 100)) || fail "$where: IQ progress $iq"
  ((title >= 0 && title < title_count)) || fail "$where: title $title of $title_count"
  ((normal >= 0 && normal < normal_count)) || fail "$where: normal level index $normal of $normal_count"
  ((special >= -1 && special < special_count)) || fail "$where: special level index $special of $special_count"
  [[ $(value "$p" current) =~ ^(normal|special)$ ]] || fail "$where: current list '$(value "$p" current)'"
}
# Fails when $1 is behind $2, the progress stored before.
check_not_behind() {
  local now=$1 before=$2 where=$3 key
  for key in shown score title; do
    (($(value "$now" $key) >= $(value "$before" $key))) ||
      fail "$where: $key went back from $(value "$before" $key) to $(value "$now" $key)"
  done
  # Within a title the bar only grows; past the last title it starts again.
  if (($(value "$now" title) == $(value "$before" title) && $(value "$now" title) < title_count - 1)); then
    (($(value "$now" iq) >= $(value "$before" iq))) ||
      fail "$where: IQ progress went back from $(value "$before" iq) to $(value "$now" iq)"
  fi
}

echo "soak: $kills runs killed at random moments on one data directory"
kd=$work/kills
RANDOM=$seed
before=$(stored "$kd") || fail "the fresh store cannot be read: $(tail -3 "$work/print.log")"
check_valid "$before" "before the first run"
t0=$SECONDS
solved_total=0
for ((k = 1; k <= kills; k++)); do
  out=$work/kill-$k.out
  mark=$(record_mark "$kd/analytics.jsonl")
  "$glyph" --headless --no-draw --no-contact-sheet --autoplay 1000000 --mistakes "$mistakes" --seed $((seed + k)) \
    --data-dir "$kd" >"$out" 2>&1 &
  pid=$!
  # From the first moments of the start-up to a few levels in.
  sleep "$((RANDOM % 4)).$(printf %03d $((RANDOM % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    status=0
    wait "$pid" 2>/dev/null || status=$?
    ((status == 137)) || { tail -20 "$out"; fail "run $k ended with $status before it was killed"; }
  else
    wait "$pid" || { status=$?; tail -20 "$out"; fail "run $k ended by itself with $status"; }
  fi
  ! grep -Eq "$sanitizer_report" "$out" || { grep -E -A20 "$sanitizer_report" "$out" | head -60; fail "run $k: sanitizer report"; }
  # The restarted game started from what the run before had stored.
  if start=$(grep -m1 '^autoplay: playing ' "$out"); then
    [[ $start == *"from level $(value "$before" shown) with score $(value "$before" score) "* ]] ||
      fail "run $k started as '$start', but the store held shown $(value "$before" shown) score $(value "$before" score)"
  fi
  now=$(stored "$kd") || fail "after run $k the stored progress cannot be read: $(tail -3 "$work/print.log")"
  check_valid "$now" "after run $k"
  check_not_behind "$now" "$before" "after run $k"
  # Each level reported solved has been stored; a killed run may have stored
  # one more that it had no time to report (solved, maybe moved on from).
  run_record "$kd/analytics.jsonl" "$mark" "$work/kill-$k.jsonl"
  check_ads "$out" "$work/kill-$k.jsonl" 1 "run $k"
  solved_total=$((solved_total + $(grep -c '^autoplay: level .* solved' "$out" || true)))
  score=$(value "$now" score) shown=$(value "$now" shown)
  ((score >= 10 * solved_total && score <= 10 * (solved_total + k))) ||
    fail "after run $k: score $score for $solved_total levels reported solved in $k runs"
  ((shown - 1 >= solved_total && shown - 1 <= solved_total + k)) ||
    fail "after run $k: shown number $shown for $solved_total levels reported solved in $k runs"
  before=$now
done
((kills == 0)) || echo "soak: after $kills kills ($((SECONDS - t0)) s): $(tr '\n' ' ' <<<"$before")"
# A last clean run from what the kills left plays on and stores what it played.
mark=$(record_mark "$kd/analytics.jsonl")
"$glyph" --headless --no-draw --no-contact-sheet --autoplay 3 --seed "$seed" --data-dir "$kd" >"$work/after-kills.out" 2>&1 ||
  { status=$?; tail -20 "$work/after-kills.out"; fail "the run after the kills exited with $status"; }
expected=$(words "$work/after-kills.out" "autoplay-progress:")
now=$(stored "$kd") || fail "the stored progress cannot be read: $(tail -3 "$work/print.log")"
for key in shown score iq title; do
  [[ $(value "$now" $key) == "$(value "$expected" $key)" ]] ||
    fail "after the kills a clean run stored $key $(value "$now" $key), it expected $(value "$expected" $key)"
done
run_record "$kd/analytics.jsonl" "$mark" "$work/after-kills.jsonl"
check_ads "$work/after-kills.out" "$work/after-kills.jsonl" 0 "the run after the kills"
check_special_entries "$work/after-kills.out" "the run after the kills"

# --- 3. speed, from the optimised build ---
build_dir=${GLYPH_BUILD_DIR:-build}
echo "soak: measuring speed with $build_dir"
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${GLYPH_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build_dir" --target glyph --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log"; fail "the build in $build_dir failed"; }
unset ASAN_OPTIONS UBSAN_OPTIONS
speed() {
  local name=$1
  shift
  "$build_dir/app/glyph" --headless --no-contact-sheet --seed "$seed" --mistakes "$mistakes" --data-dir "$work/speed-$name" \
    "$@" >"$work/speed-$name.out" 2>&1 ||
    { status=$?; tail -20 "$work/speed-$name.out"; fail "the $name speed run exited with $status"; }
  grep -m1 -E '^autoplay: [0-9]+ frames' "$work/speed-$name.out" | sed -E 's/.*: ([0-9.]+)x real time.*/\1/'
}
bare=$(speed bare --no-draw --autoplay 500)
drawn=$(speed drawn --autoplay 4)
echo "soak: headless autoplay without drawing: ${bare}x real time (target at least 100x)"
echo "soak: headless autoplay drawing every 1080x1920 frame: ${drawn}x real time (target at least 4x)"
awk -v r="$bare" 'BEGIN { exit !(r >= 100) }' || fail "without drawing the game ran at ${bare}x real time, under 100x"

echo "soak: passed in $((SECONDS - started)) s"
