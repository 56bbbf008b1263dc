// The cross-promotion catalogue: the promoted apps packaged with the game
// (this app itself left out), and the random pick, by weight, of the one to
// show next. One per process, on its own object kept across scenes; the
// catalogue is read when it wakes up.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "ads/promo_file.h"
#include "platform/scene/component.h"
#include "platform/scene/weak.h"

namespace eng {
class ClipPlayer;
class VideoDecoder;
class World;
}  // namespace eng

namespace glyph {

class CrossPromoService : public eng::ComponentOf<CrossPromoService> {
 public:
  static constexpr std::string_view kCatalogue = "Json/promo/GooglePlayPromo";
  static constexpr std::string_view kVideoFolder = "Video/";

  // The live service; made on a new object "CrossPromoService", kept across
  // scenes, when there is none.
  static CrossPromoService& Instance(eng::World& world);
  // The live service, or null.
  static CrossPromoService* Instance() { return instance_.get(); }

  std::vector<PromoFile> Promos;
  float TotalWeight = 0;
  // Answered by LoadNext with the pick; empty when there is nothing to pick.
  std::function<void(const std::optional<PromoFile>&)> OnReady;

  // Picks the next promotion and hands it to OnReady.
  void LoadNext();
  std::optional<PromoFile> RandomGet();
  // The promotion's clip "Video/" + videoUrl, opened through the world's
  // video decoder (or the service's own when the world offers none); null,
  // and the panel plays nothing, when it names none or the clip cannot be
  // opened (the decoder says why, once).
  std::unique_ptr<eng::ClipPlayer> GetVideo(const PromoFile& promo);

  // The catalogue's rules, on plain data.
  // Removes the first entry of this package, only that one: a second is a
  // mistake of the catalogue that stays visible.
  static void RemoveOwnPackage(std::vector<PromoFile>& promos, std::string_view ownPackage);
  // Summed in list order, as PickByWeight walks, so a draw of the whole
  // total is reached by the last entry.
  static float SumWeights(const std::vector<PromoFile>& promos);
  // The first entry whose running sum of weights reaches r; empty when the
  // walk ends below r.
  static std::optional<std::size_t> PickByWeight(const std::vector<PromoFile>& promos, float r);

  CrossPromoService();
  // A copy has the catalogue but not the decoder.
  CrossPromoService(const CrossPromoService& other);
  ~CrossPromoService() override;

  // Replaces the catalogue, for a world that is not given the packaged one.
  void setPromos(std::vector<PromoFile> promos);

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void loadCatalogue();
  eng::VideoDecoder* decoder();

  std::mt19937 random_;
  std::unique_ptr<eng::VideoDecoder> decoder_;  // only when the world has none
  inline static eng::Weak<CrossPromoService> instance_;
};

}  // namespace glyph
