// How a tween reads and writes one value of its target, for values that sit
// behind a getter and a setter (a sprite's tint, a UI rectangle's anchored
// position, a progress bar's fill). The owner of the value supplies it; the
// tween library needs to know nothing else about the owner.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

template <class V>
struct Property {
  std::function<V()> get;
  std::function<void(V)> set;
};

// A property from an object's accessor pair, as
// `property(rect, &UiRect::anchorOffset, &UiRect::setAnchorOffset)`.
// It refers to the object, so the tween should be bound to that object (or
// its component) to die with it.
template <class T, class Getter, class Setter>
auto property(T& owner, Getter getter, Setter setter) {
  using V = std::decay_t<std::invoke_result_t<Getter, T&>>;
  return Property<V>{[&owner, getter] { return std::invoke(getter, owner); },
                     [&owner, setter](V v) { std::invoke(setter, owner, std::move(v)); }};
}

// A property for a plain data member, as `property(renderer, &SpriteView::color)`.
template <class T, class V>
Property<V> property(T& owner, V T::*member) {
  return {[&owner, member] { return owner.*member; }, [&owner, member](V v) { owner.*member = std::move(v); }};
}

}  // namespace eng
