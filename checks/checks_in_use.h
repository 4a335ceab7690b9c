// The checks in use in a data folder and the numbers and names of their
// lists: the one place that numbers them. The built-in checks come first,
// their lists numbered 1 to 6 and named so ("3"); the further checks of the
// folder's velkaro.toml (checks/check_file.h) follow in the file's order,
// three lists each, numbered on from 7 and named after their check
// ("skills.1", "skills.2", "skills.3"). Every report form, the window's
// status line, its report and its "More checks…" window take the numbers
// and names from here.
#ifndef VELKARO_CHECKS_CHECKS_IN_USE_H_
#define VELKARO_CHECKS_CHECKS_IN_USE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_description.h"
#include "checks/check_file.h"

namespace velkaro {

// One check in use and where its lists begin.
struct CheckInUse {
  const CheckDescription* check;
  int first_list;  // its lists are first_list to first_list + 2
  bool built_in;
};

// One list of a check in use.
struct ListName {
  int number;                // from 1
  std::string key;           // "3", "skills.1": how reports name it
  std::string_view check;    // "items", "skills"
  int place;                 // 1 to 3 among its check's lists
  std::string_view caption;  // Windows-1251
  size_t check_place;        // its check's place among the checks in use
};

class ChecksInUse {
 public:
  // The built-in checks alone.
  ChecksInUse() : ChecksInUse(nullptr) {}
  // The built-in checks, then those of `further` (none when it is null or
  // has an error), which the object keeps.
  explicit ChecksInUse(std::shared_ptr<const CheckFile> further);

  const std::vector<CheckInUse>& checks() const { return checks_; }
  size_t size() const { return checks_.size(); }
  const CheckInUse& operator[](size_t place) const { return checks_[place]; }
  // The check named `name`, or null.
  const CheckInUse* Find(std::string_view name) const;
  // The place of the check named `name`, or size().
  size_t PlaceOf(std::string_view name) const;

  // Every list, list 1 first.
  const std::vector<ListName>& lists() const { return lists_; }
  // The list numbered `number`, or null.
  const ListName* List(int number) const;
  // Its key; the number itself for a list not in use.
  std::string ListKey(int number) const;

  // The further checks' file, or null when none was read.
  const CheckFile* further() const { return further_.get(); }

 private:
  std::shared_ptr<const CheckFile> further_;
  std::vector<CheckInUse> checks_;
  std::vector<ListName> lists_;
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECKS_IN_USE_H_
