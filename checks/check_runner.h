// The one way a check is run, for velkaro-check, both windows and the
// tests.
//
// A CheckRun is one run on one data folder, through the folder's Env. It
// knows the checks in use (checks/checks_in_use.h): the built-in ones, then,
// once ReadCheckFile has read the folder's velkaro.toml, its further checks.
// Run then runs the checks asked for, each into the lists and the warnings
// its caller gives, in the set of tables the caller lends (RunTables, kept
// from one run to the next). Each check opens all of its files, reads them
// once for its records and its warnings, and only then compares; its files
// are read as data files being saved by another program are: a file
// modified just now is opened once it has been left alone, and the reads
// start over when a file changed under them (checks/file_settle.h), until a
// bound after which the check stops with FileChangedError. When the run
// ends, every file is looked at once more: one that changed after its check
// had read it stops that check with FileChangedError too.
//
// velkaro.toml is read as a data file too: opened once it has settled and
// read again when it changed while it was read. When it has changed by the
// end of the run, the checks that ran may not be those it now describes:
// the run then says so as an error of the file ("… velkaro.toml: changed
// while the checks ran; check again"), never as fewer checks.
//
// An error stops only the check it comes from, whose lists and warnings are
// then emptied again; Run hands it back. CheckCancelled, which a
// CheckProgress asks for, stops the whole run.
#ifndef VELKARO_CHECKS_CHECK_RUNNER_H_
#define VELKARO_CHECKS_CHECK_RUNNER_H_

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "checks/check_file.h"
#include "checks/check_progress.h"
#include "checks/check_tables.h"
#include "checks/checks_in_use.h"
#include "checks/env.h"
#include "checks/file_settle.h"
#include "checks/finding.h"
#include "checks/warnings.h"

namespace velkaro {

// What one check of a run appends to.
struct CheckOutput {
  // Its three lists; all null for its warnings alone, read without tables.
  std::array<ResultList*, 3> lists{};
  // Where its warnings go, from the same read; null: none are read.
  std::vector<Warning>* warnings = nullptr;
  // Empties what the lists were given, for reads that start over and after
  // an error; the warnings are emptied by the run.
  std::function<void()> discard;
};

// How a run tells its caller how far it is, and how the caller stops it.
class RunProgress : public CheckProgress {
 public:
  // The check at `index` of the checks asked for starts to read.
  virtual void CheckStarts(size_t index) { (void)index; }
};

class CheckRun {
 public:
  // A run on the data folder of `env`, which must outlive it.
  explicit CheckRun(Env& env, SettleTimes times = {});
  ~CheckRun();
  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;

  // Reads the folder's velkaro.toml; its checks follow the built-in ones.
  void ReadCheckFile();
  // Takes `file` instead, one that is not the folder's (velkaro-check
  // --checks), which the run does not look at again.
  void UseCheckFile(CheckFile file);

  const ChecksInUse& checks() const { return checks_; }
  // The errors of the further checks' file: its own, and after Run, its
  // change while the checks ran. The file gave no checks when it has one
  // of its own.
  const std::vector<CheckFileError>& CheckFileErrors() const { return file_errors_; }

  // Runs the checks at the places `which` of checks() (each once) in that
  // order, the i-th into outputs[i] with the tables tables.For(which[i]);
  // gives what stopped each, null for one that ended well. Once a check is
  // cancelled the rest do not run and get CheckCancelled too. With
  // `beside`, an Env of the same folder, the checks after the first run in
  // turn on a thread of their own through it, beside the first (on a
  // machine with two cores `all` takes about as long as its longer part);
  // `progress` must then be null. Throws only std::bad_alloc.
  std::vector<std::exception_ptr> Run(std::span<const size_t> which,
                                      RunTables& tables,
                                      std::span<const CheckOutput> outputs,
                                      RunProgress* progress = nullptr,
                                      Env* beside = nullptr);

  // Looks at velkaro.toml once more, as Run does when it ends, for a caller
  // that uses the checks without running them (velkaro-check checks): a
  // change since it was read is an error of the file. Says so once.
  void LookAtCheckFileAgain();

 private:
  std::exception_ptr RunOne(Env& env, const CheckInUse& check,
                            OneCheckTables* tables, const CheckOutput& output,
                            CheckProgress* progress,
                            std::unique_ptr<SettlingEnv>& settled);

  Env& env_;
  SettleTimes times_;
  ChecksInUse checks_;
  std::vector<CheckFileError> file_errors_;
  // The Env velkaro.toml was read through, which remembers its stamp.
  std::unique_ptr<SettlingEnv> check_file_env_;
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_RUNNER_H_
