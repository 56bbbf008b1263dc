/*
 * Checks key presses written as text, key scripts read from lines of text, and the way Input hands
 * both to a frame. KeyPress::parse turns "ctrl+q" into a key with modifiers, KeyScript::parse
 * builds timed steps from it, and Input::play merges those steps with keys pushed by hand. The
 * lists that keys() returns change when beginFrame is called, so the order of the pushKey and
 * beginFrame calls matters.
 */
#include "platform/input/key_script.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace eng {
namespace {

TEST(KeyPress, ReadsAndPrintsKeysWithTheirModifiers) {
  struct Case {
    const char* text;
    std::optional<KeyPress> press;
  };
  // After the key come ctrl, alt and shift, so {Key::Enter, false, true} is alt+enter. Names are
  // case-sensitive, and a dangling "ctrl+" or an unknown modifier refuses the whole text.
  const Case cases[] = {
      {"escape", KeyPress{Key::Escape}},
      {"f11", KeyPress{Key::F11}},
      {"alt+enter", KeyPress{Key::Enter, false, true}},
      {"ctrl+q", KeyPress{Key::Q, true}},
      {"ctrl+alt+shift+space", KeyPress{Key::Space, true, true, true}},
      {"Escape", std::nullopt},
      {"ctrl+", std::nullopt},
      {"meta+q", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyPress::parse(c.text), c.press) << c.text;
    if (c.press) {
      // Holds only because the texts list modifiers in the order name() prints them: ctrl, alt,
      // shift.
      EXPECT_EQ(c.press->name(), c.text);
    }
  }
}

TEST(KeyScript, ReadsKeyLinesAndPassesOverPointerLines) {
  std::string error;
  const auto script = KeyScript::parse(
      "# settings, then close them\n"
      "0.5 down 980 1830\n"
      "0.6 up 980 1830\n"
      "1.0 key escape   # the page closes\n"
      "\n"
      "2 key ctrl+q\n",
      "keys.txt", error);
  ASSERT_TRUE(script) << error;
  const KeyScript expected = KeyScript().atTime(1.0).press({Key::Escape}).atTime(2).press({Key::Q, true});
  EXPECT_EQ(script->steps(), expected.steps());

  // The pointer script of the same file passes over the key lines.
  const auto pointer = PointerScript::parse("0.5 down 980 1830\n1.0 key escape\n0.6 up 980 1830\n", "keys.txt", error);
  ASSERT_TRUE(pointer) << error;
  // The key line at 1.0 stands before the pointer line at 0.6, so skipped lines must not count in
  // the time order check either.
  EXPECT_EQ(pointer->steps().size(), 2u);
}

TEST(KeyScript, NamesTheLineOfABadKeyStep) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 key", "keys.txt:1: expected '<time> key <key>', got 2 words"},
      {"0 key escape\n1 key f12", "keys.txt:2: unknown key 'f12'"},
      {"1 key other", "keys.txt:1: unknown key 'other'"},
      {"-1 key escape", "keys.txt:1: bad time '-1'"},
      {"2 key escape\n1 key escape", "keys.txt:2: time 1 comes before the previous step's"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(KeyScript::parse(c.text, "keys.txt", error)) << c.text;
    // rfind from position 0 compares the start of the message alone, so a case may leave out its
    // tail.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(InputKeys, ScriptedAndPushedKeysShowForOneFrame) {
  Input input;
  input.play(KeyScript().atFrame(1).press({Key::F11}).press({Key::Escape}).atTime(0.5).press({Key::Q, true}));
  input.beginFrame(0.0);  // frame 0 of the script
  EXPECT_TRUE(input.keys().empty());
  input.pushKey({Key::Enter, false, true});
  input.beginFrame(0.1);
  // The pushed key comes first, then the script's keys for frame 1 in the order they were added.
  EXPECT_EQ(input.keys(), (std::vector<KeyPress>{{Key::Enter, false, true}, {Key::F11}, {Key::Escape}}));
  EXPECT_TRUE(input.pressed({Key::Escape}));
  // Modifiers must match exactly: a plain escape does not count as ctrl+escape.
  EXPECT_FALSE(input.pressed({Key::Escape, true}));
  input.beginFrame(0.2);
  EXPECT_TRUE(input.keys().empty());
  input.beginFrame(0.5);
  EXPECT_TRUE(input.pressed({Key::Q, true}));
  input.beginFrame(0.6);
  EXPECT_TRUE(input.keys().empty());
}

}  // namespace
}  // namespace eng
