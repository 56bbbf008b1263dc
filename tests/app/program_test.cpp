// The glyph program as a whole: the built binary run headless, without a
// display and with bad command lines, and the program set-up driven in
// process with a scene of the test's own.
#include "app/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/input/input.h"
#include "platform/render/png_file.h"
#include "platform/runtime/engine.h"
#include "tests/app/program_fixture.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;
using testing::readFile;

class ProgramTest : public testing::ProgramFixture {
 protected:
  ProgramRun run(const std::string& args) { return runGlyph(args); }

  std::string dataDir() const { return "--data-dir '" + data().string() + "'"; }

  eng::Log log;
};

// A frame of the demonstration scene: the portrait size, a light backdrop
// at the edges and plenty going on in the middle.
void expectDemoFrame(const fs::path& png, eng::Log& log, int width = 1080, int height = 1920) {
  const auto image = eng::loadImageFile(png, log);
  ASSERT_TRUE(image) << png;
  ASSERT_EQ(image->width(), width);
  ASSERT_EQ(image->height(), height);
  // Two pixels in from the left edge, at half height. The three channels must add up to more than
  // 600, an average above 200 of 255.
  const eng::Rgba8 corner = image->at(2, height / 2);
  EXPECT_GT(corner.r + corner.g + corner.b, 3 * 200) << "backdrop should be light";
  // Counts jumps in colour from one sample to the next, not different colours. Every seventh pixel
  // of the middle half is sampled: at 1080x1920 that is 138 rows of 155, about 21,000 samples. A
  // jump is a difference above 60 summed over red, green and blue, so a plain backdrop gives next
  // to none.
  int distinct = 0;
  eng::Rgba8 last{};
  for (int y = height / 4; y < height * 3 / 4; y += 7)
    for (int x = 0; x < width; x += 7) {
      const eng::Rgba8 p = image->at(x, y);
      if (std::abs(p.r - last.r) + std::abs(p.g - last.g) + std::abs(p.b - last.b) > 60) ++distinct;
      last = p;
    }
  EXPECT_GT(distinct, 200) << "the middle of the frame looks empty";
}

TEST_F(ProgramTest, HeadlessRunWritesTheLastFrame) {
  const fs::path shot = dir / "out.png";
  const ProgramRun r = run("--headless --frames 5 --screenshot '" + shot.string() + "' " + dataDir());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ran 5 frames headless"), std::string::npos) << r.output;
  expectDemoFrame(shot, log);
}

TEST_F(ProgramTest, WithoutADisplayItRunsHeadlessAndSaysWhereTheScreenshotsAre) {
  // 61 frames reach past number 60, whose picture is expected beside last.png. Without --headless
  // the program has to find out by itself that there is no display.
  const ProgramRun r = run("--frames 61 --size 540x960 " + dataDir());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const fs::path shots = dir / "data" / "screenshots";
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(shots.string()), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(shots / "frame-000060.png"));
  expectDemoFrame(shots / "last.png", log, 540, 960);
}

TEST_F(ProgramTest, EveryKthFrameIsWritten) {
  const fs::path shots = dir / "every";
  const ProgramRun r =
      run("--headless --frames 6 --size 90x160 --screenshot-every 2 '" + shots.string() + "' " + dataDir());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Frames are counted from 1 and written when K divides their number: with K = 2, frames 2, 4 and
  // 6 of 6.
  for (const char* name : {"frame-000002.png", "frame-000004.png", "frame-000006.png"})
    EXPECT_TRUE(fs::exists(shots / name)) << name;
  EXPECT_FALSE(fs::exists(shots / "frame-000001.png"));
}

TEST_F(ProgramTest, HelpAndBadCommandLines) {
  const ProgramRun help = run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--fixed-dt S"), std::string::npos);

  std::ofstream(dir / "bad.txt") << "0 down 10 10\n0.5 hop 1 2\n";
  // taken/file is a regular file, so no folder can be made at taken/file/sub.
  fs::create_directories(dir / "taken");
  std::ofstream(dir / "taken" / "file") << "x";
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--frames", "--frames needs a value"},
      {"--headless --script '" + (dir / "missing.txt").string() + "'", "cannot read the script"},
      {"--headless --script '" + (dir / "bad.txt").string() + "'", "bad.txt:2"},
      {"--headless --frames 1 --screenshot-every 1 '" + (dir / "taken" / "file" / "sub").string() + "'",
       "cannot create the folder"},
  };
  for (const Case& c : cases) {
    // dataDir() goes behind the case's arguments, so "--frames" is followed by --data-dir. That
    // option must not be read as the missing value.
    const ProgramRun r = run(c.args + " " + dataDir());
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

// Records the pointer as components see it, frame by frame.
struct PointerLog : eng::ComponentOf<PointerLog> {
  // Not owned: the test sets it before the first update() and keeps the vector alive while the
  // engine runs.
  std::vector<eng::PointerState>* frames = nullptr;

 protected:
  void update() override {
    // Stores a copy, since later frames change the state. With no Input service nothing is
    // recorded, and the check for 7 frames fails.
    if (auto* input = services().find<eng::Input>()) frames->push_back(input->pointer());
  }
};

TEST_F(ProgramTest, ScriptedPressDragReleaseReachesTheInputPhasesOnTheirFrames) {
  // At 20 frames a second: down on frame 1, moved by frame 3, up on frame 5.
  const fs::path script = dir / "drag.txt";
  // Frame n begins at (n - 1) * 0.05 s. The two later times lie halfway between frames, so
  // rounding cannot shift them: 0.075 falls between frame 2 at 0.05 and frame 3 at 0.10, 0.175
  // between frame 4 at 0.15 and frame 5 at 0.20.
  std::ofstream(script) << "# press, drag, release\n0 down 100 200\n0.075 move 300 250\n0.175 up 320 250\n";
  Options options;
  options.headless = true;
  options.dataDir = dir / "data";
  options.frames = 7;
  options.fixedDt = 0.05f;
  options.screenshot = dir / "drag.png";
  options.script = script;
  options.headlessSize = {108, 192};

  std::vector<eng::PointerState> frames;
  std::ostringstream out, err;
  const int code = runProgram(
      options,
      [&](eng::Engine& engine, const Options&) {
        eng::SceneObject& camera = engine.world().create("camera");
        camera.add<eng::Camera>().isMain = true;
        camera.add<PointerLog>().frames = &frames;
        return BuiltScene{};
      },
      out, err);
  ASSERT_EQ(code, 0) << err.str();
  ASSERT_EQ(frames.size(), 7u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const eng::PointerState& p = frames[i];
    const std::size_t frame = i + 1;
    EXPECT_EQ(p.pressed, frame == 1) << "frame " << frame;
    // Held includes the press frame and ends before the release frame, so held and released are
    // not both true on one frame.
    EXPECT_EQ(p.held, frame >= 1 && frame <= 4) << "frame " << frame;
    EXPECT_EQ(p.released, frame == 5) << "frame " << frame;
  }
  EXPECT_EQ(frames[0].position, (eng::Vec2{100, 200}));
  EXPECT_EQ(frames[1].position, (eng::Vec2{100, 200}));
  EXPECT_EQ(frames[2].position, (eng::Vec2{300, 250}));
  // The release brings a position of its own, which must show on the same frame as released.
  EXPECT_EQ(frames[4].position, (eng::Vec2{320, 250}));
  EXPECT_TRUE(fs::exists(dir / "drag.png"));
}

}  // namespace
}  // namespace glyph
