#include "checks/file_settle.h"

#include <algorithm>

#include "checks/errors.h"

namespace velkaro {

namespace {
// The shortest wait: file times are coarse on some file systems, and a
// shorter one would only spin.
constexpr int64_t kShortestWait = 10'000'000;
}  // namespace

SettlingEnv::SettlingEnv(Env& base, SettleTimes times)
    : EnvWrapper(base), base_(base), times_(times), deadline_(base.Now() + times.bound) {}

std::optional<FileStamp> SettlingEnv::WaitUntilSettled(const std::string& name) {
  std::optional<FileStamp> watched;  // as last seen, and since when
  int64_t watched_since = 0;
  for (;;) {
    const std::optional<FileStamp> stamp = base_.StampOf(name);
    if (!stamp) return std::nullopt;
    const int64_t now = base_.Now();
    if (watched != stamp) {
      watched = stamp;
      watched_since = now;
    }
    const int64_t left_alone = std::max(now - stamp->modified, int64_t{0});
    const int64_t watched_for = now - watched_since;
    if (left_alone >= times_.settle || watched_for >= times_.settle) return stamp;
    if (now >= deadline_) throw FileChangedError(name);
    // Until it is old enough, or has been seen unchanged long enough (a
    // time in the future), and no later than the bound.
    int64_t wait = times_.settle - std::max(left_alone, watched_for);
    wait = std::min(wait, deadline_ - now);
    base_.SleepFor(std::max(wait, kShortestWait));
  }
}

std::unique_ptr<SequentialFile> SettlingEnv::OpenForRead(const std::string& name) {
  const std::optional<FileStamp> stamp = WaitUntilSettled(name);
  std::unique_ptr<SequentialFile> file = base_.OpenForRead(name);
  opened_.push_back({name, stamp});
  return file;
}

void SettlingEnv::CheckUnchanged() {
  for (const Opened& file : opened_) {
    // A file that could not be looked at (an Env without stamps) is judged
    // by its reads alone.
    if (file.stamp && base_.StampOf(file.name) != file.stamp) {
      throw FileChangedError(file.name);
    }
  }
}

void SettlingEnv::Restart() {
  opened_.clear();
  deadline_ = base_.Now() + times_.bound;
}

void ReadSettled(SettlingEnv& env, const std::function<void()>& read,
                 const std::function<void()>& discard) {
  env.Restart();
  for (;;) {
    try {
      read();
      env.CheckUnchanged();
      return;
    } catch (const FileChangedError&) {
      discard();
      if (env.PastBound()) throw;
    }
    env.ForgetFiles();
  }
}

}  // namespace velkaro
