// A check run on a thread of its own, so that the window goes on drawing
// while it reads: its findings are kept aside and reach the list boxes only
// when the check has ended well, so a check that is cancelled or stopped by
// an error leaves the lists as they were. The thread reads through an Env
// and tables of its own; the window runs one check at a time.
#ifndef VELKARO_UI_QT_CHECK_RUN_H_
#define VELKARO_UI_QT_CHECK_RUN_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "checks/check_tables.h"
#include "checks/finding.h"
#include "checks/warnings.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// A finding that owns its bytes, to cross from the check's thread.
struct HeldFinding {
  int list = 0;
  std::string text, id, file, sysname, client_sysname, client_file;
  int64_t line = 0, client_line = 0;

  // Views into this finding, valid while it lives.
  Finding View() const;
};

struct CheckResult {
  // The findings of the button's three lists, in the order appended.
  std::array<std::vector<HeldFinding>, 3> lists;
  // The warnings of the check's files, read after a check that ended well.
  std::vector<Warning> warnings;
  bool warnings_read = false;  // false when the files could not be read again
  std::exception_ptr error;  // what stopped the check, or null
  bool cancelled = false;
};

// What a check that the user cancelled throws to whoever waits for it.
class CheckRunCancelled final : public std::exception {
 public:
  const char* what() const noexcept override { return "cancelled"; }
};

class CheckRun {
 public:
  // Starts `check` on the files of the folder `root` (as NewDiskEnv takes
  // it) at once, with `tables`, which are the check's until it has ended;
  // `done` is called on the check's thread when it has ended.
  CheckRun(CheckKind check, std::string root, CheckTables& tables,
           std::function<void()> done);
  // Waits for the check's thread.
  ~CheckRun();
  CheckRun(const CheckRun&) = delete;
  CheckRun& operator=(const CheckRun&) = delete;

  bool Done() const { return done_.load(); }
  // The bytes read so far in this check and the sum of its files' sizes.
  uint64_t BytesRead() const { return bytes_read_.load(); }
  uint64_t BytesTotal() const { return bytes_total_.load(); }
  // Asks the check to stop; it leaves no finding.
  void Cancel() { cancelled_.store(true); }

  // The result, once Done; waits for the thread.
  CheckResult Take();

 private:
  void Run(CheckKind check, const std::string& root, CheckTables& tables);

  class Progress;

  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<uint64_t> bytes_read_{0};
  std::atomic<uint64_t> bytes_total_{0};
  std::function<void()> on_done_;
  CheckResult result_;
  std::thread thread_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_CHECK_RUN_H_
