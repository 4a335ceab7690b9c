// A record table: what a check keeps of one data file (or of several that
// share a table) and queries.
//
// A table has a fixed number of slots, its capacity, numbered from 1. A slot
// that no load has written holds empty strings, and it takes part in every
// query: while a table has an unwritten slot, it holds the empty id. A load
// starts from an empty table (Clear) and writes slots 1, 2, 3, ... in order.
// Only written slots take memory, so the capacity costs nothing until it is
// used; and a record with an empty id and an empty sysname (what a blank
// line gives) costs no more than the run of such records it stands in, so
// that a file of blank lines takes little memory whatever the capacity.
//
// Queries are answered from a hash index over the written slots, which the
// table builds at the first query after an append; the answers are those of
// a scan over all slots (see tests/testing/table_scan.h), last match winning.
// A table is used by one thread at a time, queries included.
#ifndef VELKARO_CHECKS_RECORD_TABLES_H_
#define VELKARO_CHECKS_RECORD_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "checks/finding.h"

namespace velkaro {

// One slot's record. The bytes belong to the table: they stay valid until
// the table is next written or emptied.
struct unirec {
  std::string_view id;
  std::string_view sysname;
};

class RecordTable {
 public:
  // A table of `capacity` slots (at least 1), whose records and index take
  // their memory from `memory`, which must outlive the table.
  explicit RecordTable(int capacity, std::pmr::memory_resource* memory =
                                         std::pmr::get_default_resource());
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;
  RecordTable(RecordTable&&) = default;
  RecordTable& operator=(RecordTable&&) = default;

  // Empties every slot; the memory stays for the next load.
  void Clear();

  // Names the file that the records appended from now on come from.
  void BeginFile(std::string_view name);

  // Writes the record, from line `line` of the current file, to the next
  // slot; false, writing nothing, when the table is full.
  bool Append(std::string_view id, std::string_view sysname, int64_t line = 0);

  int capacity() const { return capacity_; }
  // How many slots the current load has written.
  int size() const { return size_; }
  bool full() const { return size() == capacity_; }

  // Slot n, 1 <= n <= capacity().
  unirec slot(int n) const;

  // True when some slot, written or not, has this id.
  bool HasId(std::string_view id) const;

  // The sysname of the highest-numbered slot with this id; empty if none.
  std::string_view LookupSysname(std::string_view id) const;

  // The highest-numbered written slot with this id, or 0 when the last slot
  // with it is unwritten or there is none.
  int LookupSlot(std::string_view id) const;

  // Where the record in written slot n came from.
  RecordSource Source(int n) const;

 private:
  // Where a slot's id and sysname lie in bytes_, one after the other; the
  // sysname ends where the next slot's id starts.
  struct Slot {
    size_t start;
    size_t id_size;
    int64_t line;
  };
  // An id's length and first eight bytes tell most ids apart, so a probe
  // reads the record's own bytes only for longer ids that agree in both.
  struct IndexEntry {
    uint64_t head;     // the id's first bytes, zero past its end
    uint32_t id_size;  // at most UINT32_MAX
    uint32_t slot;     // the last slot with the id, 1-based; 0: free
  };
  struct File {
    std::string name;
    int first_slot;  // the first slot written from it, 0-based
  };
  // Records with an empty id and sysname from consecutive lines, in slots
  // first to first + count - 1 (0-based), which have no Slot of their own.
  struct EmptyRun {
    int first;
    int count;
    int64_t first_line;
    int slots_before;  // Slots (records of their own) before the run
  };

  // Where slot n (0-based) is: its Slot's index, or -1 when it is in a run
  // (then *run is that run).
  int SlotIndex(int n, const EmptyRun** run) const;
  // The slot number (1-based) of the record with Slot index i.
  int SlotNumber(size_t i) const;

  std::string_view IdOf(const Slot& s) const {
    return std::string_view(bytes_.data() + s.start, s.id_size);
  }
  // The highest-numbered written slot with this id, 1-based; 0 if none.
  int Find(std::string_view id) const;
  // The same for a non-empty id, as its Slot's index + 1.
  int FindSlot(std::string_view id) const;
  void UpdateIndex() const;

  int capacity_;
  int size_ = 0;  // slots written
  std::pmr::string bytes_;
  std::pmr::vector<Slot> slots_;  // the records that are in no run
  std::pmr::vector<EmptyRun> runs_;
  mutable size_t run_hint_ = 0;     // the run SlotIndex found last, which
  mutable int hint_from_ = 0;       // is the last to start before each slot
  mutable int hint_to_ = 0;         // from hint_from_ to hint_to_ - 1
  mutable size_t number_hint_ = 0;  // the run SlotNumber found last
  // The highest-numbered written slot with the empty id (1-based), 0 if
  // none: the empty id is kept out of the index.
  int last_empty_id_ = 0;
  std::vector<File> files_;  // the files of the current load, in order
  // Open addressing over the first `indexed_` Slots, but those with the
  // empty id; an entry's slot is the Slot's index + 1.
  mutable std::pmr::vector<IndexEntry> index_;
  mutable size_t indexed_ = 0;
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_RECORD_TABLES_H_
