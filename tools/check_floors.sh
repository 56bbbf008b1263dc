#!/usr/bin/env bash
# Shows that the build keeps the floors (docs/architecture.md): in a scratch
# copy of the tree, each case below adds one include that climbs a floor to
# a source file and compiles that file; the compile must fail because the
# header cannot be found. Before each climb the untouched file must compile,
# so that a failure means the climb and nothing else.
#
#   tools/check_floors.sh        (from anywhere in the tree)
set -euo pipefail
cd "$(dirname "$0")/.."

# file that climbs | the target library it belongs to | the header it must not see
cases=(
  "platform/scene/world.cpp|eng_scene|core/game_manager.h"
  "platform/scene/scene_object.cpp|eng_scene|platform/tween/tweens.h"
  "core/game_manager.cpp|glyph_core|screens/finish.h"
  "screens/finish.cpp|glyph_screens|levels/half_level.h"
  "levels/half_level.cpp|glyph_levels|app/game/game_session.h"
  "analytics/statistics_controller.cpp|glyph_analytics|ads/vantad_manager.h"
  "ads/mediation/ad_util.cpp|glyph_ads_mediation|ads/vantad_manager.h"
  # The autoplay player sees levels only through their board views.
  "app/autoplay/autoplayer.cpp|glyph_autoplay|levels/half_level.h"
  # Tests link their own floor and below, so a core test cannot reach the
  # pages and an ads test cannot reach the composition root.
  "tests/core/level_test.cpp|test_core|screens/finish.h"
  "tests/ads/promo_utils_test.cpp|test_ads|app/game/game_components.h"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$scratch"

build="$scratch/build"
cmake -S "$scratch" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLYPH_BUILD_TESTS=ON -DGLYPH_BUILD_BENCH=OFF \
  ${GLYPH_CMAKE_ARGS:-} >/dev/null

# The ninja target of one source file's object.
object_of() {
  local file=$1 target=$2
  local dir
  dir=$(dirname "$file")
  echo "$dir/CMakeFiles/$target.dir/$(basename "$file").o"
}

failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r file target header <<<"$c"
  object=$(object_of "$file" "$target")
  if ! cmake --build "$build" --target "$object" >"$scratch/control.log" 2>&1; then
    echo "check_floors: $file does not compile untouched:" >&2
    tail -20 "$scratch/control.log" >&2
    failures=$((failures + 1))
    continue
  fi
  cp "$scratch/$file" "$scratch/$file.orig"
  printf '#include "%s"\n' "$header" | cat - "$scratch/$file.orig" >"$scratch/$file"
  if cmake --build "$build" --target "$object" >"$scratch/climb.log" 2>&1; then
    echo "check_floors: FAIL: $file ($target) compiles with #include \"$header\"" >&2
    failures=$((failures + 1))
  elif grep -q "$header: No such file" "$scratch/climb.log"; then
    echo "check_floors: ok: $target cannot include $header"
  else
    echo "check_floors: FAIL: $file with #include \"$header\" fails for another reason:" >&2
    tail -20 "$scratch/climb.log" >&2
    failures=$((failures + 1))
  fi
  mv "$scratch/$file.orig" "$scratch/$file"
done

if ((failures)); then
  echo "check_floors: $failures case(s) failed" >&2
  exit 1
fi
echo "check_floors: every climbing include fails the build"
