#include "ui/qt/check_run.h"

#include <memory>
#include <utility>

#include "checks/env.h"

namespace velkaro {
namespace {

class HeldList final : public ResultList {
 public:
  explicit HeldList(std::vector<HeldFinding>& findings) : findings_(findings) {}

  void append(const Finding& f) override {
    HeldFinding held;
    held.list = f.list;
    held.text = f.text;
    held.id = f.id;
    held.file = f.source.file;
    held.line = f.source.line;
    held.sysname = f.sysname;
    held.client_sysname = f.client_sysname;
    held.client_file = f.client.file;
    held.client_line = f.client.line;
    findings_.push_back(std::move(held));
  }

 private:
  std::vector<HeldFinding>& findings_;
};

}  // namespace

Finding HeldFinding::View() const {
  Finding f;
  f.list = list;
  f.text = text;
  f.id = id;
  f.source = {file, line};
  f.sysname = sysname;
  f.client_sysname = client_sysname;
  f.client = {client_file, client_line};
  return f;
}

// Tells the run how far the check has read, and asks it whether to stop.
class CheckRun::Progress final : public CheckProgress {
 public:
  explicit Progress(CheckRun& run) : run_(run) {}
  void BytesRead(uint64_t done, uint64_t total) override {
    run_.bytes_read_.store(done);
    run_.bytes_total_.store(total);
  }
  bool Cancelled() override { return run_.cancelled_.load(); }

 private:
  CheckRun& run_;
};

CheckRun::CheckRun(CheckKind check, std::string root, CheckTables& tables,
                   std::function<void()> done)
    : on_done_(std::move(done)) {
  thread_ = std::thread([this, check, root = std::move(root), &tables] {
    Run(check, root, tables);
  });
}

CheckRun::~CheckRun() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void CheckRun::Run(CheckKind check, const std::string& root,
                   CheckTables& tables) {
  // The warnings read the same files beside the check, on a thread (and an
  // Env) of their own, so that they cost the click little more than the
  // check alone on a machine with two cores.
  struct Lint {
    std::vector<Warning> warnings;
    bool read = false;
  };
  auto lint = std::make_shared<Lint>();
  std::thread linter([lint, check, root] {
    try {
      std::unique_ptr<Env> env = NewDiskEnv(root);
      lint->warnings = CheckWarnings(check, *env);
      lint->read = true;
    } catch (...) {
      // A file that cannot be read stops the check too, with its error.
    }
  });
  try {
    std::unique_ptr<Env> env = NewDiskEnv(root);
    HeldList first(result_.lists[0]), second(result_.lists[1]),
        third(result_.lists[2]);
    Progress progress(*this);
    RunCheck(check, *env, tables, first, second, third, &progress);
  } catch (...) {
    result_.error = std::current_exception();
  }
  if (cancelled_.load()) {
    // The warnings cannot be stopped halfway; they finish on their own,
    // keeping what they need alive, and their result goes unused.
    linter.detach();
  } else {
    linter.join();
    if (!result_.error) {
      result_.warnings = std::move(lint->warnings);
      result_.warnings_read = lint->read;
    }
  }
  if (cancelled_.load()) {
    result_ = CheckResult();
    result_.cancelled = true;
  }
  done_.store(true);
  if (on_done_) on_done_();
}

CheckResult CheckRun::Take() {
  if (thread_.joinable()) thread_.join();
  return std::move(result_);
}

}  // namespace velkaro
