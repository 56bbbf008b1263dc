#!/usr/bin/env bash
# Draws the launcher icon (the scene app/desktop/icon.json) with the game's
# own renderer at every size the desktop icon themes look for, into
# app/desktop/icons/hicolor/<N>x<N>/apps/, where the install step takes them,
# and the window's own icon into the content (assets/icon.png).
#
#   tools/icons.sh            # builds tools/draw_icon in build/ if needed
#   tools/icons.sh OUT_DIR    # writes the hicolor tree elsewhere
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/app/desktop/icons}"
id=net.glyphgame.Glyph
if [ ! -f "$root/build/build.ninja" ] && [ ! -f "$root/build/Makefile" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$root/build" --target draw_icon >/dev/null

for side in 16 22 24 32 48 64 128 256 512; do
  dir="$out/hicolor/${side}x${side}/apps"
  mkdir -p "$dir"
  "$root/build/tools/draw_icon" "$root/app/desktop/icon.json" "$side" "$dir/$id.png" 2>/dev/null
  echo "icons: $dir/$id.png"
done
if [ -z "${1:-}" ]; then
  cp "$out/hicolor/64x64/apps/$id.png" "$root/assets/icon.png"
  echo "icons: $root/assets/icon.png"
fi
