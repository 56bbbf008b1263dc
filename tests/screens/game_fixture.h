// The result page, the settings page and the game controller built in code
// on a real engine, with the ad facade on a broker the test steers and the
// event log holding its events in memory.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ads/ad_instance.h"
#include "ads/vantad_manager.h"
#include "analytics/statistics_controller.h"
#include "core/game_manager.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/animated_switch.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "screens/finish.h"
#include "screens/setting_page.h"
#include "tests/screens/engine_fixture.h"

namespace glyph::testing {

// Answers readiness queries from a queue (then `otherwise`), records shows,
// and finishes the video being shown when the test says so.
class TestBroker final : public ADInstance {
 public:
  // Taken from the front, one for each query. The placement asked about is ignored, so a test has
  // to queue its answers in the order the page asks.
  std::deque<bool> answers;
  bool otherwise = false;
  int rewardShows = 0;
  int crossShows = 0;

  bool IsRewardReady(std::string_view) override {
    if (answers.empty()) return otherwise;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  // Only counts the call. The video then stays open, as far as the facade knows, until the test
  // calls finishVideo.
  void ShowReward(std::string_view) override { ++rewardShows; }
  void ShowCrossPromo(eng::UiRect&) override { ++crossShows; }

  // Reports the outcome first and the closing after it, so the facade already knows whether the
  // reward was earned when the video closes.
  void finishVideo(bool earned) {
    if (earned)
      HandleAdRewarded(this, {});
    else
      HandleRewardSkip(this, {});
    HandleRewardClose(this, {});
  }
};

class GameTest : public EngineTest {
 protected:
  // Builds the ad manager and the event log first, then the pages, and last the game controller,
  // which is given pointers to both pages. The single frame at the end runs after all of this is
  // wired, so the first update already finds everything in place.
  GameTest() {
    auto& adsObject = world().create("ads");
    ads = &adsObject.add<VANTADManager>();
    auto owned = std::make_unique<TestBroker>();
    // The manager takes ownership on the next line, so a plain pointer is kept for steering the
    // broker from the tests.
    broker = owned.get();
    ads->setBroker(std::move(owned));
    world().create("events").add<StatisticsController>();

    eng::SceneObject& canvasObject = world().create("Canvas");
    canvasObject.add<eng::Canvas>();
    canvas = &canvasObject;
    buildFinish();
    buildSettings();

    eng::SceneObject& gmObject = world().create("GameManager");
    game = &gmObject.add<GameManager>();
    game->finishPage = finish;
    game->settingPage = settings;
    game->CrossContainer = &world().create("cross", canvas).add<eng::UiRect>();
    frame();
  }

  // --- the result page ---
  eng::SceneObject& element(const char* name) const { return *finish->successContent->findChild(name); }
  // The path must match the names given in buildFinish letter for letter, including the spelling
  // of "fali content".
  eng::SceneObject& failButton() const { return *finish->object().find("fali content/fail button"); }
  // Goes by each child's own active flag and not by its scale, so an element that is switched on
  // but still at zero size counts as shown. The names come in child order.
  std::vector<std::string> shownElements() const {
    std::vector<std::string> shown;
    finish->successContent->forEachChild([&](eng::SceneObject& c) {
      if (c.activeFlag()) shown.push_back(c.name());
    });
    return shown;
  }
  // Works for the buttons built with idle set, the two video offers; the other elements have no
  // AnimatedSwitch to read.
  bool animating(const char* name) const { return element(name).get<eng::AnimatedSwitch>()->enabled(); }
  std::string percent() const { return finish->progressDesp->text(); }
  // Returns the name attribute of each recorded video button click, in the order of the cache.
  // Events with other ids are passed over, so tests can compare the whole list.
  std::vector<std::string> videoClicks() const {
    std::vector<std::string> names;
    for (const FireBaseEvent& e : StatisticsController::Instance()->firebase()->cachedEvents())
      if (e.eventId == "game_video_button_click") names.emplace_back(e.attributes.stringOf("name"));
    return names;
  }

  // Plain pointers to things owned elsewhere: the world holds the objects and their components,
  // and the ad manager holds the broker. They are valid as long as the engine is.
  VANTADManager* ads = nullptr;
  TestBroker* broker = nullptr;
  GameManager* game = nullptr;
  Finish* finish = nullptr;
  SettingPage* settings = nullptr;
  eng::SceneObject* canvas = nullptr;

 private:
  eng::SceneObject& child(eng::SceneObject& parent, const char* name) { return world().create(name, &parent); }
  // With idle set, the button also gets the animation component that the page switches on once an
  // offer has grown in.
  eng::SceneObject& button(eng::SceneObject& parent, const char* name, bool idle = false) {
    eng::SceneObject& b = child(parent, name);
    b.add<eng::UiRect>();
    b.add<eng::UiImage>();
    b.add<eng::UiButton>();
    if (idle) b.add<eng::AnimatedSwitch>();
    return b;
  }

  void buildFinish() {
    eng::SceneObject& page = child(*canvas, "finish");
    page.add<eng::UiRect>();
    finish = &page.add<Finish>();
    // The order of the children made here is the order shownElements reports and the layout tables
    // expect, so moving a line changes those expectations.
    eng::SceneObject& content = child(page, "success content");
    child(content, "right logo");
    child(content, "special level icon");
    button(content, "speciallevelbtn", true);
    button(content, "+IQ 30% video", true);
    button(content, "nothanksbtn");
    button(content, "nextlevelbtn");
    button(content, "nextlevelbonus");
    eng::SceneObject& fail = child(page, "fali content");
    button(fail, "fail button");
    eng::SceneObject& bar = child(page, "bar");
    bar.add<eng::UiRect>();
    auto& slider = bar.add<eng::UiSlider>();
    slider.setFill(&child(bar, "fill").add<eng::UiRect>());
    // The page gets weak handles: it refers to these parts, while the scene tree owns them.
    finish->successContent = content.weak();
    finish->failContent = fail.weak();
    finish->progress = slider.weakAs<eng::UiSlider>();
    finish->progressDesp = child(page, "percent").add<eng::UiText>().weakAs<eng::UiText>();
    finish->tileName = child(page, "title").add<eng::UiText>().weakAs<eng::UiText>();
    finish->tileIcon = child(page, "icon").add<eng::UiImage>().weakAs<eng::UiImage>();
    // Titles and icons are matched by index, so both lists need the same length and order: index 1
    // is "Thinker" with the owl. The number of titles also sets the highest index the page
    // accepts.
    finish->allTitles = {"Novice", "Thinker", "Genius"};
    for (const char* emoji : {"emoji:🐣", "emoji:🦉", "emoji:🧠"}) {
      eng::Sprite icon;
      icon.texture = emoji;
      finish->allTitleIcons.push_back(icon);
    }
    // Hidden once it is complete, so that a test sees the page become active through Show alone.
    page.setActive(false);
  }

  void buildSettings() {
    eng::SceneObject& page = child(*canvas, "settings");
    settings = &page.add<SettingPage>();
    eng::SceneObject& bg = child(page, "bg");
    // Both rows get the same pair of toggle objects, bare and without images or buttons, since the
    // tests here look only at whether the page is open.
    for (const char* row : {"vibrations", "music"}) {
      eng::SceneObject& r = child(bg, row);
      child(r, "toggle_on");
      child(r, "toggle_off");
    }
    page.setActive(false);
  }
};

}  // namespace glyph::testing
