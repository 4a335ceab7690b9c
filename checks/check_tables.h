// The record tables a check fills and queries, and the buffer it reads its
// files into, owned by whoever runs the checks (a window, velkaro-check, a
// test) and lent to each run. A check empties its tables before it reads,
// so one set serves any number of runs, of one folder or of several. The
// tables' memory comes from the set's own arena and stays until the set
// goes, so it stays in one place: a set cannot be moved or copied.
#ifndef VELKARO_CHECKS_CHECK_TABLES_H_
#define VELKARO_CHECKS_CHECK_TABLES_H_

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

#include "checks/arena.h"
#include "checks/check_description.h"
#include "checks/line_reader.h"
#include "checks/record_tables.h"

namespace velkaro {

// The slots of each table unless the caller asks for more.
inline constexpr int kDefaultMaxRecords = 10000;

// The tables one run of a check fills. `client_names` is `client_ids` when
// the check takes its client names from its client id files.
struct CheckTableSet {
  RecordTable& script;
  RecordTable& client_ids;
  RecordTable& client_names;
};

// The tables of one check of any description, and the buffer it reads
// into. Every table gets `max_records` slots (at least 1); only written
// slots take memory, from the system's large pages, or from `blocks` where
// a test gives its own (see Arena).
struct OneCheckTables {
  explicit OneCheckTables(int max_records = kDefaultMaxRecords,
                          std::pmr::memory_resource* blocks = nullptr)
      : memory(blocks),
        script(max_records, &memory),
        client_ids(max_records, &memory),
        client_names(max_records, &memory),
        read_buffer(&memory) {}
  OneCheckTables(const OneCheckTables&) = delete;
  OneCheckTables& operator=(const OneCheckTables&) = delete;

  // The set for `check`: one client table when its names come from its id
  // files.
  CheckTableSet For(const CheckDescription& check) {
    return {script, client_ids,
            check.names_from_id_files() ? client_ids : client_names};
  }

  Arena memory;  // first: made before the tables and gone after them
  RecordTable script;
  RecordTable client_ids;
  RecordTable client_names;
  ReadBuffer read_buffer;
};

// The tables of every check in use (checks/checks_in_use.h), one set per
// check by its place there, each made at the first run that needs it and
// kept for the next, as a caller keeps the memory of its lists; or, for a
// caller that runs once (velkaro-check), given back as soon as its check
// has ended, so that the checks of a run do not all hold their tables at
// once. A caller that wants other limits makes a new one.
class RunTables {
 public:
  enum class Keep { kAcrossRuns, kUntilTheCheckEnds };

  explicit RunTables(int max_records = kDefaultMaxRecords,
                     std::pmr::memory_resource* blocks = nullptr,
                     Keep keep = Keep::kAcrossRuns)
      : max_records_(max_records), blocks_(blocks), keep_(keep) {}
  RunTables(const RunTables&) = delete;
  RunTables& operator=(const RunTables&) = delete;

  // Room for the sets of `count` checks, so that the checks of a run that
  // read beside each other can each make their own (For) at once.
  void MakeRoom(size_t count) {
    if (sets_.size() < count) sets_.resize(count);
  }

  // The set of the check at `place`. Throws std::bad_alloc.
  OneCheckTables& For(size_t place) {
    if (sets_.size() <= place) sets_.resize(place + 1);
    if (sets_[place] == nullptr) {
      sets_[place] = std::make_unique<OneCheckTables>(max_records_, blocks_);
    }
    return *sets_[place];
  }

  // The check at `place` has ended. Only touches that place's set, so the
  // checks of a run that read beside each other may call it at once.
  void CheckEnded(size_t place) {
    if (keep_ == Keep::kUntilTheCheckEnds && place < sets_.size()) sets_[place].reset();
  }

  int max_records() const { return max_records_; }

 private:
  int max_records_;
  std::pmr::memory_resource* blocks_;
  Keep keep_;
  std::vector<std::unique_ptr<OneCheckTables>> sets_;
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_TABLES_H_
