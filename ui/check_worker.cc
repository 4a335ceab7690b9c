/*
 * Runs a CheckWorker's checks on a thread of their own and turns how each one ended into a
 * CheckRunResult. The constructor starts the thread. The thread makes the folder's Env, wraps it
 * in a CancellableEnv, gives each check three HeldList outputs that point into its result, and
 * hands them all to one CheckRun. While the run reads, Progress writes the worker's atomic
 * counters. Errors become ErrorBoxes in the catalog's language. Cancel, the env's waits, the
 * runner's Cancelled query and a CheckCancelled error all share the one cancelled_ flag, and once
 * it is set Take hands nothing on.
 */
#include "ui/check_worker.h"

#include <algorithm>
#include <utility>

#include "checks/check_progress.h"
#include "checks/check_runner.h"
#include "checks/cp1251.h"
#include "checks/errors.h"

namespace velkaro {
namespace {

// Adapts a check's ResultList output to HeldLines. It holds only a reference, so the HeldLines
// (one of a CheckRunResult's lists) must outlive it. Every finding it takes carries the one
// mismatch flag it was made with.
class HeldList final : public ResultList {
 public:
  HeldList(HeldLines& findings, bool mismatch)
      : findings_(findings), mismatch_(mismatch) {}

  void append(const Finding& f) override { findings_.Add(f, mismatch_); }

 private:
  HeldLines& findings_;
  bool mismatch_;
};

// The folder's Env, whose waits for files being saved end once the run is
// cancelled, so that Cancel and closing the window need not wait for them.
class CancellableEnv final : public EnvWrapper {
 public:
  CancellableEnv(Env& base, const std::atomic<bool>& cancelled)
      : EnvWrapper(base), cancelled_(cancelled) {}
  void SleepFor(int64_t nanoseconds) override {
    // Waits in slices of 20 ms and checks the flag before each slice, so a cancel ends a wait
    // within one slice. A 50 ms wait sleeps 20, 20 and 10 ms; a cancel during the first slice
    // throws at the start of the second.
    constexpr int64_t kSlice = 20'000'000;
    while (nanoseconds > 0) {
      if (cancelled_.load()) throw CheckCancelled();
      const int64_t slice = std::min(nanoseconds, kSlice);
      target().SleepFor(slice);
      nanoseconds -= slice;
    }
  }

 private:
  const std::atomic<bool>& cancelled_;
};

}  // namespace

std::unique_ptr<ResultList> NewHeldList(HeldLines& findings, bool mismatch) {
  return std::make_unique<HeldList>(findings, mismatch);
}

std::unique_ptr<Env> NewCancellableEnv(Env& base, const std::atomic<bool>& cancelled) {
  return std::make_unique<CancellableEnv>(base, cancelled);
}

EnvMaker DiskEnvMaker() {
  return [](const std::string& root) { return NewDiskEnv(root); };
}

// Tells the run how far the check has read, and asks it whether to stop.
class CheckWorker::Progress final : public RunProgress {
 public:
  explicit Progress(CheckWorker& run) : run_(run) {}
  // A new check starts its byte counts from zero, so the counters show the new check's bytes and
  // not the last one's.
  void CheckStarts(size_t index) override {
    run_.current_.store(index);
    run_.bytes_read_.store(0);
    run_.bytes_total_.store(0);
  }
  void BytesRead(uint64_t done, uint64_t total) override {
    run_.bytes_read_.store(done);
    run_.bytes_total_.store(total);
  }
  // The runner polls this; it reads the same flag that Cancel sets and CancellableEnv checks.
  bool Cancelled() override { return run_.cancelled_.load(); }

 private:
  CheckWorker& run_;
};

CheckWorker::CheckWorker(std::vector<size_t> checks, std::string root,
                         RunTables& tables, EnvMaker make_env,
                         std::function<void()> done, bool further_checks,
                         LineBlocks* line_blocks, Catalog texts)
    : on_done_(std::move(done)), line_blocks_(line_blocks), texts_(texts) {
  // The thread starts in the body, after every member it uses (texts_, on_done_, line_blocks_) is
  // set up. `tables` is captured by reference and must outlive the run; the other arguments are
  // moved into the lambda.
  thread_ = std::thread([this, checks = std::move(checks),
                         root = std::move(root), &tables,
                         make_env = std::move(make_env), further_checks] {
    Run(checks, root, tables, make_env, further_checks);
  });
}

CheckWorker::~CheckWorker() {
  // Cancelling first makes the join end soon, since both the waits and the runner stop at the
  // flag.
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void CheckWorker::Run(const std::vector<size_t>& checks,
                      const std::string& root, RunTables& tables,
                      const EnvMaker& make_env, bool further_checks) {
  RunResults run_results;
  std::vector<CheckRunResult>& results = run_results.results;
  std::unique_ptr<Env> disk;
  try {
    // If this throws, only the built-in checks asked for get results, each with the same error,
    // and velkaro.toml is not read.
    disk = make_env(root);
  } catch (const std::exception& e) {
    // No Env for the folder: each built-in check says why.
    for (size_t check : checks) {
      CheckRunResult& result = results.emplace_back();
      result.check = check;
      result.error = std::current_exception();
      result.error_box = ErrorBox{Cp1251ToUtf8(WithFullStop(e.what())),
                                  texts_.Tr("Data folder: %1", {ShownName(root)}), {}, {}, {}, {}};
    }
  }
  if (disk != nullptr) {
    try {
      CancellableEnv env(*disk, cancelled_);
      CheckRun run(env);
      if (further_checks) {
        run.ReadCheckFile();
        run_results.read_check_file = true;
      }
      // The built-in checks asked for come first, then every check of velkaro.toml, whose places
      // in run.checks() start after the built-in ones.
      std::vector<size_t> which = checks;
      for (size_t i = kBuiltInChecks.size(); further_checks && i < run.checks().size(); ++i) {
        which.push_back(i);
      }
      // Sized once here and never resized afterwards, because the outputs and the held lists keep
      // pointers into its elements.
      results.resize(which.size());
      std::vector<std::unique_ptr<ResultList>> held;
      std::vector<CheckOutput> outputs(which.size());
      for (size_t i = 0; i < which.size(); ++i) {
        CheckRunResult& result = results[i];
        result.check = which[i];
        result.warnings.emplace();
        if (which[i] < kBuiltInChecks.size()) {
          // Only built-in checks draw their line memory from line_blocks_.
          for (HeldLines& lines : result.lists) lines.TakeBlocksFrom(line_blocks_);
        }
        for (size_t k = 0; k < 3; ++k) {
          // Each check gets three lists; the third (k == 2) is the one that marks name mismatches.
          held.push_back(NewHeldList(result.lists[k], k == 2));
          outputs[i].lists[k] = held.back().get();
        }
        outputs[i].warnings = &*result.warnings;
        // Given to the runner as the check's way to empty all three of its lists.
        outputs[i].discard = [&result] {
          for (HeldLines& lines : result.lists) lines.clear();
        };
      }
      Progress progress(*this);
      const std::vector<std::exception_ptr> errors =
          run.Run(which, tables, outputs, &progress);
      for (size_t i = 0; i < which.size(); ++i) {
        CheckRunResult& result = results[i];
        result.error = errors[i];
        if (!result.error) continue;
        // A failed check keeps no warnings.
        result.warnings.reset();
        try {
          std::rethrow_exception(result.error);
        } catch (const CheckCancelled&) {
          // A cancel that ends a check makes the whole run count as cancelled, so none of its
          // results are handed on.
          cancelled_.store(true);
        } catch (const std::exception& e) {
          result.error_box = ErrorBoxFor(texts_, env, e, root);
          // The folder's name as the system gave it may be no UTF-8.
          for (std::string* text : {&result.error_box->where, &result.error_box->missing}) {
            *text = ShownName(*text);
          }
        } catch (...) {
          result.error_box = ErrorBox{std::string(texts_.Tr("The check stopped.")), {}, {}, {}, {}, {}};
        }
      }
      run_results.check_file_errors = run.CheckFileErrors();
      run_results.checks = run.checks();
    } catch (const std::exception& e) {
      // No memory for the run itself: every check stopped.
      for (CheckRunResult& result : results) {
        result.error = std::current_exception();
        result.warnings.reset();
        result.error_box = ErrorBox{Cp1251ToUtf8(WithFullStop(e.what())),
                                    texts_.Tr("Data folder: %1", {ShownName(root)}), {}, {}, {}, {}};
      }
    }
  }
  // results_ is written before done_ is set, and done_ is set before on_done_ runs, so the
  // callback already sees Done. A cancelled run stores nothing.
  if (!cancelled_.load()) results_ = std::move(run_results);
  done_.store(true);
  if (on_done_) on_done_();
}

std::optional<RunResults> CheckWorker::Take() {
  // Joining first blocks until Run has ended. A Cancel made even after the run ended still makes
  // this return nothing.
  if (thread_.joinable()) thread_.join();
  if (cancelled_.load()) return std::nullopt;
  return std::move(results_);
}

}  // namespace velkaro
