#!/usr/bin/env bash
# Makes the video clips under assets/Video/ again: clip_frames draws each
# clip of tools/clips.json with the game's renderer, and the ffmpeg program
# encodes the frames as Ogg Theora (the format the game's clip player reads).
#
#   tools/make_clips.sh               every clip of the list
#   tools/make_clips.sh ad_comet_hop  only the clips named
#   CLIPS=other.json OUT=dir tools/make_clips.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
list="${CLIPS:-$root/tools/clips.json}"
out="${OUT:-$root/assets/Video}"
build="${GLYPH_BUILD_DIR:-$root/build}"
frames="$build/tools/clip_frames"

command -v ffmpeg >/dev/null || { echo "make_clips: the ffmpeg program is needed (Debian package ffmpeg)" >&2; exit 1; }
cmake --build "$build" --target clip_frames >/dev/null
mkdir -p "$out"

"$frames" "$list" --list | while read -r name width height fps quality; do
  if (($# > 0)) && [[ ! " $* " =~ " $name " ]]; then continue; fi
  # Keyframes twice a second keep a restart or a loop cheap to decode.
  "$frames" "$list" "$name" |
    ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgba -s "${width}x${height}" -r "$fps" -i - \
      -an -c:v libtheora -q:v "$quality" -g $((fps / 2)) -pix_fmt yuv420p "$out/$name.ogv"
  echo "make_clips: $out/$name.ogv ($(du -k "$out/$name.ogv" | cut -f1) KB)"
done
