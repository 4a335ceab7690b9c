// One run of the window's checks on a thread of its own, so that the window
// goes on drawing while they read. A run is a list of built-in checks (one
// for a button, both for Check all), and for Check all the further checks
// of the folder's velkaro.toml after them, all run by the one runner
// (checks/check_runner.h): each check's files settled, read once for its
// records and its warnings. Its findings are kept aside and handed to the
// window only when the run has ended, so a cancelled run leaves the lists
// as they were.
//
// A run owns everything it reads through: its Env is made for the run from
// the folder it was given, and the tables it borrows must outlive it (the
// controller keeps them from one run to the next). Nothing the window
// changes meanwhile (another folder, other settings) reaches a run that has
// started.
//
// The thread reports back once, through `done`, called on the run's thread
// when it has ended; everything else is read after that on the window's
// thread, or through the atomic counters while it runs.
#ifndef VELKARO_UI_CHECK_WORKER_H_
#define VELKARO_UI_CHECK_WORKER_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checks/check_file.h"
#include "checks/check_tables.h"
#include "checks/checks_in_use.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/warnings.h"
#include "ui/catalog.h"
#include "ui/held_lines.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// Makes the Env of the data folder `root`; NewDiskEnv unless a test gives
// its own.
using EnvMaker = std::function<std::unique_ptr<Env>(const std::string& root)>;
EnvMaker DiskEnvMaker();

// The files of `base` (which must outlive it), whose waits end with
// CheckCancelled once `cancelled` is set; every other query is `base`'s own.
std::unique_ptr<Env> NewCancellableEnv(Env& base, const std::atomic<bool>& cancelled);

// A result list that keeps each finding in `findings`, marked a name
// mismatch when `mismatch`.
std::unique_ptr<ResultList> NewHeldList(HeldLines& findings, bool mismatch);

// How one check of a run ended.
struct CheckRunResult {
  size_t check = 0;  // its place among the run's checks in use
  // The findings of the check's three lists, in the order appended; none
  // after an error.
  std::array<HeldLines, 3> lists;
  std::exception_ptr error;  // what stopped the check, or null
  std::optional<ErrorBox> error_box;  // the error as the box shows it
  // The warnings of the check's files, from the check's own read; none
  // after an error.
  std::optional<std::vector<Warning>> warnings;
};

// What a run that was not cancelled gave.
struct RunResults {
  // The checks in use in the run: the built-in ones, and after a read of
  // velkaro.toml its checks, which the results' places and list numbers
  // refer to.
  ChecksInUse checks;
  bool read_check_file = false;
  std::vector<CheckFileError> check_file_errors;
  // In the order the checks ran: the built-in ones asked for, then the
  // further ones.
  std::vector<CheckRunResult> results;
};

class CheckWorker {
 public:
  // Starts the checks at once, in order, on the files of `root` with
  // `tables`: the built-in checks at the places `checks` of kButtons, then,
  // with `further_checks`, those of the folder's velkaro.toml. `done` is
  // called on the run's thread when it has ended. The built-in checks'
  // lines take their memory from `line_blocks` where given, which must
  // outlive the results.
  CheckWorker(std::vector<size_t> checks, std::string root, RunTables& tables,
              EnvMaker make_env, std::function<void()> done,
              bool further_checks = false, LineBlocks* line_blocks = nullptr,
              Catalog texts = Catalog());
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
  // number of built-in checks asked for on, a further check), the bytes it
  // has read and the sum of its files' sizes.
  size_t Current() const { return current_.load(); }
  uint64_t BytesRead() const { return bytes_read_.load(); }
  uint64_t BytesTotal() const { return bytes_total_.load(); }

  // Once Done: what the run gave, or nothing when it was cancelled. Waits
  // for the thread.
  std::optional<RunResults> Take();

 private:
  class Progress;
  void Run(const std::vector<size_t>& checks, const std::string& root,
           RunTables& tables, const EnvMaker& make_env, bool further_checks);

  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<size_t> current_{0};
  std::atomic<uint64_t> bytes_read_{0};
  std::atomic<uint64_t> bytes_total_{0};
  std::function<void()> on_done_;
  LineBlocks* const line_blocks_;
  const Catalog texts_;  // for the error boxes it makes
  std::optional<RunResults> results_;
  std::thread thread_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_CHECK_WORKER_H_
