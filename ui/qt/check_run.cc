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

CheckRun::CheckRun(CheckKind check, std::string root, int max_records,
                   std::function<void()> done)
    : on_done_(std::move(done)) {
  thread_ = std::thread([this, check, root = std::move(root), max_records] {
    Run(check, root, max_records);
  });
}

CheckRun::~CheckRun() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void CheckRun::Run(CheckKind check, const std::string& root, int) {
  // The warnings read the same files beside the check, on a thread (and an
  // Env) of their own, so that they cost the click little more than the
  // check alone on a machine with two cores.
  std::vector<Warning> warnings;
  bool warnings_read = false;
  std::thread lint([&] {
    try {
      std::unique_ptr<Env> env = NewDiskEnv(root);
      warnings = CheckWarnings(check, *env);
      warnings_read = true;
    } catch (...) {
      // A file that cannot be read stops the check too, with its error.
    }
  });
  try {
    std::unique_ptr<Env> env = NewDiskEnv(root);
    HeldList first(result_.lists[0]), second(result_.lists[1]),
        third(result_.lists[2]);
    RunCheck(check, *env, first, second, third);
  } catch (...) {
    result_.error = std::current_exception();
  }
  lint.join();
  if (!result_.error) {
    result_.warnings = std::move(warnings);
    result_.warnings_read = warnings_read;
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
