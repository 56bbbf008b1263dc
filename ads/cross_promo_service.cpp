/*
 * Keeps a weighted list of promotions and draws one at random for whoever set OnReady. Waking
 * claims the process-wide slot, seeds the generator and reads the packaged catalogue, and
 * setPromos stores the list with its total weight. LoadNext draws through RandomGet and passes the
 * result on; GetVideo opens a promotion's clip. List and total must change together, because a
 * draw is made against the total and then walked over the list.
 */
#include "ads/cross_promo_service.h"

#include "platform/base/log.h"
#include "platform/os/os_services.h"
#include "platform/resources/resources.h"
#include "platform/runtime/random_seeds.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/video/video_decoder.h"

namespace glyph {

CrossPromoService::CrossPromoService() = default;
CrossPromoService::CrossPromoService(const CrossPromoService& other)
    : ComponentOf(other), Promos(other.Promos), TotalWeight(other.TotalWeight), OnReady(other.OnReady) {}
CrossPromoService::~CrossPromoService() = default;

CrossPromoService& CrossPromoService::Instance(eng::World& world) {
  if (CrossPromoService* live = instance_.get()) return *live;
  eng::SceneObject& object = world.create("CrossPromoService");
  world.keepAcrossScenes(object);
  // Its awake step claims the role and reads the catalogue.
  return object.add<CrossPromoService>();
}

void CrossPromoService::awake() {
  // A second component waking while one is live stops here: it neither takes the slot nor reads
  // the catalogue.
  if (instance_.get()) return;
  instance_ = weakAs<CrossPromoService>();
  random_.seed(services().get<eng::RandomSeeds>().next());
  loadCatalogue();
}

void CrossPromoService::onDestroy() {
  // Only the holder empties the slot, so destroying a duplicate does not unseat the live service.
  if (instance_.sameTarget(this)) instance_.reset();
}

void CrossPromoService::loadCatalogue() {
  eng::Log& log = services().get<eng::Log>();
  std::optional<nlohmann::json> document = services().get<eng::Resources>().json(kCatalogue);
  if (!document) return;  // the resources said why
  std::optional<std::vector<PromoFile>> promos =
      PromoFile::ListFromJson(*document, std::string(kCatalogue) + ".json", log);
  if (!promos) return;
  // Must come before setPromos, or the total would still include the weight of the removed entry.
  // Without OS services the package name is unknown and the list stays whole.
  if (auto* os = services().find<eng::OsServices>()) RemoveOwnPackage(*promos, os->packageIdentifier());
  setPromos(std::move(*promos));
  if (Promos.empty()) log.warning("cross promo: the catalogue has nothing to promote");
}

void CrossPromoService::setPromos(std::vector<PromoFile> promos) {
  Promos = std::move(promos);
  TotalWeight = SumWeights(Promos);
}

void CrossPromoService::RemoveOwnPackage(std::vector<PromoFile>& promos, std::string_view ownPackage) {
  for (auto it = promos.begin(); it != promos.end(); ++it) {
    if (it->package == ownPackage) {
      // Erasing invalidates the iterator, so the loop must not go on after this.
      promos.erase(it);
      return;
    }
  }
}

float CrossPromoService::SumWeights(const std::vector<PromoFile>& promos) {
  float total = 0;
  for (const PromoFile& promo : promos) total += promo.weight;
  return total;
}

// With weights 1, 3, 2 and r = 3.5 the running sums are 1 and 4, so index 1 is returned. The bound
// is inclusive: r = 1 still gives index 0.
std::optional<std::size_t> CrossPromoService::PickByWeight(const std::vector<PromoFile>& promos, float r) {
  float sum = 0;
  for (std::size_t i = 0; i < promos.size(); ++i) {
    sum += promos[i].weight;
    if (sum >= r) return i;
  }
  return std::nullopt;
}

std::optional<PromoFile> CrossPromoService::RandomGet() {
  if (Promos.empty()) return std::nullopt;
  if (TotalWeight > 0) {
    // The running sum ends on exactly TotalWeight (same order, same type),
    // so any draw up to the total, inclusive, is reached.
    const float r = std::uniform_real_distribution<float>(0, TotalWeight)(random_);
    std::optional<std::size_t> index = PickByWeight(Promos, r);
    if (!index) return std::nullopt;
    return Promos[*index];
  }
  // Without a positive total the weights cannot steer the draw, so each entry gets the same
  // chance. The bound size() - 1 relies on the empty list having been turned away above.
  return Promos[std::uniform_int_distribution<std::size_t>(0, Promos.size() - 1)(random_)];
}

void CrossPromoService::LoadNext() {
  std::optional<PromoFile> next = RandomGet();
  // An empty pick is handed over too, so the listener learns that there is nothing to show.
  if (OnReady) OnReady(next);
}

eng::VideoDecoder* CrossPromoService::decoder() {
  if (!world()) return nullptr;
  // The shared decoder is looked up on each call and wins over the service's own, which is made
  // once, on first need, and then reused. The caller gets a borrowed pointer in both cases.
  if (auto* shared = services().find<eng::VideoDecoder>()) return shared;
  if (!decoder_)
    decoder_ = std::make_unique<eng::VideoDecoder>(services().get<eng::Resources>(), services().get<eng::Log>());
  return decoder_.get();
}

std::unique_ptr<eng::ClipPlayer> CrossPromoService::GetVideo(const PromoFile& promo) {
  if (promo.videoUrl.empty()) return nullptr;
  eng::VideoDecoder* videos = decoder();
  if (!videos) return nullptr;
  std::string why;
  return videos->open(std::string(kVideoFolder) + promo.videoUrl, why);
}

}  // namespace glyph
