// The UI under a touch on a busy interface: 200 UI elements (panels, labels
// and buttons in nested pages, some scaled or turned, some hidden) over two
// canvases. A query should cost under 1% of a 60 Hz frame; each benchmark
// reports the time per query and its share of the 16.67 ms frame budget, and
// fails when the share is 1% or more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace {

constexpr int kElements = 200;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr double kShareLimit = 0.01;
// Google Benchmark sizes a run with a first, one-iteration run that it throws
// away; one cold query says nothing of the cost, so no verdict is drawn below
// this many.
constexpr int kJudgedIterations = 100;
constexpr eng::Vec2 kScreen{720, 1280};

eng::UiRect& addRect(eng::SceneObject& obj, eng::Vec2 anchor, eng::Vec2 size, eng::Vec3 pos) {
  auto& r = obj.add<eng::UiRect>();
  r.setAnchors(anchor, anchor);
  r.setSize(size);
  r.setAnchorOffset(pos);
  return r;
}

// Ten stretched pages on the main canvas, each a panel with nine cards of a
// label and a button; the tenth page is hidden. A popup canvas sits on top.
void buildInterface(eng::World& world) {
  int made = 0;
  eng::SceneObject& root = world.create("Canvas");
  root.add<eng::Canvas>().setScaleFactor(kScreen.x / eng::Canvas::kReferenceSize.x);
  for (int p = 0; made < kElements - 10; ++p) {
    eng::SceneObject& page = root.createChild("page" + std::to_string(p));
    auto& pr = page.add<eng::UiRect>();
    pr.setAnchors({0, 0}, {1, 1});
    pr.setSize({-40, -40});
    page.add<eng::UiImage>().setCornerRadius(24);
    page.setActive(p != 9);
    ++made;
    for (int c = 0; c < 9 && made < kElements - 10; ++c) {
      eng::SceneObject& card = page.createChild("card" + std::to_string(c));
      addRect(card, {0.2f + 0.3f * static_cast<float>(c % 3), 0.25f + 0.25f * static_cast<float>(c / 3)}, {300, 200},
              {static_cast<float>(p) * 4, 0, 0});
      card.setLocalRotation(static_cast<float>(c % 2) * 3);
      card.add<eng::UiImage>();
      eng::SceneObject& label = card.createChild("label");
      addRect(label, {0.5f, 0.7f}, {260, 60}, {});
      label.add<eng::UiText>().setText("LEVEL " + std::to_string(c));
      eng::SceneObject& button = card.createChild("button");
      addRect(button, {0.5f, 0.25f}, {200, 70}, {});
      button.setLocalScale({1.05f, 1.05f, 1});
      button.add<eng::UiImage>();
      button.add<eng::UiButton>().addListener([] {});
      made += 3;
    }
  }
  eng::SceneObject& popup = world.create("Popup");
  popup.add<eng::Canvas>().setSortOrder(1);
  for (; made < kElements; ++made) {
    eng::SceneObject& badge = popup.createChild("badge" + std::to_string(made));
    addRect(badge, {0.9f, 0.95f}, {60, 60}, {static_cast<float>(made) * -70, 0, 0}).setCatchesPointer(made % 2 == 0);
    badge.add<eng::UiImage>();
  }
}

template <class Query>
void measure(benchmark::State& state, Query&& query) {
  eng::World world;
  buildInterface(world);
  eng::PointerRouter events(world, kScreen);
  std::vector<eng::SceneObject*> hits;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) query(events, hits);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perQuery = seconds / static_cast<double>(state.iterations());
  const double share = perQuery / kFrameBudgetSeconds;
  state.counters["query_us"] = perQuery * 1e6;
  state.counters["frame_budget_share"] = share;
  state.counters["hits"] = static_cast<double>(hits.size());
  if (state.iterations() >= kJudgedIterations && share >= kShareLimit)
    state.SkipWithError(("a UI query takes " + std::to_string(share * 100) + "% of a frame").c_str());
}

// A touch on a button in the middle of a card: a stack of page, card and
// button on every visible page.
void BM_ElementsAtOnButton(benchmark::State& state) {
  measure(state, [](eng::PointerRouter& events, std::vector<eng::SceneObject*>& hits) {
    events.elementsAt({360, 640 - 96}, hits);
    benchmark::DoNotOptimize(hits.data());
  });
}

// A touch in the margin outside every page: everything is tested, nothing hit.
void BM_ElementsAtMiss(benchmark::State& state) {
  measure(state, [](eng::PointerRouter& events, std::vector<eng::SceneObject*>& hits) {
    events.elementsAt({3, 3}, hits);
    benchmark::DoNotOptimize(hits.data());
  });
}

// A frame with a press and a release on a button: the event system's whole
// per-frame work on the busiest frame, with its click.
void BM_ProcessTap(benchmark::State& state) {
  measure(state, [](eng::PointerRouter& events, std::vector<eng::SceneObject*>& hits) {
    eng::PointerState tap;
    tap.pressed = tap.held = tap.released = true;
    tap.position = {360, 640 - 96};
    events.process(tap);
    hits.clear();
    benchmark::ClobberMemory();
  });
}

}  // namespace

BENCHMARK(BM_ElementsAtOnButton);
BENCHMARK(BM_ElementsAtMiss);
BENCHMARK(BM_ProcessTap);
