#!/usr/bin/env bash
# Checks the install layout and the Debian package as a player would meet
# them: installs into a throwaway prefix and runs the installed program
# headless from another folder (it must find its content next to itself),
# validates the launcher entry and the software-centre metadata, then builds
# the package, installs it with dpkg into a scratch root and runs the program
# from there too.
#
#   tools/install_check.sh [BUILD_DIR]     # default build/, configured and built
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$root" && realpath -m "${1:-build}")"
id=net.glyphgame.Glyph
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target glyph >/dev/null

# run_installed PROGRAM: a few headless frames from an unrelated folder; the
# log must say the content came from beside the program.
run_installed() {
  local program="$1" data="$work/data-$RANDOM"
  local content
  content="$(realpath -m "$(dirname "$program")/../share/glyph")"
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && GLYPH_OFFLINE=1 "$program" --headless --frames 5 --data-dir "$data" \
    --screenshot "$data/shot.png" >"$work/run.out" 2>&1) || { cat "$work/run.out" >&2; fail "$program did not run"; }
  grep -qF "content: $content" "$data/glyph.log" || fail "$program did not take its content from $content"
  [ -s "$data/shot.png" ] || fail "$program drew no frame"
  echo "install check: $program ran 5 frames with the content in $content"
}

# expect_files LISTING: every piece of the layout is in the listing (paths
# relative to the prefix, one a line).
expect_files() {
  local listing="$1" f
  for f in bin/glyph share/glyph/settings.json share/glyph/Scenes/game.json \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/glyph.6 \
    "share/icons/hicolor/48x48/apps/$id.png" "share/icons/hicolor/256x256/apps/$id.png"; do
    grep -qxF "$f" "$listing" || fail "$f is missing from the installed files"
  done
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed.txt"
expect_files "$work/installed.txt"
run_installed "$prefix/bin/glyph"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.out" 2>&1 ||
  { cat "$work/appstream.out" >&2; fail "the metadata does not validate"; }
echo "install check: the launcher entry and the metadata validate"

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.out" 2>&1) || { cat "$work/cpack.out" >&2; fail "cpack failed"; }
deb="$(ls "$work"/package/glyph_*.deb)"
scratch="$work/root"
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates"
touch "$scratch/var/lib/dpkg/status"
# The scratch root holds none of the dependencies; they are checked against this machine below.
dpkg --root="$scratch" --force-depends --force-not-root --force-script-chrootless --log=/dev/null -i "$deb" \
  >"$work/dpkg.out" 2>&1 || { cat "$work/dpkg.out" >&2; fail "dpkg could not install $deb"; }
dpkg --root="$scratch" -L glyph | sed -n 's|^/usr/||p' | sort >"$work/packaged.txt"
expect_files "$work/packaged.txt"
echo "install check: $(basename "$deb") installs $(wc -l <"$work/packaged.txt") paths under /usr"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in $(echo "$depends" | sed 's/([^)]*)//g; s/,/ /g'); do
  [ "$(dpkg-query -W -f='${Status}' "$dep" 2>/dev/null)" = "install ok installed" ] ||
    fail "the package depends on $dep, which is not a package installed here"
done
echo "install check: depends on $depends"
# Every library the code opens itself (a soname in a string) must come with
# the package: its package is among the dependencies.
soname_pattern='"lib[A-Za-z0-9_+.-]+\.so\.[0-9]+"'
for soname in $(cd "$root" && grep -rhE "$soname_pattern" --include='*.h' --include='*.cpp' \
  platform app core ads analytics infra levels screens | sed '/^ *\/\//d' | grep -oE "$soname_pattern" | tr -d '"' | sort -u); do
  file="$(ldconfig -p | awk -v n="$soname" '$1 == n && !found { print $NF; found = 1 }')"
  [ -n "$file" ] || fail "the code opens $soname, which this machine does not have"
  real="$(realpath "$file")"
  # Debian's merged /usr lists some files under their /lib path.
  owner="$( (dpkg-query -S "$real" || dpkg-query -S "${real#/usr}") 2>/dev/null | sed -n '1s/:.*//p')"
  [ -n "$owner" ] || fail "no installed package holds $soname ($file)"
  [[ ", $depends," == *[\ ,]"$owner"[\ ,\(]* ]] ||
    fail "the code opens $soname, but the package does not depend on $owner (add it to GLYPH_RUNTIME_OPENED in cmake/GlyphInstall.cmake)"
done
run_installed "$scratch/usr/bin/glyph"
