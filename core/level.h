// The base of every puzzle level. A level object carries one component
// derived from Level; the game controller starts it with Init, releases it
// with ReleaseGame and forwards the hint button to OnHint, and the frame loop
// calls CheckInput once per frame while the level object is active.
//
//   class HalfLevel : public eng::ComponentOf<HalfLevel, Level> {
//     void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger) override {
//       Level::Init(fields, linePref, finger);
//       ...
//     }
//   };
#pragma once

#include <functional>
#include <string_view>

#include "core/board_view.h"
#include "core/game_rng.h"
#include "core/shuffle.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace eng {
class KeyValueStore;
class LineStrip;
class SceneObject;
class Tweens;
}  // namespace eng

namespace glyph {

class Level : public eng::Component {
 public:
  ~Level() override = default;

  // --- the six operations a level type provides, in this order ---

  // The rewarded video of a hint has closed; result tells whether its reward
  // was earned. A level shows its hint only then.
  virtual void OnHintVideoClose(bool result);
  // Leaves the level: the object is deactivated, so it gets no more input.
  virtual void ReleaseGame();
  // Starts (or restarts) the level from its authored data. fields holds every
  // tile field of the game, linePref is the line template and finger the
  // tutorial finger; any may be null in a scene that lacks it. Level types
  // call this base first.
  virtual void Init(eng::SceneObject* fields, eng::LineStrip* linePref, eng::SceneObject* finger);
  // Shows the tutorial if it is still due (see tutorialDue).
  virtual void DoTutor();
  // Stops every running tween of the board (all but the interface's, which
  // lie under a canvas), hides the finger and ends the tutorial sequence.
  virtual void StopTutor();
  // Polls and handles the pointer for one frame.
  virtual void CheckInput();

  // The hint button: if a hint video is ready it is shown, and its result
  // reaches OnHintVideoClose once; otherwise nothing happens.
  void OnHint();

  // What a player sees of the board now. A level type that offers none
  // leaves the kind empty.
  virtual BoardView board() const { return {}; }

  // Permutes the list in place from this level's generator, so the shuffles
  // of one level draw from one stream.
  template <class List>
  void Shuffle(List& list) {
    glyph::Shuffle(list, rng);
  }

  bool touchDown = false;              // the level's own held-pointer flag; the base never sets it
  bool success = false;                // set by the level type when solved; cleared by Init
  eng::SceneObject* finger = nullptr;  // handed in by Init; shared by all levels
  eng::Sequence tutorSequ;             // StopTutor completes and clears it
  GameRng rng{clockSeed()};            // reseeded from the world's seeds on awake

 protected:
  Level() = default;
  // A copy starts afresh: nothing of a level run is carried over.
  Level(const Level& other) : Component(other) {}

  // For level types:
  // The select sound, if music is on.
  void playSelectMusic();
  // The select sound and, if vibration is on, a medium haptic impact.
  void vibrateSelection();
  // Whether the pointer is over a user-interface button, or over an element
  // that holds an active button anywhere below it. Touches there belong to
  // the interface, not to the board.
  bool ifClickedUIButton() const;
  // The tutorial key convention, over the world's store.
  bool tutorialDue(std::string_view key) const;
  void markTutorialDone(std::string_view key);
  // The tutorial step of the levels whose demonstration is their hint: shows
  // it while key is due, and keeps the finger hidden once it is learnt.
  void tutorByHint(std::string_view key, const std::function<void()>& hint);
  // The tweens the finger's demonstrations run on; null without a finger or
  // outside a world, when there is nothing to demonstrate with.
  eng::Tweens* fingerTweens() const;
  // For board views: a view of the kind with no pieces yet, busy once the
  // level is solved; and whether a tween is still carrying an object
  // somewhere.
  BoardView emptyBoard(std::string_view kind, BoardPlay play) const;
  bool moving(const eng::SceneObject& object) const;

  void awake() override;

 private:
  // The frame loop's per-frame call reaches the level only through CheckInput.
  void update() final { CheckInput(); }
  eng::KeyValueStore* store() const;
};

}  // namespace glyph
