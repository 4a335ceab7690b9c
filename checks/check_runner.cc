/*
 * Runs the chosen checks of one data folder, each through its own SettlingEnv so that its reads
 * start over when a file changes, and hands back per check the exception that stopped it.
 * ReadCheckFile or UseCheckFile sets checks_ before Run. Run runs check 0 on the calling thread
 * and the rest in turn on a thread through `beside` when one can be started, else after check 0 on
 * this thread. Once all have ended, each finished check's Env is asked again whether its files
 * changed, then velkaro.toml is looked at once more.
 */
#include "checks/check_runner.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

#include "checks/check_run.h"
#include "checks/errors.h"

namespace velkaro {

CheckRun::CheckRun(Env& env, SettleTimes times) : env_(env), times_(times) {}

CheckRun::~CheckRun() = default;

void CheckRun::ReadCheckFile() {
  // The Env is kept after the read, so its stamp of velkaro.toml serves the look at the end of
  // Run.
  check_file_env_ = std::make_unique<SettlingEnv>(env_, times_);
  auto file = std::make_shared<CheckFile>();
  try {
    // The second lambda empties the result when ReadSettled starts the read over.
    ReadSettled(
        *check_file_env_, [&] { *file = CheckFile::Read(*check_file_env_); },
        [&] { *file = CheckFile(); });
  } catch (const FileChangedError&) {
    // Still being written when the bound had passed.
    file_errors_.push_back({env_.DiskPath(kCheckFileName), 0,
                            "changed while it was read; check again"});
    // With no Env kept, LookAtCheckFileAgain does nothing, so this error is the only one said
    // about the file.
    check_file_env_.reset();
    checks_ = ChecksInUse();
    return;
  }
  file_errors_ = file->errors();
  checks_ = ChecksInUse(std::move(file));
}

void CheckRun::UseCheckFile(CheckFile file) {
  // An Env left from an earlier read is dropped, so a file given this way is never looked at
  // again.
  check_file_env_.reset();
  file_errors_ = file.errors();
  checks_ = ChecksInUse(std::make_shared<const CheckFile>(std::move(file)));
}

void CheckRun::LookAtCheckFileAgain() {
  if (check_file_env_ == nullptr) return;
  try {
    check_file_env_->CheckUnchanged();
  } catch (const FileChangedError&) {
    file_errors_.push_back({env_.DiskPath(kCheckFileName), 0,
                            "changed while the checks ran; check again"});
  }
  // Reset even when nothing changed, so a later call returns at once and the error is added at
  // most once.
  check_file_env_.reset();  // said once
}

std::exception_ptr CheckRun::RunOne(Env& env, const CheckInUse& check,
                                    OneCheckTables* tables,
                                    const CheckOutput& output,
                                    CheckProgress* progress,
                                    std::unique_ptr<SettlingEnv>& settled) {
  // A null first list means warnings alone: no tables and no RunDescribedCheck.
  const bool lists = output.lists[0] != nullptr;
  // Serves both ReadSettled's restarts and any exception, so a failed check leaves its lists and
  // warnings empty.
  auto discard = [&] {
    if (output.discard) output.discard();
    if (output.warnings != nullptr) output.warnings->clear();
  };
  try {
    auto settling = std::make_unique<SettlingEnv>(env, times_);
    SettlingEnv& files = *settling;
    ReadSettled(
        files,
        [&] {
          if (!lists) {
            if (output.warnings != nullptr) {
              *output.warnings = LintCheckFiles(files, *check.check);
            }
            return;
          }
          RunDescribedCheck(*check.check, check.first_list, files, *tables,
                            *output.lists[0], *output.lists[1],
                            *output.lists[2], progress, output.warnings);
        },
        discard);
    // Kept only after success; Run asks it once more at its end.
    settled = std::move(settling);  // its files, for the look at the end
    return nullptr;
  } catch (...) {
    discard();
    return std::current_exception();
  }
}

std::vector<std::exception_ptr> CheckRun::Run(
    std::span<const size_t> which, RunTables& tables,
    std::span<const CheckOutput> outputs, RunProgress* progress, Env* beside) {
  std::vector<std::exception_ptr> errors(which.size());
  std::vector<std::unique_ptr<SettlingEnv>> settled(which.size());
  size_t places = 0;
  // One more than the largest place: which = {2, 5} gives 6, so For(2) and For(5) on two threads
  // find room and resize nothing.
  for (size_t place : which) places = std::max(places, place + 1);
  tables.MakeRoom(places);  // then each thread makes its own checks' sets
  // Shared by both threads; once set, each check not yet started gets CheckCancelled without
  // running.
  std::atomic<bool> cancelled{false};
  auto run = [&](size_t i, Env& env) {
    if (cancelled) {
      errors[i] = std::make_exception_ptr(CheckCancelled());
      return;
    }
    if (progress != nullptr) {
      if (progress->Cancelled()) {
        cancelled = true;
        errors[i] = std::make_exception_ptr(CheckCancelled());
        return;
      }
      progress->CheckStarts(i);
    }
    const bool lists = outputs[i].lists[0] != nullptr;
    try {
      errors[i] = RunOne(env, checks_[which[i]],
                         lists ? &tables.For(which[i]) : nullptr, outputs[i],
                         progress, settled[i]);
    } catch (...) {  // no memory for the tables
      errors[i] = std::current_exception();
    }
    // Called after an error too, so with kUntilTheCheckEnds the set is freed as soon as its check
    // ends.
    if (lists) tables.CheckEnded(which[i]);
    if (errors[i]) {
      try {
        // Rethrown only to learn its type: a CheckCancelled stops the rest of the run.
        std::rethrow_exception(errors[i]);
      } catch (const CheckCancelled&) {
        cancelled = true;
      } catch (...) {
      }
    }
  };
  auto run_rest = [&](Env& env) {
    for (size_t i = 1; i < which.size(); ++i) run(i, env);
  };
  std::thread beside_thread;
  // A second thread runs checks 1 onward while this one runs check 0; with one check it is not
  // made.
  if (beside != nullptr && which.size() >= 2) {
    try {
      beside_thread = std::thread(run_rest, std::ref(*beside));
    } catch (const std::system_error&) {
      // No thread to be had: the checks run in turn.
    }
  }
  if (!which.empty()) run(0, env_);
  if (beside_thread.joinable()) {
    beside_thread.join();
  } else {
    run_rest(env_);
  }
  // A file that changed after its check had read it, while the others
  // read theirs: that check's lines may no longer be the files'.
  for (size_t i = 0; i < which.size(); ++i) {
    // A failed check already has its error and has no settled Env.
    if (errors[i] || settled[i] == nullptr) continue;
    try {
      settled[i]->CheckUnchanged();
    } catch (const FileChangedError&) {
      if (outputs[i].discard) outputs[i].discard();
      if (outputs[i].warnings != nullptr) outputs[i].warnings->clear();
      errors[i] = std::current_exception();
    }
  }
  // Last, after every check, so a change to velkaro.toml during the run is caught.
  LookAtCheckFileAgain();
  return errors;
}

}  // namespace velkaro
