// The findings of a run, kept until the report is written: the checks append
// to the store's lists, the output forms read them when all checks are done.
//
// A finding's strings are kept once: its line, and its id and names as
// pieces of that line where they appear in it (they nearly always do), so a
// long name costs its size once more, not once per field. The files that
// records come from are kept once for the whole store, each with its path on
// disk once the checks are done. A long line that the check hands over
// (ResultList::take) is kept as it came, not copied. The findings take
// their memory from an arena of the store's own: a run can have tens of thousands, and the
// arena's large pages spare a page fault for every few of them. Two checks
// may append at once, from threads of their own; everything else is for
// when they are done.
#ifndef VELKARO_CLI_FINDING_STORE_H_
#define VELKARO_CLI_FINDING_STORE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "checks/arena.h"
#include "checks/finding.h"

namespace velkaro {

// A data file that records come from.
struct SourceFile {
  std::string name;  // as the check names it: "Script\Itemdata.txt"
  std::string path;  // on disk, as Env::DiskPath gives it
};

class StoredFinding {
 public:
  std::string_view text() const { return Piece(0, text_size_); }
  std::string_view id() const { return Piece(id_); }
  std::string_view sysname() const { return Piece(sysname_); }
  std::string_view client_sysname() const { return Piece(client_sysname_); }
  const SourceFile& file() const { return *file_; }
  int64_t line() const { return line_; }
  // Lists 3 and 6: the client record, or null when there is none.
  const SourceFile* client_file() const { return client_file_; }
  int64_t client_line() const { return client_line_; }

 private:
  friend class FindingStore;
  explicit StoredFinding(std::pmr::memory_resource* memory) : bytes_(memory) {}
  struct Span {
    size_t offset = 0, size = 0;
  };
  // The line and the fields after it: in the arena, or in the string the
  // check handed over.
  std::string_view Bytes() const {
    return taken_.empty() ? std::string_view(bytes_) : std::string_view(taken_);
  }
  std::string_view Piece(size_t offset, size_t size) const {
    return Bytes().substr(offset, size);
  }
  std::string_view Piece(Span s) const { return Piece(s.offset, s.size); }

  std::pmr::string bytes_;  // the line, then any field that is not part of it
  std::string taken_;       // the same, for a long line handed over
  size_t text_size_ = 0;
  Span id_, sysname_, client_sysname_;
  const SourceFile* file_ = nullptr;
  int64_t line_ = 0;
  const SourceFile* client_file_ = nullptr;
  int64_t client_line_ = 0;
};

using FindingVector = std::pmr::vector<StoredFinding>;

class FindingStore {
 public:
  // Lists 1 to `lists`: the built-in checks' six, and three for each
  // further check.
  explicit FindingStore(int lists = 6);
  FindingStore(const FindingStore&) = delete;
  FindingStore& operator=(const FindingStore&) = delete;

  // What a check appends list `number` (1 to lists) to.
  ResultList& list(int number) { return sinks_[Index(number)]; }

  const FindingVector& findings(int number) const {
    return lists_[Index(number)];
  }
  FindingVector& findings(int number) {
    return lists_[Index(number)];
  }

  // Empties list `number` and gives back its memory, as a failed check
  // leaves its lists; safe beside the other check's appends.
  void Drop(int number);

  // The files records came from.
  std::deque<SourceFile>& files() { return files_; }

  // The file `name`, kept once.
  const SourceFile& File(std::string_view name);
  // The file `name` when it is kept, else null.
  const SourceFile* Find(std::string_view name) const;

 private:
  class Sink final : public ResultList {
   public:
    Sink(FindingStore* store, int number) : store_(store), number_(number) {}
    void append(const Finding& finding) override {
      store_->Append(number_, finding, nullptr);
    }
    void take(Finding&& finding) override {
      store_->Append(number_, finding, &finding.text);
    }

   private:
    FindingStore* store_;
    int number_;
  };

  static size_t Index(int number) { return static_cast<size_t>(number - 1); }
  // Keeps `finding`, its text moved out of *text when that is given.
  void Append(int number, const Finding& finding, std::string* text);
  const SourceFile& Keep(std::string_view name);  // File, under mutex_

  std::mutex mutex_;  // for the appends of two checks at once

  Arena memory_;  // first: made before the lists and gone after them
  std::vector<FindingVector> lists_;  // sized once, so appends need no lock on it
  std::deque<Sink> sinks_;
  std::deque<SourceFile> files_;  // stays where it is as it grows
};

}  // namespace velkaro

#endif  // VELKARO_CLI_FINDING_STORE_H_
