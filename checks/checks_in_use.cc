/*
 * Fills the check and list tables once, at construction; Find, PlaceOf, List and ListKey then only
 * search or index them, and nothing shown changes them afterwards.
 */
#include "checks/checks_in_use.h"

#include <utility>

namespace velkaro {

ChecksInUse::ChecksInUse(std::shared_ptr<const CheckFile> further)
    : further_(std::move(further)) {
  int first_list = 1;
  auto add = [&](const CheckDescription& check, bool built_in) {
    const size_t place = checks_.size();
    // The check's place is taken before it is added, so each of its lists' check_place indexes
    // checks_: the third check added has place 2 and starts at list 7.
    checks_.push_back({&check, first_list, built_in});
    for (int i = 0; i < 3; ++i) {
      lists_.push_back(
          {first_list + i,
           built_in ? std::to_string(first_list + i)
                    : std::string(check.name) + "." + std::to_string(i + 1),
           check.name, i + 1, check.lists[static_cast<size_t>(i)].caption,
           place});
    }
    first_list += 3;
  };
  for (const CheckDescription* check : kBuiltInChecks) add(*check, true);
  if (further_ != nullptr) {
    for (const CheckDescription& check : further_->checks()) add(check, false);
  }
}

const CheckInUse* ChecksInUse::Find(std::string_view name) const {
  const size_t place = PlaceOf(name);
  return place < checks_.size() ? &checks_[place] : nullptr;
}

size_t ChecksInUse::PlaceOf(std::string_view name) const {
  for (size_t i = 0; i < checks_.size(); ++i) {
    if (checks_[i].check->name == name) return i;
  }
  return checks_.size();
}

const ListName* ChecksInUse::List(int number) const {
  // Lists are stored in number order with no gaps, so number n is at index n - 1: list 7 is
  // lists_[6].
  if (number < 1 || static_cast<size_t>(number) > lists_.size()) return nullptr;
  return &lists_[static_cast<size_t>(number - 1)];
}

std::string ChecksInUse::ListKey(int number) const {
  const ListName* list = List(number);
  return list != nullptr ? list->key : std::to_string(number);
}

}  // namespace velkaro
