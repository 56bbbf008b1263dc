// Opens a page of the game by itself shortly after the scene starts, so that
// screenshots of the result and settings pages can be made headless without
// playing a level first. Nothing happens unless the settings ask for it with
// a "preview" object, which belongs in the settings.json of a throwaway data
// directory (the preview writes the IQ progress, the shown level number and
// the score):
//
//   {"preview": {"page": "finish", "passed": true, "level": 15, "progress": 60, "title": 3}}
//   {"preview": {"page": "finish", "level": 10, "videos": true}}
//   {"preview": {"page": "finish", "level": 7, "cross_promo": true}}
//   {"preview": {"page": "settings"}}
//   {"preview": {"page": "finish", "level": 4, "rating": true}}
//
// page is "finish", "settings" or "game" (the game screen, nothing opened);
// passed (default true), level (default 7), special (default false) are
// handed to the result page; progress and title, when given, are stored
// first; score (default ten per level solved on the way) is stored and
// shown; videos makes every rewarded video count as ready, so the special
// level and IQ offers (and the hint button) appear; cross_promo shows the
// cross-promotion panel on the result page; rating asks for a store rating
// over the result page, as a solved level may.
//
//   {"preview": {"page": "game", "ad": "rewarded", "ad_network": "fb", "ad_seconds": 15}}
//
// ad puts one of the stand-in networks' ads on screen over the page:
// "rewarded" (its clip with the countdown to the reward after ad_seconds,
// default 15, then its closing page), "interstitial" (closable after
// ad_seconds), "banner" or "native" (a card in a panel in the middle);
// ad_network (ggo, fb, tt or engine, default ggo) says whose ad.
#pragma once

#include "platform/scene/component.h"
#include "platform/time/routine.h"

namespace glyph {

class ScreenPreview : public eng::ComponentOf<ScreenPreview> {
 public:
  static constexpr const char* kSettingsKey = "preview";

 protected:
  void start() override;

 private:
  eng::Routine openLater();
  void open();
};

}  // namespace glyph
