// Draws the frames of the game's video clips with the game's own renderer and
// writes them as raw RGBA to standard output, for tools/make_clips.sh to
// encode. Each clip is described in a list file (tools/clips.json): its size,
// length, colours, pictures and texts, and how the pictures move.
//
//   clip_frames tools/clips.json --list        name width height fps quality, a line per clip
//   clip_frames tools/clips.json ad_puzzle     the clip's frames, one after another
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/render/offscreen_target.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_session.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace {

constexpr float kPi = 3.14159265f;

// The initial values double as defaults: readClip passes them on for keys that a clip leaves out.
// The quality is not used for drawing, only printed by --list.
struct ClipSpec {
  std::string name;
  int width = 360, height = 640;
  double seconds = 4;
  int fps = 24;
  int quality = 6;
  eng::Color top, bottom, accent, text;
  std::string title, tagline, button;
  std::vector<std::string> pictures;  // emoji
  std::string motion = "orbit";       // orbit, rise, bounce or grid
};

// A missing key or a value that is not a string gives the default, while a string of the wrong
// form throws. The digits are shifted up to make room for full opacity: "#3366ff" becomes
// 0x3366ffff.
eng::Color colorOf(const nlohmann::json& clip, const char* key, eng::Color def) {
  const auto it = clip.find(key);
  if (it == clip.end() || !it->is_string()) return def;
  const std::string text = it->get<std::string>();
  if (text.size() != 7 || text[0] != '#') throw std::runtime_error(std::string("\"") + key + "\" is not #rrggbb");
  return eng::Color::fromRgba((static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)) << 8) | 0xff);
}

// Only the name is required, and at() throws without it. The limits allow at most 30 * 60 = 1800
// frames.
ClipSpec readClip(const nlohmann::json& clip) {
  ClipSpec c;
  c.name = clip.at("name").get<std::string>();
  c.width = clip.value("width", c.width);
  c.height = clip.value("height", c.height);
  c.seconds = clip.value("seconds", c.seconds);
  c.fps = clip.value("fps", c.fps);
  c.quality = clip.value("quality", c.quality);
  c.top = colorOf(clip, "top", {0.2f, 0.4f, 0.9f, 1});
  c.bottom = colorOf(clip, "bottom", {0.5f, 0.2f, 0.8f, 1});
  c.accent = colorOf(clip, "accent", {1, 0.8f, 0.2f, 1});
  c.text = colorOf(clip, "text", eng::Color::white());
  c.title = clip.value("title", std::string{});
  c.tagline = clip.value("tagline", std::string{});
  c.button = clip.value("button", std::string{});
  c.pictures = clip.value("pictures", std::vector<std::string>{});
  c.motion = clip.value("motion", c.motion);
  if (c.width < 16 || c.height < 16 || c.width % 2 || c.height % 2 || c.seconds <= 0 || c.seconds > 30 || c.fps < 1 ||
      c.fps > 60)
    throw std::runtime_error("size (even, at least 16), seconds (up to 30) or fps (1 to 60) out of range");
  return c;
}

// The clip's pieces in a world, laid out on the reference screen.
struct ClipScene {
  // The world owns the objects; the pointers below merely refer into it and hold as long as it
  // lives. buildScene has to fill them before pose runs.
  eng::World world;
  eng::UiImage* band[2]{};
  eng::UiRect* glow = nullptr;
  std::vector<eng::UiRect*> pictures;
  eng::UiRect* title = nullptr;
  // Stays null, like the text below, when the clip has no button text.
  eng::UiRect* button = nullptr;
  eng::UiText* buttonText = nullptr;
};

// Anchors are fractions of the parent, and the size is added to the span between them. Anchors {0,
// 0} to {1, 1} with size {0, 0} therefore fill the parent, while two equal anchors make the size
// absolute.
eng::SceneObject& uiChild(eng::SceneObject& parent, const char* name, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                          eng::Vec2 size, eng::Vec3 offset = {}) {
  eng::SceneObject& o = parent.createChild(name);
  eng::UiRect& rect = o.add<eng::UiRect>();
  rect.setAnchors(anchorMin, anchorMax);
  rect.setSize(size);
  rect.setAnchorOffset(offset);
  return o;
}

// Lays out the parts that keep their place and creates the moving ones. Band colours as well as
// picture places and sizes are left to pose, so it must run before the first draw.
void buildScene(ClipScene& s, const ClipSpec& c) {
  eng::SceneObject& cam = s.world.create("camera");
  cam.add<eng::Camera>().background = c.bottom;
  eng::SceneObject& root = s.world.create("canvas");
  // Scales by width alone, so positions and sizes below are in reference units whatever the clip's
  // size. With a reference width of 1080, a clip 360 wide gets a factor of 1/3.
  root.add<eng::Canvas>().setScaleFactor(static_cast<float>(c.width) / eng::Canvas::kReferenceSize.x);
  // Two halves of the backdrop whose colours drift, and a soft disc of light.
  for (int i = 0; i < 2; ++i) {
    eng::SceneObject& half = uiChild(root, i ? "lower" : "upper", {0, i ? 0.0f : 0.5f}, {1, i ? 0.5f : 1.0f}, {0, 0});
    s.band[i] = &half.add<eng::UiImage>();
  }
  eng::SceneObject& glow = uiChild(root, "glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 900}, {0, 150, 0});
  eng::UiImage& glowImage = glow.add<eng::UiImage>();
  glowImage.setColor(c.accent.withAlpha(0.25f));
  // Half the side of 900, which rounds the square into a disc.
  glowImage.setCornerRadius(450);
  s.glow = glow.get<eng::UiRect>();
  for (std::size_t i = 0; i < c.pictures.size(); ++i) {
    eng::SceneObject& p = uiChild(root, "picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 260});
    eng::UiImage& image = p.add<eng::UiImage>();
    eng::Sprite sprite;
    sprite.texture = "emoji:" + c.pictures[i];
    image.setSprite(sprite);
    image.setColor(eng::Color::white());
    s.pictures.push_back(p.get<eng::UiRect>());
  }
  // Stretches across the canvas less 80 units and sits y units from the middle. The box is 1.4
  // times the font size high, 168 for the title's 120. Only the title's rectangle is kept, since
  // the tagline does not move.
  auto label = [&](const char* name, const std::string& text, float y, float size, bool bold) {
    eng::SceneObject& o = uiChild(root, name, {0, 0.5f}, {1, 0.5f}, {-80, size * 1.4f}, {0, y, 0});
    eng::UiText& t = o.add<eng::UiText>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(c.text);
    t.setBold(bold);
    return o.get<eng::UiRect>();
  };
  s.title = label("title", c.title, 720, 120, true);
  label("tagline", c.tagline, -520, 64, false);
  if (!c.button.empty()) {
    eng::SceneObject& b = uiChild(root, "button", {0.5f, 0}, {0.5f, 0}, {620, 170}, {0, 230, 0});
    eng::UiImage& face = b.add<eng::UiImage>();
    face.setColor(c.accent);
    // Half the height of 170, so the ends are fully round.
    face.setCornerRadius(85);
    s.button = b.get<eng::UiRect>();
    // A child of the button, so it grows and shrinks along with it.
    eng::SceneObject& t = uiChild(b, "text", {0, 0}, {1, 1}, {0, 0});
    s.buttonText = &t.add<eng::UiText>();
    s.buttonText->setText(c.button);
    s.buttonText->setFontSize(72);
    s.buttonText->setBold(true);
    s.buttonText->setColor(c.bottom);
  }
}

// Places everything for the moment t of a clip that lasts `length` seconds;
// every motion comes back to where it started, so a looping clip is seamless.
void pose(ClipScene& s, const ClipSpec& c, float t, float length) {
  // The last frame stays just short of 1, at 95/96 in a clip of 96 frames, so the repeat starts
  // without showing the same moment twice.
  const float phase = t / length;  // 0..1 over the clip
  const float wave = std::sin(2 * kPi * phase);
  // The two weights swing against each other between 0 and 0.3: at a quarter of the clip the upper
  // half is mixed most and the lower one shows its pure colour.
  s.band[0]->setColor(eng::lerp(c.top, c.bottom, 0.15f + 0.15f * wave));
  s.band[1]->setColor(eng::lerp(c.bottom, c.top, 0.15f - 0.15f * wave));
  // Two swells per clip, between 792 and 1008 units across.
  const float g = 1 + 0.12f * std::sin(4 * kPi * phase);
  s.glow->setSize({900 * g, 900 * g});
  const std::size_t n = s.pictures.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Spreads the pictures evenly over one cycle: four of them start at 0, 0.25, 0.5 and 0.75.
    const float share = static_cast<float>(i) / static_cast<float>(n);
    eng::UiRect& r = *s.pictures[i];
    float x = 0, y = 150, scale = 1, turn = 0;
    if (c.motion == "orbit") {
      const float a = 2 * kPi * (phase + share);
      x = 330 * std::cos(a);
      y = 150 + 330 * std::sin(a);
      scale = 1 + 0.2f * std::sin(a * 2);
    } else if (c.motion == "rise") {
      // Centres of n equal lanes around the middle. Three pictures get -1/3, 0 and 1/3, which puts
      // them at about -273, 0 and 273.
      const float lane = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
      x = lane * 820;
      // Climbs from -700 to 800 and wraps to the bottom. Three pictures start at -700, -335 and
      // 30.
      y = -700 + 1500 * std::fmod(phase + share * 0.73f, 1.0f);
      turn = 20 * std::sin(2 * kPi * (phase + share));
    } else if (c.motion == "bounce") {
      const float lane = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
      x = lane * 820;
      // The absolute value turns two full waves into four hops between -100 and 320. The scale
      // below runs the other way: 1.1 at the lowest point, 0.9 at the top.
      y = -100 + 420 * std::fabs(std::sin(2 * kPi * (phase * 2 + share)));
      scale = 0.9f + 0.2f * std::fabs(std::cos(2 * kPi * (phase * 2 + share)));
    } else {  // grid: the pictures pop in turn
      const int cols = 2;
      x = (static_cast<float>(i % cols) - 0.5f) * 420;
      // The integer division gives the row, so pictures 0 and 1 lie at 350 and the next two at
      // -70.
      y = 350 - static_cast<float>(i / cols) * 420;
      // Counts time in turns of one picture; adding n keeps the value positive for fmod. With four
      // pictures at phase 0.3, picture 1 gets 4.2 mod 4 = 0.2 and swells to about 1.21, while
      // picture 2 gets 3.2 and rests at 1.
      const float beat = std::fmod(phase * static_cast<float>(n) - static_cast<float>(i) + static_cast<float>(n),
                                   static_cast<float>(n));
      scale = beat < 1 ? 1 + 0.35f * std::sin(kPi * beat) : 1;
    }
    r.setAnchorOffset({x, y, 0});
    r.setSize({260 * scale, 260 * scale});
    r.object().setLocalRotation(turn);
  }
  const float pulse = 1 + 0.06f * std::sin(8 * kPi * phase);
  s.title->object().setLocalScale({pulse, pulse, 1});
  if (s.button) {
    const float beat = 1 + 0.08f * std::fabs(std::sin(4 * kPi * phase));
    s.button->object().setLocalScale({beat, beat, 1});
  }
}

// Standard output carries nothing but pixels here, so the log goes to standard error. Returns 1
// when the session, the target or the final flush fails.
int drawClip(const ClipSpec& c) {
  eng::Log log;
  log.setEchoToStderr(true);
  auto session = eng::SdlSession::open(eng::SdlSession::Video::Off, log);
  if (!session) return 1;
  auto target = eng::OffscreenTarget::create({c.width, c.height}, log);
  if (!target) return 1;
  ClipScene scene;
  buildScene(scene, c);
  eng::Renderer renderer(*target, {GLYPH_ASSET_DIR}, log);
  // Rounded to whole frames. pose then gets the rounded length, not c.seconds, so the loop still
  // closes: 1.03 seconds at 24 fps become 25 frames, or 1.0417 seconds.
  const int frames = static_cast<int>(std::lround(c.seconds * c.fps));
  for (int i = 0; i < frames; ++i) {
    pose(scene, c, static_cast<float>(i) / static_cast<float>(c.fps),
         static_cast<float>(frames) / static_cast<float>(c.fps));
    renderer.draw(scene.world);
    // Read back before present, because SDL makes no promise about the back buffer's content
    // afterwards.
    const eng::RgbaImage picture = target->capture();
    renderer.present();
    // Frames follow each other without a header, so the reader needs the size from --list. At
    // 360x640 one frame is 360 * 640 * 4 = 921600 bytes.
    std::fwrite(picture.data(), 1, picture.byteSize(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

// Exit code 2 stands for wrong arguments, an unusable list or an unknown name; 1 comes from
// drawClip.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: clip_frames LIST_FILE (--list | CLIP_NAME)\n";
    return 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::cerr << "clip_frames: cannot read " << argv[1] << "\n";
    return 2;
  }
  try {
    const nlohmann::json list = nlohmann::json::parse(file);
    // Entries are checked in order up to the wanted one, so a bad entry ahead of it ends the run,
    // while one after it goes unread. With --list the lines before a bad entry are already
    // printed.
    for (const nlohmann::json& entry : list.at("clips")) {
      const ClipSpec clip = readClip(entry);
      if (std::string(argv[2]) == "--list")
        std::cout << clip.name << " " << clip.width << " " << clip.height << " " << clip.fps << " " << clip.quality
                  << "\n";
      else if (clip.name == argv[2])
        return drawClip(clip);
    }
  } catch (const std::exception& e) {
    std::cerr << "clip_frames: " << argv[1] << ": " << e.what() << "\n";
    return 2;
  }
  if (std::string(argv[2]) == "--list") return 0;
  std::cerr << "clip_frames: " << argv[1] << " has no clip named " << argv[2] << "\n";
  return 2;
}
