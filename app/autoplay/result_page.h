// The result page as the player sees it: whether it is up, whether it shows
// a pass or a failure, which of its buttons stand fully grown on screen and
// where; and the player's choice among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vec.h"
#include "screens/finish.h"

namespace glyph::autoplay {

struct ResultButton {
  std::string name;  // the button object's name in the page
  eng::Vec2 centre;  // screen pixels
};

struct ResultPageView {
  bool shown = false;
  bool passed = false;  // the success content is up (else the failure content)
  std::vector<ResultButton> buttons;
};

// The page's buttons as the player tells them apart: by name.
namespace result_buttons {
inline constexpr std::string_view kNext = Finish::kNextLevelBtn;
inline constexpr std::string_view kNextBonus = Finish::kNextLevelBonus;
inline constexpr std::string_view kSpecialOffer = Finish::kSpecialLevelBtn;
inline constexpr std::string_view kIqOffer = Finish::kIqVideoBtn;
inline constexpr std::string_view kNoThanks = Finish::kNoThanksBtn;
// The failure button's own name, the last step of its path.
inline constexpr std::string_view kRetry =
    std::string_view(Finish::kFailButton).substr(std::string_view(Finish::kFailButton).rfind('/') + 1);
}  // namespace result_buttons

ResultPageView readResultPage(const Finish& page, eng::Vec2 screenSizePx);

// Which button to press, by index into `shown`: the retry after a failure,
// a next-level button, an offer while a video is ready to pay for it, else
// the no-thanks button. None while nothing suitable is up yet.
std::optional<std::size_t> chooseResultButton(const std::vector<std::string>& shown, bool videoReady);

}  // namespace glyph::autoplay
