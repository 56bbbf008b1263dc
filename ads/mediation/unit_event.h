// What a unit reports to the library, after it was brought to the main thread.
#pragma once

#include <string_view>

namespace glyph {

enum class UnitEvent { Loaded, Error, LoadTimeOut, Impression, Click, Reward, Close };

std::string_view toString(UnitEvent event);

}  // namespace glyph
