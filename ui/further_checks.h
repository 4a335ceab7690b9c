// The window's further checks: those a data folder's velkaro.toml describes
// (checks/check_file.h), which Check all runs after the built-in ones
// (ui/check_worker.h). Their lists live here, numbered and named as the
// checks in use number them (checks/checks_in_use.h), and the "More
// checks…" window shows them under their captions.
//
// A file with an error gives no checks; its error is shown as a check's
// error is, and the built-in checks keep their lines.
#ifndef VELKARO_UI_FURTHER_CHECKS_H_
#define VELKARO_UI_FURTHER_CHECKS_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/check_file.h"
#include "checks/checks_in_use.h"
#include "ui/catalog.h"
#include "ui/check_worker.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// One further check as the "More checks…" window shows it.
struct MoreCheckSection {
  // "skills: the skill check · 12:03:04: no findings", UTF-8
  std::string heading;
  std::array<int, 3> lists{};  // the list numbers, for the line commands
  std::array<std::string, 3> keys;      // "skills.1", as reports name them
  std::array<std::string, 3> captions;  // UTF-8
};

// The window's further checks: what the last Check all in this folder found.
class FurtherChecks {
 public:
  // Its texts (status, headings, boxes) in the language of `texts`.
  explicit FurtherChecks(Catalog texts = Catalog()) : texts_(texts) {}

  // Before any Check all in the folder, or after another folder was set.
  void Forget();
  // Takes what a finished Check all gave, as the built-in checks' lists
  // take theirs: the further checks' results of `run` (those past the
  // built-in checks). The outcomes get `time`; a failed check's error, or
  // the file's, goes into `first_error` when it holds none yet.
  void Take(RunResults& run, const ClockTime& time,
            std::optional<ErrorBox>& first_error, const std::string& root);
  // A cancelled Check all leaves the lists and says so in the status.
  void Cancelled(const ClockTime& time);

  // Whether a Check all has read velkaro.toml in this folder.
  bool Known() const { return known_; }
  const std::vector<CheckFileError>& FileErrors() const;
  size_t Count() const { return lists_.size(); }

  // Lists are numbered as the checks in use number them; null for a list
  // that is not a further check's.
  HeldLines* Lines(int list);
  const HeldLines* Lines(int list) const;
  // The warnings of the check that list `list` belongs to.
  const std::vector<Warning>* WarningsOf(int list) const;
  // Empties a list, and its count in the status line.
  void ClearList(int list);

  const std::vector<std::vector<Warning>>& Warnings() const { return warnings_; }
  // Each check's status ("skills 12:03:04: …") and the file's error, each
  // after four spaces, as the status line joins its parts.
  std::string StatusText() const;
  // The same as the status line's parts.
  std::vector<StatusPart> StatusParts() const;
  std::vector<MoreCheckSection> Sections() const;
  // What "More checks…" says when there is no list to show: text, detail.
  std::pair<std::string, std::string> NoChecksText() const;
  // The files a watch looks at besides the built-in ones: velkaro.toml and
  // the files of its checks, as the Env names them.
  std::vector<std::string> WatchedFiles() const;

 private:
  // The place among the further checks of list `list`'s check and the
  // list's place among its three.
  std::optional<std::pair<size_t, size_t>> PlaceOf(int list) const;

  Catalog texts_;
  bool known_ = false;
  ChecksInUse checks_;
  std::vector<CheckFileError> errors_;
  std::vector<std::array<HeldLines, 3>> lists_;
  std::vector<std::optional<CheckOutcome>> outcomes_;
  std::vector<std::vector<Warning>> warnings_;
  std::optional<ClockTime> file_time_;  // when the file's error was found
};

// A row of the "More checks…" window, top to bottom: each section's
// heading, then for each of its lists a caption and the list itself.
struct SectionRow {
  enum class Kind { kHeading, kCaption, kList } kind;
  std::string text;  // a heading's or a caption's, UTF-8
  int list = 0;      // a caption's or a list's list; 0 for a heading
  int top = 0, height = 0;
};

// The rows of `sections` laid out in the sizes given (at 96 dpi): `margin`
// above the first and below each list, a few pixels below each text.
struct SectionLayout {
  std::vector<SectionRow> rows;
  int height = 0;  // of them all, the margins included
};
SectionLayout LayOutSections(const std::vector<MoreCheckSection>& sections, int margin,
                             int text_height, int list_height);

}  // namespace velkaro

#endif  // VELKARO_UI_FURTHER_CHECKS_H_
