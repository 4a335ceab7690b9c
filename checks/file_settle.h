// Data files that another program may be writing while a check reads them.
//
// On Windows no program can write a data file while a check has it open,
// but elsewhere nothing keeps writers out, and an editor, a copy or a build
// step that rewrites a file in pieces would let a check read half of it. A
// SettlingEnv tells such a file by its modification time: a file modified
// less than the settle time (half a second) before it would be opened is
// taken to be still being written, and is opened only once it has been
// left alone that long (a file dated in the future: once it has stayed the
// same that long). Every file opened is remembered with its size and time,
// and CheckUnchanged looks at them all once more when the check has read
// them. ReadSettled runs a check's reads again when a file changed while
// they ran, each time once the files have settled; a file that keeps
// changing for longer than the bound (a few seconds) stops the check with
// FileChangedError ("Script\npcdata.txt changed while it was read; check
// again"). Files left alone cost one look at each before and after.
//
// The clock, the waits and the looks go through the Env below, so tests
// give their own and nothing waits in them.
#ifndef VELKARO_CHECKS_FILE_SETTLE_H_
#define VELKARO_CHECKS_FILE_SETTLE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/env.h"

namespace velkaro {

struct SettleTimes {
  int64_t settle = 500'000'000;   // nanoseconds a file must be left alone
  int64_t bound = 3'000'000'000;  // nanoseconds a check waits at most
};

class SettlingEnv final : public EnvWrapper {
 public:
  // The files of `base`, which must outlive this Env. The bound counts from
  // here, or from the start of ReadSettled.
  explicit SettlingEnv(Env& base, SettleTimes times = {});

  // Opens `name` once it has settled. Throws IoError, and FileChangedError
  // when it has not settled within the bound.
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override;

  // Throws FileChangedError for the first file opened since the last
  // Restart or ForgetFiles whose size or modification time differ from
  // those it had when it was opened (or that is no longer there).
  void CheckUnchanged();

  // Forgets the files opened and starts the bound anew.
  void Restart();
  // Forgets the files opened, as a read that starts over does.
  void ForgetFiles() { opened_.clear(); }

  bool PastBound() { return base_.Now() >= deadline_; }

 private:
  struct Opened {
    std::string name;
    std::optional<FileStamp> stamp;  // nothing: it could not be looked at
  };

  // The stamp of `name` once it has been left alone for the settle time;
  // nothing when it cannot be looked at.
  std::optional<FileStamp> WaitUntilSettled(const std::string& name);

  Env& base_;
  SettleTimes times_;
  int64_t deadline_;
  std::vector<Opened> opened_;
};

// Runs `read`, which reads data files through `env`, then checks that none
// of them changed meanwhile. When one did (FileChangedError, from `read` or
// from that check), `discard` undoes what `read` did and `read` runs again,
// its files opened once they have settled, until the bound is past: then
// the FileChangedError passes to the caller. Other errors pass at once.
void ReadSettled(SettlingEnv& env, const std::function<void()>& read,
                 const std::function<void()>& discard);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_FILE_SETTLE_H_
