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
  try {
    std::unique_ptr<Env> env = NewDiskEnv(root);
    HeldList first(result_.lists[0]), second(result_.lists[1]),
        third(result_.lists[2]);
    RunCheck(check, *env, first, second, third);
    if (!cancelled_.load()) {
      // Warnings are told only for files that the check read cleanly; a
      // file that cannot be read now leaves them untold.
      try {
        result_.warnings = CheckWarnings(check, *env);
        result_.warnings_read = true;
      } catch (const std::exception&) {
        result_.warnings.clear();
      }
    }
  } catch (...) {
    result_.error = std::current_exception();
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
