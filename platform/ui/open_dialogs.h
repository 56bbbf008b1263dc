// The dialogs and cards open on top of the game (the settings page, a
// prompt, an ad that may be closed), newest last, so that the back key
// (Escape on the desktop) closes the one on top and nothing else. A dialog
// enrols when it opens and holds the answer; letting go of it (closing, or
// the dialog going away) takes it off the list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class OpenDialogs {
  struct Entry {
    std::uint64_t id;
    std::string name;
    std::function<void()> close;
  };
  using List = std::vector<Entry>;

 public:
  // Held by an open dialog. Moving it moves the enrolment; dropping it (or
  // assigning an empty one) takes the dialog off the list. It may outlive
  // the list safely.
  class Enrolment {
   public:
    Enrolment() = default;
    // A copy of an open dialog (a cloned component) is not open itself.
    Enrolment(const Enrolment&) {}
    Enrolment& operator=(const Enrolment&) = delete;
    Enrolment(Enrolment&& other) noexcept;
    Enrolment& operator=(Enrolment&& other) noexcept;
    ~Enrolment();
    bool active() const;

   private:
    friend class OpenDialogs;
    Enrolment(std::weak_ptr<List> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
    void leave();
    std::weak_ptr<List> list_;
    std::uint64_t id_ = 0;
  };

  OpenDialogs() : list_(std::make_shared<List>()) {}
  OpenDialogs(const OpenDialogs&) = delete;
  OpenDialogs& operator=(const OpenDialogs&) = delete;

  // A dialog that has just opened; close is what its own close button does.
  // A dialog opened again while enrolled should replace its enrolment, which
  // moves it to the top.
  [[nodiscard]] Enrolment opened(std::string name, std::function<void()> close);

  // Closes the newest open dialog through its own close and answers its
  // name; empty when none is open (then nothing happens).
  std::string closeNewest();

  std::size_t count() const { return list_->size(); }
  // The newest dialog's name; empty when none.
  std::string newest() const;

 private:
  std::shared_ptr<List> list_;
  std::uint64_t next_ = 1;
};

}  // namespace eng
