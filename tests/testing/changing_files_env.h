// Files that another program writes while a check reads them, on a clock of
// the test's own: waits pass at once, and a "writer" changes the files as
// the clock reaches its times. Files the test has not written come from
// `base`, when given, as they are on disk.
#ifndef VELKARO_TESTS_TESTING_CHANGING_FILES_ENV_H_
#define VELKARO_TESTS_TESTING_CHANGING_FILES_ENV_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "checks/env.h"
#include "checks/errors.h"
#include "tests/testing/fixture.h"

namespace velkaro::testing {

inline constexpr int64_t kMs = 1'000'000;

class ChangingFilesEnv final : public Env {
 public:
  struct File {
    std::string bytes;
    int64_t modified;
  };

  // The clock starts at `start`; files of `base` are read as they are.
  explicit ChangingFilesEnv(int64_t start, Env* base = nullptr)
      : base_(base), now_(start) {}

  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    auto at = files_.find(name);
    if (at == files_.end()) {
      if (base_ != nullptr) return base_->OpenForRead(name);
      throw IoError(2, name);
    }
    ++opens[name];
    // What the file holds now; each read takes a millisecond.
    class Snapshot final : public SequentialFile {
     public:
      Snapshot(std::string bytes, ChangingFilesEnv* env)
          : file_(std::move(bytes), 64), env_(env) {}
      size_t Read(char* buf, size_t n) override {
        env_->Advance(kMs);
        return file_.Read(buf, n);
      }
      void Close() override {}

     private:
      MemoryFile file_;
      ChangingFilesEnv* env_;
    };
    return std::make_unique<Snapshot>(at->second.bytes, this);
  }

  std::string DiskPath(const std::string& name) override {
    return base_ != nullptr ? base_->DiskPath(name) : name;
  }
  std::optional<MissingPart> FindMissingPart(const std::string& name) override {
    return base_ != nullptr && files_.count(name) == 0 ? base_->FindMissingPart(name)
                                                       : std::nullopt;
  }
  std::optional<FileStamp> StampOf(const std::string& name) override {
    ++looks;
    auto at = files_.find(name);
    if (at == files_.end()) {
      return base_ != nullptr ? base_->StampOf(name) : std::nullopt;
    }
    return FileStamp{at->second.bytes.size(), at->second.modified};
  }

  int64_t Now() override { return now_; }
  void SleepFor(int64_t nanoseconds) override {
    slept += nanoseconds;
    Advance(nanoseconds);
  }

  void Write(const std::string& name, std::string bytes) {
    files_[name] = {std::move(bytes), now_};
  }
  // At the time `at` (by default now), which the clock may have passed.
  void Append(const std::string& name, const std::string& bytes,
              std::optional<int64_t> at = std::nullopt) {
    files_[name].bytes += bytes;
    files_[name].modified = at.value_or(now_);
  }
  void SetModified(const std::string& name, int64_t t) { files_[name].modified = t; }

  std::function<void(int64_t now)> writer;  // called as the clock moves
  int64_t slept = 0;
  int looks = 0;
  std::map<std::string, int> opens;  // of the files written here

 private:
  void Advance(int64_t nanoseconds) {
    now_ += nanoseconds;
    if (writer) writer(now_);
  }

  Env* base_;
  std::map<std::string, File> files_;
  int64_t now_;
};

}  // namespace velkaro::testing

#endif  // VELKARO_TESTS_TESTING_CHANGING_FILES_ENV_H_
