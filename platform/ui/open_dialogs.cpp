/*
 * Keeps the open dialogs in one shared list, newest at the back. Each enrolment finds its entry by
 * id through a weak pointer, so entries may shift and the list may go first.
 */
#include "platform/ui/open_dialogs.h"

#include <algorithm>
#include <utility>

namespace eng {

OpenDialogs::Enrolment::Enrolment(Enrolment&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}

OpenDialogs::Enrolment& OpenDialogs::Enrolment::operator=(Enrolment&& other) noexcept {
  if (this != &other) {
    // Takes the old entry off before its id is overwritten, or nothing could remove it later. When
    // a dialog enrols again, the new entry is already at the back and stays.
    leave();
    list_ = std::move(other.list_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

OpenDialogs::Enrolment::~Enrolment() { leave(); }

bool OpenDialogs::Enrolment::active() const {
  const auto list = list_.lock();
  return list && std::any_of(list->begin(), list->end(), [&](const Entry& e) { return e.id == id_; });
}

void OpenDialogs::Enrolment::leave() {
  if (const auto list = list_.lock()) std::erase_if(*list, [&](const Entry& e) { return e.id == id_; });
  list_.reset();
  id_ = 0;
}

OpenDialogs::Enrolment OpenDialogs::opened(std::string name, std::function<void()> close) {
  // Ids start at 1, so the 0 of an empty enrolment matches no entry.
  const std::uint64_t id = next_++;
  list_->push_back({id, std::move(name), std::move(close)});
  return Enrolment(list_, id);
}

std::string OpenDialogs::closeNewest() {
  if (list_->empty()) return {};
  // Off the list first: the dialog's close usually lets go of its enrolment,
  // and may open another dialog.
  Entry top = std::move(list_->back());
  list_->pop_back();
  if (top.close) top.close();
  return top.name;
}

std::string OpenDialogs::newest() const { return list_->empty() ? std::string() : list_->back().name; }

}  // namespace eng
