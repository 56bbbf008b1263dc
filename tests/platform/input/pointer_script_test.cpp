/*
 * Checks that PointerScript::parse turns lines of time, action, position and optional space into
 * steps, and that bad text gives no script but an error naming source and line. The good text
 * mixes the layouts the parser has to accept, while the bad ones each break one rule.
 */
#include "platform/input/pointer_script.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

using Kind = PointerEvent::Kind;
using Space = PointerScript::Space;

TEST(PointerScript, ParsesTheTextForm) {
  const char* text =
      "# a tap, then a drag in world units\n"
      "\n"
      "0     down 540 960\n"
      "0.1   up   540 960   screen  # same place\n"
      "0.5\tdown -1.2 2.5 world\r\n"
      "0.5   move 0 2.5 world\n"
      "1     up   1.2e0 2.5 world";
  // Starts out filled, to show that a successful parse clears what an earlier failure left behind.
  std::string error = "stale";
  const auto script = PointerScript::parse(text, "drag.txt", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(error, "");
  const auto seconds = [](double s) { return PointerScript::Trigger{PointerScript::Trigger::Unit::Seconds, s}; };
  // The first line names no space and still yields Screen, so that is the default. Tabs, a
  // carriage return, an exponent (1.2e0 is 1.2) and a last line without a newline are accepted
  // too, and two steps may share the time 0.5.
  const std::vector<PointerScript::Step> expected{{seconds(0), Kind::Down, {540, 960}, Space::Screen},
                                                  {seconds(0.1), Kind::Up, {540, 960}, Space::Screen},
                                                  {seconds(0.5), Kind::Down, {-1.2f, 2.5f}, Space::World},
                                                  {seconds(0.5), Kind::Move, {0, 2.5f}, Space::World},
                                                  {seconds(1), Kind::Up, {1.2f, 2.5f}, Space::World}};
  EXPECT_EQ(script->steps(), expected);
}

TEST(PointerScript, NamesTheBadLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 down 1 2\n0.5 dwn 1 2", "s.txt:2: unknown action 'dwn'"},
      {"# header\n0 down 1", "s.txt:2: expected '<time> down|move|up <x> <y> [screen|world]'"},
      {"0 down 1 2 world extra", "s.txt:1: expected"},
      {"soon down 1 2", "s.txt:1: bad time 'soon'"},
      {"-1 down 1 2", "s.txt:1: bad time '-1'"},
      {"0 down 1 two", "s.txt:1: bad position '1 two'"},
      {"0 down 1 2 pixels", "s.txt:1: unknown space 'pixels'"},
      {"1 down 1 2\n\n0.5 up 1 2", "s.txt:3: time 0.5 comes before the previous step's"},
      {"0 down nan 2", "s.txt:1: bad position"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PointerScript::parse(c.text, "s.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

}  // namespace
}  // namespace eng
