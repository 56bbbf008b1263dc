// A timeline of tweens, intervals and callbacks played as one. Internal to
// the tween library; Sequence is its handle.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_node.h"

namespace eng {
class Log;
}  // namespace eng

namespace eng::detail {

class SequenceNode final : public Node {
 public:
  // A sequence takes its target from its first tween unless given one;
  // refused changes are reported to the log.
  SequenceNode(TweenTarget fixedTarget, Log* log);

  // Nothing can change once the sequence plays or sits in another sequence;
  // such changes are refused (and logged).
  bool open(const char* change) const;
  // The child must be a fresh free node: not started, not in a sequence.
  void add(double at, const std::shared_ptr<Node>& child);
  void addCallback(double at, std::function<void()> callback);
  void addInterval(double seconds);

 protected:
  void render(double local, bool callbacks) override;
  void release() override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<Node> child;     // a tween or a sequence, or
    std::function<void()> callback;  // a callback
    bool done = false;
  };
  void place(Item item);

  std::vector<Item> items_;  // by start time, then in the order added
  bool targetChosen_;
  Log* log_;
};

}  // namespace eng::detail
