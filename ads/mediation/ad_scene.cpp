/*
 * Moves each unit's slot through Idle, Loading, Ready and Showing. pump starts loads down the
 * waterfall, units report back through onUnitEvent, and beginShow and endShow bracket a show held
 * in session_, while banners go through putBannerUp and takeBannerDown. tick enforces the
 * deadlines and uses nextDue_ to skip calls with nothing due. Game callbacks are queued in
 * answers_ and run by answer as a call's last step, because they may start another show or destroy
 * the scene.
 */
#include "ads/mediation/ad_scene.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "ads/mediation/ad_platform.h"
#include "ads/mediation/ad_util.h"
#include "ads/mediation/debug_utils.h"
#include "ads/mediation/scene_state.h"
#include "platform/base/exception_text.h"

namespace glyph {

// What a handed-out native ad knows of its show; it dies with the show, and
// the handle then does nothing.
struct AdScene::NativeLink {
  AdScene* scene = nullptr;
  ADUnitBase* unit = nullptr;
};

class AdScene::NativeHandle final : public INativeWrapper {
 public:
  explicit NativeHandle(std::weak_ptr<NativeLink> link) : link_(std::move(link)) {}

  // Drops its own link first, so a second Dispose does nothing. The local shared_ptr keeps the
  // link alive while endShow destroys the session that owned it.
  void Dispose() override {
    std::shared_ptr<NativeLink> link = link_.lock();
    link_.reset();
    if (link && link->scene) link->scene->endNative(link.get());
  }
  bool UseCustomUI() const override {
    std::shared_ptr<NativeLink> link = link_.lock();
    if (!link || !link->unit) return false;
    // A unit that serves native ads says itself how it must be laid out.
    auto* native = dynamic_cast<INativeWrapper*>(link->unit);
    return native && native->UseCustomUI();
  }

 private:
  std::weak_ptr<NativeLink> link_;
};

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

double now() { return ADUtil::realtimeSinceStartup(); }

}  // namespace

// cap_ reads cfg_.name, as the parameter is already moved from; cfg_ must stay declared before
// cap_. The slots are complete before units are made: listeners use slot indices and later code
// holds Slot references, so slots_ must not grow afterwards.
AdScene::AdScene(AdSceneCfg cfg, ADPlatform* platform, std::uint32_t seed)
    : cfg_(std::move(cfg)), platform_(platform), random_(seed), cap_(cfg_.name, cfg_.dailyCap) {
  allowed_ = cfg_.countries.allows(ADUtil::countryCode());
  cap_.load(ADUtil::store, ADUtil::CurrentDay());
  for (std::size_t g = 0; g < cfg_.groups.size(); ++g) {
    for (const ADUnitInfo& info : cfg_.groups[g].units) {
      Slot slot;
      slot.info = info;
      slot.group = static_cast<int>(g);
      slots_.push_back(std::move(slot));
    }
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].unit = makeUnit(static_cast<int>(i));
    if (!slots_[i].unit) ++unitless_;
  }
  drawOrder();
}

AdScene::~AdScene() = default;

// Gives nullptr without a platform, when GenUnit throws, or when no adapter fits. The listener
// captures this scene and the slot index, so the scene must stay at its address while its units
// can report.
std::unique_ptr<ADUnitBase> AdScene::makeUnit(int index) {
  const Slot& slot = slots_[index];
  if (!platform_) return nullptr;
  std::unique_ptr<ADUnitBase> unit;
  const std::string what = "unit \"" + slot.info.code + "\" (" + std::string(ChannelName(slot.info.adChannel)) + " " +
                           std::string(TypeName(slot.info.adType)) + ") of scene \"" + cfg_.name + "\"";
  try {
    unit = platform_->GenUnit(slot.info);
  } catch (...) {
    DebugUtils::DebugError("AdTrader: making " + what + " failed: " + eng::exceptionText(std::current_exception()));
    return nullptr;
  }
  if (!unit) {
    DebugUtils::DebugError("AdTrader: no network adapter serves " + what + "; left out");
    return nullptr;
  }
  unit->SetListener(
      [this, index](ADUnitBase& u, UnitEvent event, std::string_view text) { onUnitEvent(index, u, event, text); });
  return unit;
}

std::size_t AdScene::unitCount() const { return slots_.size() - static_cast<std::size_t>(unitless_); }

bool AdScene::blocked() const { return retired_ || !allowed_ || cap_.reached(); }

// The first reason that holds wins, so a capped scene reports the cap even while an ad is up. With
// a close at 100 and a cool-down of 30, 129.9 still cools down and 130 does not.
std::string_view AdScene::state() const {
  namespace st = scene_state;
  if (unitCount() == 0) return st::kNoUnits;
  if (!allowed_) return st::kCountryBlocked;
  if (cap_.reached()) return st::kCapped;
  if (showInProgress()) return st::kShowing;
  if (now() < lastClose_ + cfg_.cooldownSec) return st::kCoolingDown;
  if (readyCount_ > 0) return st::kReady;
  if (!armed_) return st::kNotRequested;
  if (loadingCount_ > 0) return st::kLoading;
  return st::kNoFill;
}

bool AdScene::available() const { return !retired_ && state() == scene_state::kReady; }

// Change slot states through here: it keeps readyCount_ and loadingCount_ in step, and pump
// compares their sum with keepLoaded to decide whether to load.
void AdScene::setState(Slot& slot, SlotState next) {
  if (slot.state == SlotState::Ready) --readyCount_;
  if (slot.state == SlotState::Loading) --loadingCount_;
  slot.state = next;
  if (next == SlotState::Ready) ++readyCount_;
  if (next == SlotState::Loading) ++loadingCount_;
}

// The count goes up first, so a first failure waits delayAfter(1). It stops at 1,000,000, which
// keeps the int from overflowing.
void AdScene::fail(Slot& slot, double at) {
  setState(slot, SlotState::Idle);
  if (slot.failuresInRow < 1'000'000) ++slot.failuresInRow;
  slot.retryAt = at + cfg_.backoff.delayAfter(slot.failuresInRow);
}

// Leaves the slot Idle with a fresh unit, or empty if none can be made, and pump then passes over
// it. retryAt and failuresInRow are kept, so a caller that wants a back-off calls fail afterwards,
// as endShow does.
void AdScene::replaceUnit(int index, std::string_view why) {
  Slot& slot = slots_[index];
  if (slot.state != SlotState::Idle) setState(slot, SlotState::Idle);
  const bool had = slot.unit != nullptr;
  if (had) {
    DebugUtils::DebugLog("AdTrader: unit \"" + slot.info.code + "\" of scene \"" + cfg_.name + "\" " +
                         std::string(why) + "; replaced by a fresh one");
    try {
      slot.unit->Dispose();
    } catch (...) {
      DebugUtils::DebugError("AdTrader: disposing unit \"" + slot.info.code +
                             "\" failed: " + eng::exceptionText(std::current_exception()));
    }
    disposed_.push_back(std::move(slot.unit));
  }
  slot.needsReload = false;
  slot.bannerFilled = false;
  slot.unit = makeUnit(index);
  if (had && !slot.unit) ++unitless_;
}

// State and deadline are set before Request because the unit may report from inside it, and
// onUnitEvent must find the slot Loading.
void AdScene::startLoad(int index, double at) {
  Slot& slot = slots_[index];
  setState(slot, SlotState::Loading);
  slot.loadDeadline = at + cfg_.loadTimeoutSec;
  slot.needsReload = false;
  try {
    slot.unit->Request(slot.group > 0, -1);
  } catch (...) {
    DebugUtils::DebugError("AdTrader: loading unit \"" + slot.info.code +
                           "\" failed: " + eng::exceptionText(std::current_exception()));
    // A unit may report its error and then throw; the test keeps that one load from counting as
    // two failures.
    if (slot.state == SlotState::Loading) fail(slot, at);
  }
}

// Tops up to keepLoaded ads that are ready or loading. With keepLoaded 2, one of each starts
// nothing; if the loading one fails, the sum is 1 and the next eligible unit starts. A Showing
// slot is not counted, so its successor can load meanwhile.
void AdScene::pump(double at) {
  // A unit may answer inside its own load (when there is no main-thread
  // queue); the outer pass then looks again instead of nesting.
  if (pumping_) {
    pumpAgain_ = true;
    return;
  }
  pumping_ = true;
  do {
    pumpAgain_ = false;
    // Banners load when they are put up, by their adapters.
    if (blocked() || !armed_ || cfg_.adType == AD_TYPE::BANNER) break;
    for (int index : order_) {
      if (readyCount_ + loadingCount_ >= cfg_.keepLoaded) break;
      Slot& slot = slots_[index];
      if (slot.state != SlotState::Idle || !slot.unit || at < slot.retryAt || slot.unit->occupied()) continue;
      startLoad(index, at);
    }
  } while (pumpAgain_);
  pumping_ = false;
  updateNextDue();
}

// Finds the earliest moment tick has work: a load deadline of 40 and a retry at 25 give 25.
// Changes to slots, session or banner must be followed by this, or tick could skip past them.
void AdScene::updateNextDue() {
  double due = kNever;
  if (session_) due = std::min(due, session_->deadline);
  if (cfg_.adType == AD_TYPE::BANNER && bannerWanted_ && bannerSlot_ < 0) due = 0;
  for (const Slot& slot : slots_) {
    if (slot.state == SlotState::Loading) due = std::min(due, slot.loadDeadline);
    if (slot.state == SlotState::Idle && slot.unit) due = std::min(due, slot.retryAt);
    if (slot.state == SlotState::Showing && !slot.bannerFilled && cfg_.adType == AD_TYPE::BANNER) {
      due = std::min(due, slot.loadDeadline);
    }
  }
  nextDue_ = due;
}

int AdScene::pickReady() {
  for (int index : order_) {
    if (slots_[index].state == SlotState::Ready && slots_[index].unit) return index;
  }
  return -1;
}

// Runs at construction and after each show, so weighted groups are drawn afresh. Equal priorities
// keep their file order through stable_sort.
void AdScene::drawOrder() {
  order_.clear();
  for (std::size_t g = 0; g < cfg_.groups.size(); ++g) {
    std::vector<int> group;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].group == static_cast<int>(g)) group.push_back(static_cast<int>(i));
    }
    if (cfg_.groups[g].order == GroupOrder::Priority) {
      std::stable_sort(group.begin(), group.end(),
                       [this](int a, int b) { return slots_[a].info.priority > slots_[b].info.priority; });
      order_.insert(order_.end(), group.begin(), group.end());
      continue;
    }
    // Weighted: each place is drawn among the units left, by weight; units
    // of weight 0 come last, in file order.
    while (!group.empty()) {
      double total = 0;
      for (int i : group) total += slots_[i].info.weight;
      if (total <= 0) {
        order_.insert(order_.end(), group.begin(), group.end());
        break;
      }
      // With weights 3 and 1, r lies between 0 and 4. A draw of 2.5 drops below zero at the first
      // unit; 3.2 leaves 0.2 there and falls to the second.
      double r = std::uniform_real_distribution<double>(0.0, total)(random_);
      auto pick = group.begin();
      for (; pick != group.end(); ++pick) {
        r -= slots_[*pick].info.weight;
        if (r < 0 && slots_[*pick].info.weight > 0) break;
      }
      // Rounding can leave r not quite below zero. A unit with a positive weight then exists,
      // because total is above zero.
      if (pick == group.end()) {
        pick = std::find_if(group.begin(), group.end(), [this](int i) { return slots_[i].info.weight > 0; });
      }
      order_.push_back(*pick);
      group.erase(pick);
    }
  }
}

void AdScene::Load() {
  armed_ = true;
  pump(now());
  answer();
}

// True means a slot took the session, even if Show threw, since endShow has then queued the
// answers. On false they are queued here. Either way the caller must run answer. Each expired ad
// leaves Ready, so the loop ends.
bool AdScene::beginShow(Session session) {
  const double at = now();
  if (available()) {
    for (int index = pickReady(); index >= 0; index = pickReady()) {
      Slot& slot = slots_[index];
      // The network may have let a loaded ad go (they expire).
      if (!slot.unit->IsUnitAvaiable()) {
        setState(slot, SlotState::Idle);
        slot.retryAt = at;
        continue;
      }
      session.slot = index;
      // A native ad keeps an infinite deadline, as the game ends it through its handle. Other
      // shows begun at 100 with a time-out of 60 are ended from 160 on.
      if (session.kind != ShowKind::Native) session.deadline = at + cfg_.showTimeoutSec;
      if (session.native) session.native->unit = slot.unit.get();
      setState(slot, SlotState::Showing);
      slot.needsReload = true;
      cap_.record(ADUtil::store, ADUtil::CurrentDay());
      // Must be set before Show: a close reported from inside that call would otherwise count as
      // outside a show and get the unit replaced.
      session_ = std::move(session);
      try {
        slot.unit->Show();
      } catch (...) {
        DebugUtils::DebugError("AdTrader: showing unit \"" + slot.info.code +
                               "\" failed: " + eng::exceptionText(std::current_exception()));
        endShow(true, "failed to show");
      }
      return true;
    }
  }
  if (session.onResult) answers_.push_back([cb = std::move(session.onResult)] { cb(false); });
  if (session.onClose) answers_.push_back(std::move(session.onClose));
  return false;
}

void AdScene::Show(RewardCallback onResult) {
  Session session;
  session.kind = ShowKind::Reward;
  // An empty callback still shows: the answer is simply not delivered.
  session.onResult = onResult ? std::move(onResult) : [](bool) {};
  showAndAnswer(std::move(session));
}

void AdScene::Show(CloseCallback onClose) {
  Session session;
  session.kind = ShowKind::Close;
  session.onClose = onClose ? std::move(onClose) : [] {};
  showAndAnswer(std::move(session));
}

// pump comes after beginShow, once the shown slot has left Ready, so the next ad can start
// loading. A first Show with nothing loaded also arms the scene.
void AdScene::showAndAnswer(Session session) {
  armed_ = true;
  beginShow(std::move(session));
  pump(now());
  answer();
}

// The weak link is taken before the session moves away. If the show already ended inside
// beginShow, the link has expired and the game gets nullptr.
void AdScene::ShowNative(NativeCallback onNative) {
  armed_ = true;
  Session session;
  session.kind = ShowKind::Native;
  session.native = std::make_shared<NativeLink>(NativeLink{this, nullptr});
  std::weak_ptr<NativeLink> link = session.native;
  const bool shown = beginShow(std::move(session));
  std::shared_ptr<INativeWrapper> handle;
  if (shown && !link.expired()) handle = std::make_shared<NativeHandle>(link);
  if (onNative) answers_.push_back([cb = std::move(onNative), handle] { cb(handle); });
  pump(now());
  answer();
}

// Needs a session, and moves it out first so that later checks see no show in progress. A failed
// show starts the cool-down too. After a normal close the unit may reload at once; otherwise fail
// must follow replaceUnit, so its back-off overrides the retryAt set here. Callers run answer.
void AdScene::endShow(bool disposeUnit, std::string_view why) {
  Session session = std::move(*session_);
  session_.reset();
  const double at = now();
  lastClose_ = at;
  Slot& slot = slots_[session.slot];
  if (slot.state == SlotState::Showing) setState(slot, SlotState::Idle);
  slot.retryAt = at;
  if (session.native) session.native->scene = nullptr;
  if (disposeUnit) {
    replaceUnit(session.slot, why);
    fail(slot, at);
  }
  drawOrder();
  if (session.onResult) answers_.push_back([cb = std::move(session.onResult), r = session.rewarded] { cb(r); });
  if (session.onClose) answers_.push_back(std::move(session.onClose));
}

void AdScene::endNative(const NativeLink* link) {
  if (!session_ || session_->native.get() != link) return;
  // The game let the ad go: off screen for the unit too, so it can load again.
  Slot& slot = slots_[session_->slot];
  try {
    slot.unit->HideBanner();
  } catch (...) {
    DebugUtils::DebugError("AdTrader: ending native ad \"" + slot.info.code +
                           "\" failed: " + eng::exceptionText(std::current_exception()));
  }
  endShow(false, {});
  pump(now());
  answer();
}

void AdScene::onUnitEvent(int index, ADUnitBase& unit, UnitEvent event, std::string_view text) {
  Slot& slot = slots_[index];
  if (slot.unit.get() != &unit) return;  // a unit already replaced
  const double at = now();
  if (cfg_.adType == AD_TYPE::BANNER) {
    onBannerEvent(index, event);
    answer();
    return;
  }
  const bool inShow = session_ && session_->slot == index;
  switch (event) {
    case UnitEvent::Loaded:
      // A fill arriving after its load timed out finds the slot Idle with needsReload false, and
      // is still used. After a show needsReload stays true until startLoad, so a repeated report
      // of the old ad is dropped.
      if (slot.state == SlotState::Loading || (slot.state == SlotState::Idle && !slot.needsReload)) {
        setState(slot, SlotState::Ready);
        if (cfg_.backoff.resetOnSuccess) slot.failuresInRow = 0;
      }
      break;
    case UnitEvent::Error:
    case UnitEvent::LoadTimeOut:
      if (inShow) {
        endShow(true, "failed while showing (" + std::string(text) + ")");
      } else if (slot.state == SlotState::Loading || slot.state == SlotState::Ready) {
        fail(slot, at);
      }
      break;
    case UnitEvent::Reward:
      if (inShow) {
        session_->rewarded = true;
      } else {
        replaceUnit(index, "reported a reward outside a show");
      }
      break;
    case UnitEvent::Close:
      if (inShow) {
        endShow(false, {});
      } else {
        replaceUnit(index, "reported a close outside a show");
      }
      break;
    case UnitEvent::Impression:
    case UnitEvent::Click:
      break;
  }
  pump(at);
  answer();
}

// Banners have no session; bannerSlot_ marks the one that is up. Its fill sets bannerFilled, which
// ends its load deadline, while a fill for another slot makes that one Ready.
void AdScene::onBannerEvent(int index, UnitEvent event) {
  Slot& slot = slots_[index];
  const double at = now();
  const bool up = index == bannerSlot_;
  switch (event) {
    case UnitEvent::Loaded:
      if (up) {
        slot.bannerFilled = true;
        // A banner put up before it had an ad shows once it has one, unless
        // its adapter already did.
        if (!slot.unit->showing()) {
          try {
            slot.unit->ShowBanner();
          } catch (...) {
            DebugUtils::DebugError("AdTrader: showing banner \"" + slot.info.code +
                                   "\" failed: " + eng::exceptionText(std::current_exception()));
          }
        }
      } else if (slot.state == SlotState::Idle || slot.state == SlotState::Loading) {
        setState(slot, SlotState::Ready);
      }
      if (cfg_.backoff.resetOnSuccess) slot.failuresInRow = 0;
      break;
    case UnitEvent::Error:
    case UnitEvent::LoadTimeOut:
      if (up) {
        takeBannerDown(true, at);
      } else if (slot.state == SlotState::Ready || slot.state == SlotState::Loading) {
        fail(slot, at);
      }
      break;
    default:  // clicks and closes of a banner change nothing here
      break;
  }
  updateNextDue();
}

void AdScene::ShowBanner() {
  armed_ = true;
  bannerWanted_ = true;
  if (bannerSlot_ < 0) putBannerUp(now());
  updateNextDue();
  answer();
}

void AdScene::HideBanner() {
  bannerWanted_ = false;
  if (bannerSlot_ >= 0) takeBannerDown(false, now());
  updateNextDue();
  answer();
}

// Prefers a Ready unit, else the first Idle one past its back-off, which loads while already
// marked Showing. loadDeadline then limits the wait for its ad. The cool-down does not hold
// banners back.
void AdScene::putBannerUp(double at) {
  if (blocked() || bannerSlot_ >= 0) return;
  int pick = pickReady();
  if (pick < 0) {
    for (int index : order_) {
      const Slot& slot = slots_[index];
      if (slot.state == SlotState::Idle && slot.unit && at >= slot.retryAt) {
        pick = index;
        break;
      }
    }
  }
  if (pick < 0) return;  // tried again when a back-off ends
  Slot& slot = slots_[pick];
  slot.bannerFilled = slot.state == SlotState::Ready;
  setState(slot, SlotState::Showing);
  slot.loadDeadline = at + cfg_.loadTimeoutSec;
  bannerSlot_ = pick;
  cap_.record(ADUtil::store, ADUtil::CurrentDay());
  try {
    slot.unit->ShowBanner();
  } catch (...) {
    DebugUtils::DebugError("AdTrader: showing banner \"" + slot.info.code +
                           "\" failed: " + eng::exceptionText(std::current_exception()));
    takeBannerDown(true, at);
  }
}

// Needs a banner up. bannerSlot_ and the state are reset before HideBanner, so an error reported
// from inside it changes nothing.
void AdScene::takeBannerDown(bool failed, double at) {
  const int index = bannerSlot_;
  bannerSlot_ = -1;
  Slot& slot = slots_[index];
  setState(slot, SlotState::Idle);
  slot.bannerFilled = false;
  try {
    slot.unit->HideBanner();
  } catch (...) {
    DebugUtils::DebugError("AdTrader: hiding banner \"" + slot.info.code +
                           "\" failed: " + eng::exceptionText(std::current_exception()));
  }
  if (failed) {
    // Must precede putBannerUp, which reads the new retryAt and passes over this unit while its
    // back-off lasts.
    fail(slot, at);
    // The next banner in the waterfall takes over at once.
    if (bannerWanted_) putBannerUp(at);
  } else {
    slot.retryAt = at;
  }
}

// disposed_ is emptied before the early return, so old units go even on idle frames. A new day
// zeroes nextDue_, letting a capped scene resume at once.
void AdScene::tick(double at, std::int64_t day) {
  disposed_.clear();
  if (day != cap_.day()) {
    cap_.load(ADUtil::store, day);
    nextDue_ = 0;
  }
  if (at < nextDue_) return;
  for (Slot& slot : slots_) {
    if (slot.state == SlotState::Loading && at >= slot.loadDeadline) {
      // Failed first: the unit's own report of the time-out then finds the
      // slot already handed over.
      fail(slot, at);
      try {
        slot.unit->OnLoadTimeOut();
      } catch (...) {
        DebugUtils::DebugError("AdTrader: ending the load of unit \"" + slot.info.code +
                               "\" failed: " + eng::exceptionText(std::current_exception()));
      }
    }
  }
  if (bannerSlot_ >= 0 && !slots_[bannerSlot_].bannerFilled && at >= slots_[bannerSlot_].loadDeadline) {
    takeBannerDown(true, at);
  }
  if (bannerWanted_ && bannerSlot_ < 0) putBannerUp(at);
  if (session_ && at >= session_->deadline) endShow(true, "did not close within its show time-out");
  pump(at);
  answer();
}

// A show in progress keeps its unit and session, so tick must go on being called until it ends.
// retired_ blocks further loads.
void AdScene::retire() {
  // A banner is not a show the player waits for the end of: it comes down
  // now, and the new deployment puts up its own.
  bannerWanted_ = false;
  if (bannerSlot_ >= 0) takeBannerDown(false, now());
  retired_ = true;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    const bool onScreen = slot.state == SlotState::Showing;
    if (onScreen || !slot.unit) continue;
    setState(slot, SlotState::Idle);
    slot.unit->Dispose();
    disposed_.push_back(std::move(slot.unit));
  }
  nextDue_ = 0;
}

// Unlike retire, this cuts a running show short. retired_ is set before the units are disposed, so
// a report made during Dispose cannot start a load. Callbacks run last.
void AdScene::teardown() {
  if (session_) {
    Session session = std::move(*session_);
    session_.reset();
    if (session.onResult) answers_.push_back([cb = std::move(session.onResult)] { cb(false); });
    if (session.onClose) answers_.push_back(std::move(session.onClose));
  }
  bannerSlot_ = -1;
  bannerWanted_ = false;
  retired_ = true;
  for (Slot& slot : slots_) {
    if (!slot.unit) continue;
    try {
      slot.unit->Dispose();
    } catch (...) {
      DebugUtils::DebugError("AdTrader: disposing unit \"" + slot.info.code +
                             "\" failed: " + eng::exceptionText(std::current_exception()));
    }
    disposed_.push_back(std::move(slot.unit));
  }
  answer();
}

// The loop uses a local list and no member after the swap, so a callback may queue new answers or
// destroy the scene.
void AdScene::answer() {
  if (answers_.empty()) return;
  std::vector<std::function<void()>> due;
  due.swap(answers_);
  for (auto& callback : due) callback();
}

}  // namespace glyph
