#!/usr/bin/env bash
# Writes the screenshots of the game screen, the result page (its success,
# bonus, offer and failure layouts) and the settings page into
# docs/screenshots/, drawn headless by the glyph program. Each page is opened
# by the game itself through a "preview" setting (see screens/screen_preview.h)
# in a throwaway data directory, so nothing of the player's own data is used.
#
#   tools/screenshots.sh              # builds glyph in build/ if needed
#   tools/screenshots.sh OUT_DIR      # writes elsewhere
#   GLYPH=path/to/glyph tools/screenshots.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
. "$root/tools/glyph_program.sh" screenshots
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME FRAMES PREVIEW: runs FRAMES frames of 1/60 s with the preview
# setting PREVIEW (a JSON object) and keeps the last frame as NAME.png.
shot() {
  local name="$1" frames="$2" preview="$3"
  local data="$work/$name"
  mkdir -p "$data"
  printf '{"preview": %s}\n' "$preview" >"$data/settings.json"
  if ! "$glyph" --headless --data-dir "$data" --seed 1 --fixed-dt 0.0166667 --frames "$frames" \
    --screenshot "$out/$name.png" >"$data/run.log" 2>&1; then
    cat "$data/run.log" >&2
    echo "screenshots: $name failed" >&2
    exit 1
  fi
  echo "screenshots: $out/$name.png"
}

# The hint button slides in once a hint video is ready, 5 s into the level.
shot game 420 '{"page": "game", "videos": true}'
shot finish_success 150 '{"page": "finish", "level": 7, "progress": 60, "title": 2}'
shot finish_bonus 150 '{"page": "finish", "level": 15, "progress": 35, "title": 3}'
# The offers show their "No, thanks" 3 s after the page opens.
shot finish_special 210 '{"page": "finish", "level": 10, "progress": 20, "title": 1, "videos": true}'
shot finish_iq 210 '{"page": "finish", "level": 9, "progress": 80, "title": 4, "videos": true}'
shot finish_fail 120 '{"page": "finish", "passed": false, "level": 8, "progress": 45, "title": 2}'
shot settings 30 '{"page": "settings"}'
# The store-review prompt opens over the result page once its card has settled.
shot rating 300 '{"page": "finish", "level": 4, "progress": 25, "title": 1, "rating": true}'
# The cross-promotion panel below the card, as the result page shows it once
# the facade's broker serves it.
shot finish_cross_promo 150 '{"page": "finish", "level": 7, "progress": 60, "title": 2, "cross_promo": true}'
# The stand-in networks' ads over the game (see screens/screen_preview.h): a
# rewarded video 4 s into its clip, its closing page once the reward is
# earned, an interstitial before it can be closed, a banner and a native card.
shot ad_rewarded 240 '{"page": "game", "ad": "rewarded"}'
shot ad_rewarded_closing 300 '{"page": "game", "ad": "rewarded", "ad_seconds": 3}'
shot ad_interstitial 90 '{"page": "game", "ad": "interstitial", "ad_network": "fb", "ad_seconds": 5}'
shot ad_banner 120 '{"page": "game", "ad": "banner", "ad_network": "tt"}'
shot ad_native 120 '{"page": "game", "ad": "native", "ad_network": "engine"}'
