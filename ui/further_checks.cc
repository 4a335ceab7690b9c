#include "ui/further_checks.h"

#include <exception>
#include <utility>

#include "checks/check_run.h"
#include "checks/cp1251.h"
#include "checks/errors.h"

namespace velkaro {
namespace {

// The list's check and its place among the check's three lists.
std::optional<std::pair<size_t, size_t>> PlaceOf(int list, size_t count) {
  if (list < kFirstFurtherList) return std::nullopt;
  const size_t check = size_t(list - kFirstFurtherList) / 3;
  if (check >= count) return std::nullopt;
  return std::pair{check, size_t(list - kFirstFurtherList) % 3};
}

}  // namespace

FurtherRunResult RunFurtherChecks(const Catalog& texts, Env& env,
                                  const std::string& root,
                                  int max_records, CheckProgress& progress,
                                  const std::function<void(size_t)>& starting) {
  FurtherRunResult run;
  run.file = std::make_unique<CheckFile>(CheckFile::Read(env));
  if (progress.Cancelled()) throw CheckCancelled();
  const std::vector<CheckDescription>& checks = run.file->checks();
  for (size_t i = 0; i < checks.size(); ++i) {
    if (progress.Cancelled()) throw CheckCancelled();
    starting(i);
    CheckRunResult& result = run.checks.emplace_back();
    std::vector<Warning> warnings;
    try {
      const std::unique_ptr<ResultList> first = NewHeldList(result.lists[0], false),
                                        second = NewHeldList(result.lists[1], false),
                                        third = NewHeldList(result.lists[2], true);
      OneCheckTables tables(max_records);
      RunDescribedCheck(checks[i], FirstListOfFurtherCheck(i), env,
                        tables.For(checks[i]), tables.read_buffer, *first,
                        *second, *third, &progress, &warnings);
      result.warnings = std::move(warnings);
    } catch (const CheckCancelled&) {
      throw;
    } catch (const std::exception& e) {
      result.error = std::current_exception();
      result.error_box = ErrorBoxFor(texts, env, e, root);
    } catch (...) {
      result.error = std::current_exception();
      result.error_box =
          ErrorBox{std::string(texts.Tr("The check stopped.")), {}, {}, {}, {}, {}};
    }
  }
  return run;
}

void FurtherChecks::Forget() {
  file_.reset();
  lists_.clear();
  outcomes_.clear();
  warnings_.clear();
  file_time_.reset();
}

void FurtherChecks::Take(FurtherRunResult result, const ClockTime& time,
                         std::optional<ErrorBox>& first_error,
                         const std::string& root) {
  Forget();
  file_ = std::move(result.file);
  if (file_ == nullptr) return;
  file_time_ = time;
  if (!file_->errors().empty() && !first_error) {
    // Every cause at once, so that one edit can mend them all.
    ErrorBox box;
    for (const CheckFileError& error : file_->errors()) {
      if (!box.text.empty()) box.text += '\n';
      box.text += error.Text();
    }
    box.where = texts_.Tr("The further checks did not run; data folder: %1", {root});
    box.file = kCheckFileName;
    box.folder = root;
    first_error = std::move(box);
  }
  const size_t count = result.checks.size();
  lists_.resize(count);
  outcomes_.resize(count);
  warnings_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    CheckRunResult& run = result.checks[i];
    CheckOutcome outcome;
    outcome.time = time;
    for (size_t k = 0; k < 3; ++k) {
      lists_[i][k] = std::move(run.lists[k]);
      outcome.counts[k] = int64_t(lists_[i][k].size());
    }
    outcome.counted = true;
    if (run.error_box) {
      outcome.end = CheckOutcome::End::kFailed;
      outcome.error = run.error_box->text;
      if (!first_error) first_error = run.error_box;
    } else if (run.warnings) {
      warnings_[i] = std::move(*run.warnings);
      outcome.warnings = int64_t(warnings_[i].size());
    }
    outcomes_[i] = std::move(outcome);
  }
}

void FurtherChecks::Cancelled(const ClockTime& time) {
  for (std::optional<CheckOutcome>& outcome : outcomes_) {
    if (!outcome) continue;
    outcome->end = CheckOutcome::End::kCancelled;
    outcome->time = time;
  }
}

const std::vector<CheckFileError>& FurtherChecks::FileErrors() const {
  static const std::vector<CheckFileError> kNone;
  return file_ != nullptr ? file_->errors() : kNone;
}

HeldLines* FurtherChecks::Lines(int list) {
  const auto place = PlaceOf(list, lists_.size());
  return place ? &lists_[place->first][place->second] : nullptr;
}

const HeldLines* FurtherChecks::Lines(int list) const {
  const auto place = PlaceOf(list, lists_.size());
  return place ? &lists_[place->first][place->second] : nullptr;
}

const std::vector<Warning>* FurtherChecks::WarningsOf(int list) const {
  const auto place = PlaceOf(list, lists_.size());
  return place ? &warnings_[place->first] : nullptr;
}

void FurtherChecks::ClearList(int list) {
  const auto place = PlaceOf(list, lists_.size());
  if (!place) return;
  lists_[place->first][place->second].clear();
  if (outcomes_[place->first]) outcomes_[place->first]->counts[place->second] = 0;
}

std::vector<StatusPart> FurtherChecks::StatusParts() const {
  std::vector<StatusPart> parts;
  if (file_ == nullptr) return parts;
  const std::vector<CheckDescription>& checks = file_->checks();
  for (size_t i = 0; i < outcomes_.size() && i < checks.size(); ++i) {
    if (outcomes_[i]) {
      parts.push_back({StatusPart::Kind::kCheck,
                       CheckStatus(texts_, checks[i].name, *outcomes_[i])});
    }
  }
  const std::vector<CheckFileError>& errors = file_->errors();
  if (!errors.empty() && file_time_) {
    CheckOutcome failed;
    failed.end = CheckOutcome::End::kFailed;
    failed.time = *file_time_;
    failed.error = errors.front().Text();
    if (errors.size() > 1) {
      failed.error += " ";
      failed.error += texts_.TrN("(and %1 more)", "(and %1 more)", errors.size() - 1);
    }
    parts.push_back({StatusPart::Kind::kCheckFileError,
                     CheckStatus(texts_, kCheckFileName, failed)});
  }
  return parts;
}

std::string FurtherChecks::StatusText() const {
  std::string text;
  for (const StatusPart& part : StatusParts()) text += "    " + part.text;
  return text;
}

std::vector<MoreCheckSection> FurtherChecks::Sections() const {
  std::vector<MoreCheckSection> sections;
  if (file_ == nullptr) return sections;
  const std::vector<CheckDescription>& checks = file_->checks();
  for (size_t i = 0; i < checks.size() && i < lists_.size(); ++i) {
    MoreCheckSection section;
    section.heading = std::string(checks[i].name) + ": " +
                      Cp1251ToUtf8(checks[i].title);
    if (outcomes_[i]) {
      // "skills: the skill check · 12:03:04: no findings"
      const std::string status = CheckStatus(texts_, checks[i].name, *outcomes_[i]);
      section.heading += " \u00b7 " + status.substr(checks[i].name.size() + 1);
    }
    for (size_t k = 0; k < 3; ++k) {
      section.lists[k] = FirstListOfFurtherCheck(i) + int(k);
      section.captions[k] = Cp1251ToUtf8(checks[i].lists[k].caption);
    }
    sections.push_back(std::move(section));
  }
  return sections;
}

std::pair<std::string, std::string> FurtherChecks::NoChecksText() const {
  if (file_ == nullptr) {
    return {std::string(texts_.Tr("No further checks have run in this folder.")),
            std::string(texts_.Tr("Check all runs the checks that velkaro.toml "
                                  "beside Script and client describes."))};
  }
  if (!file_->errors().empty()) {
    std::string detail;
    for (const CheckFileError& error : file_->errors()) {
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
  std::vector<std::string> files = {kCheckFileName};
  if (file_ == nullptr) return files;
  for (const CheckDescription& check : file_->checks()) {
    ForEachFileOf(check, [&files](std::string_view f) { files.emplace_back(f); });
  }
  return files;
}

}  // namespace velkaro
