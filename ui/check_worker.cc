#include "ui/check_worker.h"

#include <utility>

#include "checks/check_progress.h"
#include "checks/cp1251.h"
#include "checks/errors.h"
#include "ui/further_checks.h"

namespace velkaro {
namespace {

class HeldList final : public ResultList {
 public:
  HeldList(HeldLines& findings, bool mismatch)
      : findings_(findings), mismatch_(mismatch) {}

  void append(const Finding& f) override { findings_.Add(f, mismatch_); }

 private:
  HeldLines& findings_;
  bool mismatch_;
};

// The files of an Env that stop at their next read once the run is
// cancelled, so that the warnings, which take no CheckProgress, stop too.
class CancellableFile final : public SequentialFile {
 public:
  CancellableFile(std::unique_ptr<SequentialFile> file,
                  const std::atomic<bool>& cancelled)
      : file_(std::move(file)), cancelled_(cancelled) {}
  size_t Read(char* buf, size_t n) override {
    if (cancelled_.load()) throw CheckCancelled();
    return file_->Read(buf, n);
  }
  uint64_t Size() const override { return file_->Size(); }
  void Close() override { file_->Close(); }

 private:
  std::unique_ptr<SequentialFile> file_;
  const std::atomic<bool>& cancelled_;
};

class CancellableEnv final : public Env {
 public:
  CancellableEnv(std::unique_ptr<Env> env, const std::atomic<bool>& cancelled)
      : env_(std::move(env)), cancelled_(cancelled) {}
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    if (cancelled_.load()) throw CheckCancelled();
    return std::make_unique<CancellableFile>(env_->OpenForRead(name),
                                             cancelled_);
  }
  std::string DiskPath(const std::string& name) override {
    return env_->DiskPath(name);
  }
  std::optional<MissingPart> FindMissingPart(const std::string& name) override {
    return env_->FindMissingPart(name);
  }

 private:
  std::unique_ptr<Env> env_;
  const std::atomic<bool>& cancelled_;
};

}  // namespace

std::unique_ptr<ResultList> NewHeldList(HeldLines& findings, bool mismatch) {
  return std::make_unique<HeldList>(findings, mismatch);
}

EnvMaker DiskEnvMaker() {
  return [](const std::string& root, EnvUse) { return NewDiskEnv(root); };
}

// Tells the run how far the check has read, and asks it whether to stop.
class CheckWorker::Progress final : public CheckProgress {
 public:
  explicit Progress(CheckWorker& run) : run_(run) {}
  void BytesRead(uint64_t done, uint64_t total) override {
    run_.bytes_read_.store(done);
    run_.bytes_total_.store(total);
  }
  bool Cancelled() override { return run_.cancelled_.load(); }

 private:
  CheckWorker& run_;
};

CheckWorker::CheckWorker(std::vector<CheckKind> checks, std::string root,
                         CheckTables& tables, EnvMaker make_env,
                         std::function<void()> done, bool further_checks,
                         LineBlocks* line_blocks, Catalog texts)
    : on_done_(std::move(done)), line_blocks_(line_blocks), texts_(texts) {
  thread_ = std::thread([this, checks = std::move(checks),
                         root = std::move(root), &tables,
                         make_env = std::move(make_env), further_checks] {
    Run(checks, root, tables, make_env, further_checks);
  });
}

CheckWorker::~CheckWorker() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void CheckWorker::Run(const std::vector<CheckKind>& checks,
                      const std::string& root, CheckTables& tables,
                      const EnvMaker& make_env, bool further_checks) {
  for (size_t i = 0; i < checks.size() && !cancelled_.load(); ++i) {
    current_.store(i);
    bytes_read_.store(0);
    bytes_total_.store(0);
    CheckRunResult result;
    result.check = checks[i];
    for (HeldLines& lines : result.lists) lines.TakeBlocksFrom(line_blocks_);
    std::unique_ptr<Env> env;
    std::unique_ptr<Env> lint_env;
    try {
      env = make_env(root, EnvUse::kCheck);
      lint_env = std::make_unique<CancellableEnv>(
          make_env(root, EnvUse::kWarnings), cancelled_);
    } catch (...) {
      result.error = std::current_exception();
    }
    // The warnings read the same files beside the check, with an Env of
    // their own, so that they cost little more than the check alone on a
    // machine with two cores.
    std::vector<Warning> warnings;
    std::exception_ptr warnings_error;
    std::thread linter;
    if (lint_env != nullptr) {
      linter = std::thread([&] {
        try {
          warnings = CheckWarnings(result.check, *lint_env);
        } catch (...) {
          warnings_error = std::current_exception();
        }
      });
    }
    if (env != nullptr) {
      try {
        HeldList first(result.lists[0], false), second(result.lists[1], false),
            third(result.lists[2], true);
        Progress progress(*this);
        RunCheck(result.check, *env, tables, first, second, third, &progress);
      } catch (...) {
        result.error = std::current_exception();
      }
    }
    if (linter.joinable()) linter.join();
    if (result.error) {
      try {
        std::rethrow_exception(result.error);
      } catch (const CheckCancelled&) {
        cancelled_.store(true);
      } catch (const std::exception& e) {
        result.error_box =
            env != nullptr
                ? ErrorBoxFor(texts_, *env, e, root)
                : ErrorBox{Cp1251ToUtf8(WithFullStop(e.what())),
                           texts_.Tr("Data folder: %1", {root}), {}, {}};
        // The folder's name as the system gave it may be no UTF-8.
        for (std::string* text : {&result.error_box->where, &result.error_box->missing}) {
          *text = ShownName(*text);
        }
      } catch (...) {
        result.error_box = ErrorBox{std::string(texts_.Tr("The check stopped.")), {}, {}, {}};
      }
    } else if (warnings_error) {
      try {
        std::rethrow_exception(warnings_error);
      } catch (const std::exception& e) {
        result.warnings_error = Cp1251ToUtf8(WithFullStop(e.what()));
      } catch (...) {
        result.warnings_error = texts_.Tr("The warnings could not be read.");
      }
    } else {
      result.warnings = std::move(warnings);
    }
    results_.push_back(std::move(result));
  }
  if (further_checks && !cancelled_.load()) {
    RunFurther(checks.size(), root, tables.itemdata.capacity(), make_env);
  }
  if (cancelled_.load()) {
    results_.clear();
    further_.reset();
  }
  done_.store(true);
  if (on_done_) on_done_();
}

void CheckWorker::RunFurther(size_t first, const std::string& root,
                             int max_records, const EnvMaker& make_env) {
  current_.store(first);
  bytes_read_.store(0);
  bytes_total_.store(0);
  try {
    CancellableEnv env(make_env(root, EnvUse::kCheck), cancelled_);
    Progress progress(*this);
    further_ = std::make_unique<FurtherRunResult>(RunFurtherChecks(
        texts_, env, root, max_records, progress, [this, first](size_t i) {
          current_.store(first + i);
          bytes_read_.store(0);
          bytes_total_.store(0);
        }));
  } catch (const CheckCancelled&) {
    cancelled_.store(true);
  } catch (...) {
    // No Env for the folder: the built-in checks have said why.
    further_.reset();
  }
}

std::unique_ptr<FurtherRunResult> CheckWorker::TakeFurther() {
  if (thread_.joinable()) thread_.join();
  return std::move(further_);
}

std::optional<std::vector<CheckRunResult>> CheckWorker::Take() {
  if (thread_.joinable()) thread_.join();
  if (cancelled_.load()) return std::nullopt;
  return std::move(results_);
}

}  // namespace velkaro
