// One run of the window's checks on a thread of its own, so that the window
// goes on drawing while they read. A run is a list of checks (one for a
// button, all of them for Check all) read one after the other; its findings
// are kept aside and handed to the window only when the run has ended, so a
// cancelled run leaves the lists as they were.
//
// A run owns everything it reads through: the Env of each check and of its
// warnings are made for the run from the folder it was given, and the tables
// it borrows must outlive it (the controller keeps them until the run has
// ended). Nothing the window changes meanwhile (another folder, other
// settings) reaches a run that has started.
//
// The thread reports back once, through `done`, called on the run's thread
// when it has ended; everything else is read after that on the window's
// thread, or through the atomic counters while it runs.
#ifndef VELKARO_UI_CHECK_WORKER_H_
#define VELKARO_UI_CHECK_WORKER_H_

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/catalog.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/warnings.h"
#include "ui/held_lines.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// What the Env of a run is for: the check itself, or its warnings.
enum class EnvUse { kCheck, kWarnings };
// Makes the Env of the data folder `root`; NewDiskEnv unless a test gives
// its own.
using EnvMaker =
    std::function<std::unique_ptr<Env>(const std::string& root, EnvUse use)>;
EnvMaker DiskEnvMaker();

// A result list that keeps each finding in `findings`, marked a name
// mismatch when `mismatch`.
std::unique_ptr<ResultList> NewHeldList(HeldLines& findings, bool mismatch);

struct FurtherRunResult;  // ui/further_checks.h

// How one check of a run ended.
struct CheckRunResult {
  CheckKind check = CheckKind::kItems;
  // The findings of the check's three lists, in the order appended; after
  // an error, those appended before it.
  std::array<HeldLines, 3> lists;
  std::exception_ptr error;  // what stopped the check, or null
  std::optional<ErrorBox> error_box;  // the error as the box shows it
  // The warnings of the check's files; none when they could not be read,
  // with the reason in `warnings_error`.
  std::optional<std::vector<Warning>> warnings;
  std::string warnings_error;
};

class CheckWorker {
 public:
  // Starts the checks at once, in order, on the files of `root` with
  // `tables`, then, with `further_checks`, those of the folder's
  // velkaro.toml (ui/further_checks.h). `done` is called on the run's
  // thread when it has ended.
  // The built-in checks' lines take their memory from `line_blocks` where
  // given, which must outlive the results.
  CheckWorker(std::vector<CheckKind> checks, std::string root,
              CheckTables& tables, EnvMaker make_env,
              std::function<void()> done, bool further_checks = false,
              LineBlocks* line_blocks = nullptr, Catalog texts = Catalog());
  // Cancels the run and waits for its thread.
  ~CheckWorker();
  CheckWorker(const CheckWorker&) = delete;
  CheckWorker& operator=(const CheckWorker&) = delete;

  // Asks the run to stop before its next read; a cancelled run hands
  // nothing to the window.
  void Cancel() { cancelled_.store(true); }
  bool Cancelling() const { return cancelled_.load(); }
  bool Done() const { return done_.load(); }

  // While it runs: the check that reads (its place in the run; from the
  // number of built-in checks on, a further check), the bytes
  // it has read and the sum of its files' sizes.
  size_t Current() const { return current_.load(); }
  uint64_t BytesRead() const { return bytes_read_.load(); }
  uint64_t BytesTotal() const { return bytes_total_.load(); }

  // Once Done: how each check ended, or nothing when the run was cancelled.
  // Waits for the thread.
  std::optional<std::vector<CheckRunResult>> Take();
  // After Take gave results: what the further checks gave, or null when
  // the run had none to run.
  std::unique_ptr<FurtherRunResult> TakeFurther();

 private:
  class Progress;
  void Run(const std::vector<CheckKind>& checks, const std::string& root,
           CheckTables& tables, const EnvMaker& make_env, bool further_checks);
  void RunFurther(size_t first, const std::string& root, int max_records,
                  const EnvMaker& make_env);

  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<size_t> current_{0};
  std::atomic<uint64_t> bytes_read_{0};
  std::atomic<uint64_t> bytes_total_{0};
  std::function<void()> on_done_;
  LineBlocks* const line_blocks_;
  const Catalog texts_;  // for the error boxes it makes
  std::vector<CheckRunResult> results_;
  std::unique_ptr<FurtherRunResult> further_;
  std::thread thread_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_CHECK_WORKER_H_
