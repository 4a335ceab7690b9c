/*
 * Keeps what the last run that read velkaro.toml gave for its further checks, apart from the
 * built-in ones, and serves it to the window by list number. Take replaces all of this state with
 * a run's results and moves their lists and warnings in; Forget clears it and Cancelled marks it.
 * Lines, WarningsOf and ClearList map a list number to a further check and one of its three lists
 * through PlaceOf. The rest turn the state into status parts, section headings and captions, the
 * texts shown when there are no further checks, the files to watch, and a vertical layout of
 * sections.
 */
#include "ui/further_checks.h"

#include <exception>
#include <utility>

#include "checks/cp1251.h"
#include "checks/errors.h"

namespace velkaro {

// Maps a list number to a pair: the check's index among the further checks, and its list index 0
// to 2 (ListName's place counts from 1). If kBuiltInChecks had size 2, a list at check_place 3,
// place 2 would give (1, 1). Built-in lists, unknown numbers and checks past lists_ (as after
// Forget) give nothing.
std::optional<std::pair<size_t, size_t>> FurtherChecks::PlaceOf(int list) const {
  const ListName* name = checks_.List(list);
  if (name == nullptr || checks_[name->check_place].built_in) return std::nullopt;
  const size_t check = name->check_place - kBuiltInChecks.size();
  if (check >= lists_.size()) return std::nullopt;
  return std::pair{check, size_t(name->place - 1)};
}

void FurtherChecks::Forget() {
  known_ = false;
  checks_ = ChecksInUse();
  errors_.clear();
  lists_.clear();
  outcomes_.clear();
  warnings_.clear();
  file_time_.reset();
}

void FurtherChecks::Take(RunResults& run, const ClockTime& time,
                         std::optional<ErrorBox>& first_error,
                         const std::string& root) {
  // Forgets first, so a run that did not read velkaro.toml leaves nothing known and drops the last
  // run's further checks.
  Forget();
  if (!run.read_check_file) return;
  known_ = true;
  checks_ = run.checks;
  errors_ = run.check_file_errors;
  file_time_ = time;
  // Set only if no earlier error was kept, so the first error of a run is the one the box shows.
  if (!errors_.empty() && !first_error) {
    // Every cause at once, so that one edit can mend them all.
    ErrorBox box;
    for (const CheckFileError& error : errors_) {
      if (!box.text.empty()) box.text += '\n';
      box.text += error.Text();
    }
    // With no further check in use beyond the built-in ones, the box says the further checks did
    // not run.
    box.where = checks_.size() > kBuiltInChecks.size()
                    ? texts_.Tr("Data folder: %1", {root})
                    : texts_.Tr("The further checks did not run; data folder: %1",
                                {root});
    box.file = kCheckFileName;
    box.folder = root;
    first_error = std::move(box);
  }
  std::vector<CheckRunResult*> further;
  for (CheckRunResult& result : run.results) {
    if (result.check >= kBuiltInChecks.size()) further.push_back(&result);
  }
  // Every further check in use gets a slot, but only those with a result get an outcome. The rest
  // keep an empty one and add no status part.
  const size_t count = checks_.size() - kBuiltInChecks.size();
  lists_.resize(count);
  outcomes_.resize(count);
  warnings_.resize(count);
  for (CheckRunResult* ran : further) {
    const size_t i = ran->check - kBuiltInChecks.size();
    CheckRunResult& result = *ran;
    CheckOutcome outcome;
    outcome.time = time;
    for (size_t k = 0; k < 3; ++k) {
      // The lists are moved out of `run`, which loses them; the counts are taken from what was
      // moved in.
      lists_[i][k] = std::move(result.lists[k]);
      outcome.counts[k] = int64_t(lists_[i][k].size());
    }
    outcome.counted = true;
    // A failed check keeps its counts but no warnings. Its box becomes first_error only if none
    // was kept.
    if (result.error_box) {
      outcome.end = CheckOutcome::End::kFailed;
      outcome.error = result.error_box->text;
      if (!first_error) first_error = result.error_box;
    } else if (result.warnings) {
      warnings_[i] = std::move(*result.warnings);
      outcome.warnings = int64_t(warnings_[i].size());
    }
    outcomes_[i] = std::move(outcome);
  }
}

void FurtherChecks::Cancelled(const ClockTime& time) {
  // Only checks that have an outcome change. Their counts stay, and their end and time become the
  // cancel's.
  for (std::optional<CheckOutcome>& outcome : outcomes_) {
    if (!outcome) continue;
    outcome->end = CheckOutcome::End::kCancelled;
    outcome->time = time;
  }
}

const std::vector<CheckFileError>& FurtherChecks::FileErrors() const {
  return errors_;
}

// The pointer stays valid only until the next Take or Forget, both of which clear or resize
// lists_.
HeldLines* FurtherChecks::Lines(int list) {
  const auto place = PlaceOf(list);
  return place ? &lists_[place->first][place->second] : nullptr;
}

const HeldLines* FurtherChecks::Lines(int list) const {
  const auto place = PlaceOf(list);
  return place ? &lists_[place->first][place->second] : nullptr;
}

const std::vector<Warning>* FurtherChecks::WarningsOf(int list) const {
  const auto place = PlaceOf(list);
  // All three lists of a check share its one warnings vector.
  return place ? &warnings_[place->first] : nullptr;
}

void FurtherChecks::ClearList(int list) {
  const auto place = PlaceOf(list);
  if (!place) return;
  lists_[place->first][place->second].clear();
  // The outcome's count is set to zero too, so the status shows the cleared list as empty.
  if (outcomes_[place->first]) outcomes_[place->first]->counts[place->second] = 0;
}

std::vector<StatusPart> FurtherChecks::StatusParts() const {
  std::vector<StatusPart> parts;
  if (!known_) return parts;
  for (size_t i = 0; i < outcomes_.size(); ++i) {
    const std::string_view name = checks_[kBuiltInChecks.size() + i].check->name;
    if (outcomes_[i]) {
      parts.push_back({StatusPart::Kind::kCheck, CheckStatus(texts_, name, *outcomes_[i])});
    }
  }
  // The file's errors add one part with the first error's text. Three errors give the first's text
  // and "(and 2 more)", in the plural form the language's rule picks. The part needs the time Take
  // set.
  if (!errors_.empty() && file_time_) {
    CheckOutcome failed;
    failed.end = CheckOutcome::End::kFailed;
    failed.time = *file_time_;
    failed.error = errors_.front().Text();
    if (errors_.size() > 1) {
      failed.error += " ";
      failed.error += texts_.TrN("(and %1 more)", "(and %1 more)", errors_.size() - 1);
    }
    parts.push_back({StatusPart::Kind::kCheckFileError,
                     CheckStatus(texts_, kCheckFileName, failed)});
  }
  return parts;
}

std::string FurtherChecks::StatusText() const {
  std::string text;
  // Each part is preceded by four spaces, so the parts stand apart from each other and from any
  // text before them.
  for (const StatusPart& part : StatusParts()) text += "    " + part.text;
  return text;
}

std::vector<MoreCheckSection> FurtherChecks::Sections() const {
  std::vector<MoreCheckSection> sections;
  for (size_t i = 0; i < lists_.size(); ++i) {
    const CheckInUse& in_use = checks_[kBuiltInChecks.size() + i];
    const CheckDescription& check = *in_use.check;
    MoreCheckSection section;
    section.heading = std::string(check.name) + ": " + Cp1251ToUtf8(check.title);
    if (outcomes_[i]) {
      // "skills: the skill check · 12:03:04: no findings"
      const std::string status = CheckStatus(texts_, check.name, *outcomes_[i]);
      // The status begins with the check's name and the one character after it, which the heading
      // already shows. Both are cut off before the status is appended after a middle dot.
      section.heading += " \u00b7 " + status.substr(check.name.size() + 1);
    }
    for (size_t k = 0; k < 3; ++k) {
      // A further check's three lists are the list numbers first_list, first_list + 1 and
      // first_list + 2.
      const ListName& list = *checks_.List(in_use.first_list + int(k));
      section.lists[k] = list.number;
      section.keys[k] = list.key;
      section.captions[k] = Cp1251ToUtf8(list.caption);
    }
    sections.push_back(std::move(section));
  }
  return sections;
}

std::pair<std::string, std::string> FurtherChecks::NoChecksText() const {
  // Covers three cases: no run has read velkaro.toml yet, the file could not be read, or the file
  // has no further checks.
  if (!known_) {
    return {std::string(texts_.Tr("No further checks have run in this folder.")),
            std::string(texts_.Tr("Check all runs the checks that velkaro.toml "
                                  "beside Script and client describes."))};
  }
  if (!errors_.empty()) {
    std::string detail;
    for (const CheckFileError& error : errors_) {
      if (!detail.empty()) detail += '\n';
      detail += error.Text();
    }
    return {std::string(texts_.Tr("The further checks could not be read.")), detail};
  }
  return {std::string(texts_.Tr("This data folder has no further checks.")),
          std::string(texts_.Tr("They are described in velkaro.toml beside "
                                "Script and client."))};
}

std::vector<std::string> FurtherChecks::WatchedFiles() const {
  // velkaro.toml comes first, then the files of each further check in use; files of the built-in
  // checks are not added.
  std::vector<std::string> files = {kCheckFileName};
  for (const CheckInUse& check : checks_.checks()) {
    if (check.built_in) continue;
    ForEachFileOf(*check.check, [&files](std::string_view f) { files.emplace_back(f); });
  }
  return files;
}

SectionLayout LayOutSections(const std::vector<MoreCheckSection>& sections, int margin,
                             int text_height, int list_height) {
  // Rows are stacked down from a top margin. A list row is followed by `margin`, a heading or
  // caption by 3. With margin 8, text height 20 and list height 100, a heading sits at 8, its
  // first caption at 31, that list at 54 and the next caption at 162. Height ends after the last
  // list's margin, or is just `margin` when there are no sections.
  SectionLayout layout;
  layout.height = margin;
  const auto add = [&](SectionRow::Kind kind, const std::string& text, int list) {
    const bool is_list = kind == SectionRow::Kind::kList;
    const int height = is_list ? list_height : text_height;
    layout.rows.push_back({kind, text, list, layout.height, height});
    layout.height += height + (is_list ? margin : 3);
  };
  for (const MoreCheckSection& section : sections) {
    // A heading row carries list 0; caption and list rows carry their own list's number.
    add(SectionRow::Kind::kHeading, section.heading, 0);
    for (size_t k = 0; k < section.lists.size(); ++k) {
      add(SectionRow::Kind::kCaption, section.captions[k], section.lists[k]);
      add(SectionRow::Kind::kList, "", section.lists[k]);
    }
  }
  return layout;
}

}  // namespace velkaro
