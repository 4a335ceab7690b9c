// The window's further checks: those a data folder's velkaro.toml describes
// (checks/check_file.h). Check all reads the file anew through the run's Env
// and runs each of its checks after the built-in ones; their lists live here,
// numbered as velkaro-check numbers them (FirstListOfFurtherCheck), and the
// "More checks…" window shows them under their captions.
//
// A file with an error gives no checks; its error is shown as a check's
// error is, and the built-in checks keep their lines.
#ifndef VELKARO_UI_FURTHER_CHECKS_H_
#define VELKARO_UI_FURTHER_CHECKS_H_

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/check_file.h"
#include "checks/check_progress.h"
#include "checks/env.h"
#include "ui/catalog.h"
#include "ui/check_worker.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// What one run of the further checks gave.
struct FurtherRunResult {
  // The descriptions; the results' findings own their bytes, but the
  // captions and names are read from here.
  std::unique_ptr<CheckFile> file;
  // By place in file->checks(); `check` is unused.
  std::vector<CheckRunResult> checks;
};

// Reads kCheckFileName through `env` and runs each of its checks in tables
// of `max_records` slots, each with its warnings from the same read.
// `starting(i)` is called before check i reads. Throws CheckCancelled when
// `progress` says so; any other error ends only the check it stops.
FurtherRunResult RunFurtherChecks(const Catalog& texts, Env& env,
                                  const std::string& root,
                                  int max_records, CheckProgress& progress,
                                  const std::function<void(size_t)>& starting);

// One further check as the "More checks…" window shows it.
struct MoreCheckSection {
  // "skills: the skill check · 12:03:04: no findings", UTF-8
  std::string heading;
  std::array<int, 3> lists{};  // the list numbers, for the line commands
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
  // take theirs. The outcomes get `time`; a failed check's error goes into
  // `first_error` when it holds none yet.
  void Take(FurtherRunResult result, const ClockTime& time,
            std::optional<ErrorBox>& first_error, const std::string& root);
  // A cancelled Check all leaves the lists and says so in the status.
  void Cancelled(const ClockTime& time);

  // Whether a Check all has read velkaro.toml in this folder.
  bool Known() const { return file_ != nullptr; }
  const std::vector<CheckFileError>& FileErrors() const;
  size_t Count() const { return lists_.size(); }

  // Lists are numbered from kFirstFurtherList on; null for a list that is
  // not there.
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
  Catalog texts_;
  std::unique_ptr<CheckFile> file_;
  std::vector<std::array<HeldLines, 3>> lists_;
  std::vector<std::optional<CheckOutcome>> outcomes_;
  std::vector<std::vector<Warning>> warnings_;
  std::optional<ClockTime> file_time_;  // when the file's error was found
};

}  // namespace velkaro

#endif  // VELKARO_UI_FURTHER_CHECKS_H_
