# Sourced by the screenshot scripts: sets $glyph to the glyph program ($GLYPH,
# or build/app/glyph, configured and built when needed) and stops the script
# when there is none. $root is the project's root; $1 names the script.
if [ -z "${GLYPH:-}" ]; then
  if [ ! -f "$root/build/build.ninja" ] && [ ! -f "$root/build/Makefile" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$root/build" --target glyph >/dev/null
fi
glyph="${GLYPH:-$root/build/app/glyph}"
[ -x "$glyph" ] || { echo "$1: no glyph program at $glyph" >&2; exit 1; }
