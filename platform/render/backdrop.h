// A calm vertical gradient painted behind the world, on the camera's object,
// in place of the camera's flat background colour.
#pragma once

#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace eng {

class Backdrop : public ComponentOf<Backdrop> {
 public:
  Color top = Color::white();
  Color bottom = Color::white();
};

}  // namespace eng
