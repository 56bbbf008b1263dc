/*
 * Turns the command line into options in one pass from left to right, and holds the help text.
 * Each argument is split into a name and an optional inline value, matched against a chain of
 * names, and its value is checked before it is stored. The first failure or a help request ends
 * the pass, so later arguments are not looked at. A repeated option overwrites the earlier value.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

namespace glyph {

namespace {

// Sizes a software frame can be drawn at without running out of memory.
constexpr int kMinFrameSide = 16;
// Both limits are inclusive. A frame of 8192 by 8192 has 67,108,864 pixels, which at four bytes
// each would be 256 MiB.
constexpr int kMaxFrameSide = 8192;

// Reads the whole text as one number, or answers nothing. from_chars skips no blanks and takes no
// leading plus, so " 5", "+5" and an empty text are refused.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // ec catches text that is no number and values that do not fit T; ptr catches leftovers, as
  // "12x" reads as 12 but stops before the end.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// Splits at the first lower-case x: "1080x1920" gives 1080 and 1920. "640X480" has none and is
// refused; "64x64x64" leaves "64x64" as the height, which is no number.
std::optional<FrameSize> parseSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = parseNumber<int>(text.substr(0, x));
  const auto h = parseNumber<int>(text.substr(x + 1));
  if (!w || !h || *w < kMinFrameSide || *h < kMinFrameSide || *w > kMaxFrameSide || *h > kMaxFrameSide)
    return std::nullopt;
  return FrameSize{*w, *h};
}

}  // namespace

// Expects the arguments without the program's name, which would be refused as an unknown option.
// Texts and paths are copied into the result, so the views need to last only for the call.
ParsedOptions parseOptions(std::span<const std::string_view> args) {
  ParsedOptions result;
  Options& o = result.options;
  // Returns a copy of the result, so that a branch can end with one return statement. Options read
  // before the failure stay in it; the caller has to look at outcome first.
  auto fail = [&](std::string message) {
    result.outcome = ParsedOptions::Outcome::Error;
    result.error = std::move(message);
    return result;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    std::optional<std::string_view> inlineValue;
    if (name.starts_with("--"))
      if (const auto eq = name.find('='); eq != std::string_view::npos) {
        // Splits at the first equals sign, so "--script=a=b" gives the value "a=b". "--script="
        // gives an empty value, which is not the same as none.
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    // The next value of an option that takes one.
    auto value = [&]() -> std::optional<std::string_view> {
      // An inline value leaves i alone; otherwise taking the next argument moves i on, so that the
      // loop does not read it as an option. A second call could therefore use up a second
      // argument.
      if (inlineValue) return inlineValue;
      // An option in its place means the value was left out ("--name=--x"
      // still passes such a value).
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) return args[++i];
      return std::nullopt;
    };
    auto missing = [&] { return fail(std::string(name) + " needs a value (see --help)"); };

    // Help wins only over what follows it: "--help --bogus" shows the help, "--bogus --help" is an
    // error.
    if (name == "--help" || name == "-h") {
      result.outcome = ParsedOptions::Outcome::Help;
      return result;
    } else if (name == "--headless") {
      // Refused so that "--headless=false" does not switch headless on.
      if (inlineValue) return fail("--headless takes no value");
      o.headless = true;
    } else if (name == "--data-dir") {
      const auto v = value();
      // An empty path is caught here. Number options leave that to parseNumber, so "--frames="
      // fails with the message about whole numbers.
      if (!v || v->empty()) return missing();
      o.dataDir = std::filesystem::path(*v);
    } else if (name == "--frames") {
      const auto v = value();
      if (!v) return missing();
      const auto n = parseNumber<long>(*v);
      if (!n || *n < 1) return fail("--frames wants a whole number of frames above 0, not '" + std::string(*v) + "'");
      o.frames = *n;
    } else if (name == "--fixed-dt") {
      const auto v = value();
      if (!v) return missing();
      const auto s = parseNumber<float>(*v);
      // from_chars also reads "nan", which makes both comparisons false, so only isfinite stops
      // it. "-1" has a single dash, so value() lets it through and it is refused here.
      if (!s || !std::isfinite(*s) || *s <= 0 || *s > 1)
        return fail("--fixed-dt wants seconds per frame above 0 and at most 1, not '" + std::string(*v) + "'");
      o.fixedDt = *s;
    } else if (name == "--screenshot") {
      const auto v = value();
      if (!v || v->empty()) return missing();
      o.screenshot = std::filesystem::path(*v);
    } else if (name == "--screenshot-every") {
      // Two values: the step and the folder.
      const auto k = value();
      if (!k) return missing();
      const auto n = parseNumber<long>(*k);
      if (!n || *n < 1)
        return fail("--screenshot-every wants a whole number of frames above 0, not '" + std::string(*k) + "'");
      // value() left i on the step, or on the option itself when the step was inline, so the
      // folder is the next argument either way: "--screenshot-every 10 shots" and
      // "--screenshot-every=10 shots" both work.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
        return fail("--screenshot-every needs a folder after the frame step: --screenshot-every K DIR");
      o.screenshotEvery = *n;
      // Moving i past the folder keeps the loop from reading it as an unknown option.
      o.screenshotDir = std::filesystem::path(args[++i]);
    } else if (name == "--script") {
      const auto v = value();
      if (!v || v->empty()) return missing();
      o.script = std::filesystem::path(*v);
    } else if (name == "--seed") {
      const auto v = value();
      if (!v) return missing();
      // from_chars takes a minus sign only for signed types, so "-1" is refused instead of
      // wrapping round; 4294967296 does not fit 32 bits and is refused too.
      const auto n = parseNumber<std::uint32_t>(*v);
      if (!n) return fail("--seed wants a whole number from 0 to 4294967295, not '" + std::string(*v) + "'");
      o.seed = *n;
    } else if (name == "--size") {
      const auto v = value();
      if (!v) return missing();
      const auto size = parseSize(*v);
      if (!size)
        return fail("--size wants WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinFrameSide) + " to " +
                    std::to_string(kMaxFrameSide) + ", not '" + std::string(*v) + "'");
      o.headlessSize = *size;
    } else if (name == "--assets") {
      const auto v = value();
      if (!v || v->empty()) return missing();
      o.assetDir = std::filesystem::path(*v);
    } else if (name == "--deep-link") {
      const auto v = value();
      if (!v || v->empty()) return missing();
      // The link's form is not checked here; startGame passes it on as given.
      o.deepLink = std::string(*v);
    } else if (name == "--autoplay") {
      const auto v = value();
      if (!v) return missing();
      const auto n = parseNumber<int>(*v);
      if (!n || *n < 1) return fail("--autoplay wants a whole number of levels above 0, not '" + std::string(*v) + "'");
      o.autoplay = *n;
    } else if (name == "--headless-autoplay") {
      const auto v = value();
      if (!v) return missing();
      const auto n = parseNumber<int>(*v);
      if (!n || *n < 1)
        return fail("--headless-autoplay wants a whole number of levels above 0, not '" + std::string(*v) + "'");
      // Kept apart from --autoplay, because whether a window can be opened is not known while
      // parsing.
      o.headlessAutoplay = *n;
    } else if (name == "--mistakes") {
      const auto v = value();
      if (!v) return missing();
      const auto p = parseNumber<double>(*v);
      // Unlike the counts above, 0 is allowed, and so is 1.
      if (!p || !std::isfinite(*p) || *p < 0 || *p > 1)
        return fail("--mistakes wants a chance from 0 to 1, not '" + std::string(*v) + "'");
      o.mistakes = *p;
    } else if (name == "--no-draw") {
      if (inlineValue) return fail("--no-draw takes no value");
      o.noDraw = true;
    } else if (name == "--no-contact-sheet") {
      if (inlineValue) return fail("--no-contact-sheet takes no value");
      o.noContactSheet = true;
    } else if (name == "--print-progress") {
      if (inlineValue) return fail("--print-progress takes no value");
      o.printProgress = true;
    } else if (name == "--contact-sheet") {
      const auto v = value();
      if (!v || v->empty()) return missing();
      o.contactSheet = std::filesystem::path(*v);
    } else {
      // Prints args[i] rather than name, to show the argument as typed, with any inline value.
      // Stray words end here too, as there are no positional arguments.
      return fail("unknown option '" + std::string(args[i]) + "' (see --help)");
    }
  }
  return result;
}

// The text is written by hand beside the parser, so a new or changed option has to be edited in
// both. The frame count near the end follows its constant, but other defaults, such as 1080x1920,
// are plain text.
std::string usageText(std::string_view programName) {
  // A std::string, so that the first plus below joins strings. Only the usage line uses the given
  // name; the paths further down spell out glyph themselves.
  std::string p(programName);
  return "Usage: " + p +
         " [options]\n"
         "\n"
         "Plays Glyph, the picture puzzle game, in a window. Without a display it\n"
         "runs headless and writes screenshots to the data directory instead.\n"
         "\n"
         "Options:\n"
         "  --help                     show this text and exit\n"
         "  --data-dir DIR             keep the saved progress and the log in DIR\n"
         "                             (default: $XDG_DATA_HOME/glyph or ~/.local/share/glyph)\n"
         "  --headless                 draw off screen with the software renderer, no window\n"
         "  --frames N                 run N frames, then exit\n"
         "  --fixed-dt S               advance every frame by S seconds instead of the real time\n"
         "  --screenshot FILE          write the last frame to FILE as PNG\n"
         "  --screenshot-every K DIR   write every K-th frame to DIR as PNG\n"
         "  --script FILE              play the pointer and key steps in FILE (see below)\n"
         "  --seed N                   seed every random generator from N, for a reproducible run\n"
         "                             (default: seeded from the clock)\n"
         "  --size WxH                 frame size when headless (default: 1080x1920)\n"
         "  --assets DIR               read the game's content (scenes, settings, sounds) from DIR\n"
         "                             instead of the one installed beside the program\n"
         "  --deep-link URL            start as if the app was opened through the link URL\n"
         "  --autoplay N               the game plays N levels by itself, one report line each,\n"
         "                             then stops; headless it also writes a contact sheet\n"
         "  --headless-autoplay N      when the run is headless (asked for, or no window can be\n"
         "                             opened) and --autoplay is not given, play N levels by itself\n"
         "  --mistakes P               while autoplaying, make a wrong move with chance P (0 to 1)\n"
         "  --no-draw                  headless: draw only the frames that are kept\n"
         "  --contact-sheet FILE       where autoplay puts its pictures of the levels (PNG; default\n"
         "                             when headless: autoplay/contact-sheet.png in the data directory)\n"
         "  --no-contact-sheet         autoplay keeps no pictures, so that --no-draw draws nothing\n"
         "  --print-progress           print the progress saved in the data directory and exit;\n"
         "                             nothing there is created or changed\n"
         "\n"
         "Keys in the window:\n"
         "  Escape                     close the open dialog (the settings page); on the\n"
         "                             game screen itself it does nothing\n"
         "  F11, Alt+Enter             switch full screen on and off\n"
         "  Ctrl+Q                     quit (as closing the window does)\n"
         "While the window is minimised or has lost the focus the game pauses, its\n"
         "music too, and goes on when the window is back. The window opens at the\n"
         "size and place it was left at.\n"
         "\n"
         "Files:\n"
         "  The data directory ($XDG_DATA_HOME/glyph, else ~/.local/share/glyph, or the\n"
         "  --data-dir folder) keeps the progress and the settings (store.sqlite), the\n"
         "  window's size and place, the log (glyph.log) and pictures kept for a\n"
         "  quicker start (cache/). A settings.json there overrides the game's own\n"
         "  settings.json key by key; each key is documented in the game's file, found\n"
         "  with the content: beside the program (../share/glyph from its folder), else\n"
         "  in the source tree it was built from, or in the --assets folder.\n"
         "\n"
         "Environment:\n"
         "  GLYPH_OFFLINE=1            stay on this machine: the game reaches neither its\n"
         "                             attribution tracker nor its network probe\n"
         "\n"
         "A script has one step per line; blank lines and lines starting with '#'\n"
         "are skipped:\n"
         "  <seconds> down|move|up <x> <y> [screen|world]\n"
         "  <seconds> key [ctrl+][alt+][shift+]escape|enter|space|f11|q\n"
         "Seconds count from the first frame and must not decrease. Screen\n"
         "coordinates are pixels from the bottom-left corner, y up; world\n"
         "coordinates are the game's units, converted through its camera.\n"
         "\n"
         "Headless runs without --frames stop after " +
         std::to_string(kDefaultHeadlessFrames) +
         " frames of 1/60 s each.\n"
         "Exit status: 0 on success, 2 for a bad command line or an\n"
         "unreadable file, 1 when the game cannot start (its data directory is\n"
         "in use by another game) or its progress could not be kept.\n";
}

}  // namespace glyph
