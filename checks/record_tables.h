// The record tables that the checks fill from the data files and query.
//
// A table has exactly TableCapacity slots, numbered from 1. A slot that no
// load has written holds empty strings, and it takes part in every query:
// while a table has an unwritten slot, it holds the empty id. A load starts
// from an empty table and writes slots 1, 2, 3, ... in order.
//
// Only the written slots take memory, and only once a load writes them: the
// records lie back to back in one buffer of the table's.
//
// Queries are answered from a hash index over the written slots; the answers
// are those of a scan over all slots (see table_scan.h), last match winning.
// A thread keeps one index, of the table it queried last: queries are fast
// while they go to one table at a time, as the checks' do, and a query to
// another table first indexes that one.
#ifndef VELKARO_CHECKS_RECORD_TABLES_H_
#define VELKARO_CHECKS_RECORD_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checks/finding.h"

namespace velkaro {

inline constexpr int TableCapacity = 10000;

// One slot's record. The bytes belong to the table: they stay valid until
// the table is next written or emptied.
struct unirec {
  std::string_view id;
  std::string_view sysname;
};

class RecordTable {
 public:
  RecordTable();
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;

  // Empties every slot.
  void Clear();

  // Empties every slot and hands the table's memory on: the next table of
  // this thread to start a load takes it over instead of fresh memory, which
  // costs more here than the load itself, and its index's memory goes back
  // to scratch memory. For a program that will not query the table again.
  void Release();

  // Names the file that the records appended from now on come from.
  void BeginFile(std::string_view name);

  // Writes the record, from line `line` of the current file, to the next
  // slot; false, writing nothing, when the table is full.
  bool Append(std::string_view id, std::string_view sysname, int64_t line = 0);

  // How many slots the current load has written.
  int size() const { return static_cast<int>(starts_.size()); }
  bool full() const { return size() == TableCapacity; }

  // Slot n, 1 <= n <= TableCapacity.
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
  struct IndexEntry {
    uint16_t tag;  // high bits of the id's hash, to skip most comparisons
    int16_t slot;  // the last slot with the id, or -1 for a free entry
  };
  class ThreadIndex;
  // Position in `entries` (a power of two of them) of the entry for this
  // id, or of the free entry where it would go.
  size_t Probe(const IndexEntry* entries, size_t count, std::string_view id,
               uint64_t hash) const;
  // The thread's index, made this table's and brought up to date with the
  // written slots; its entries and their count.
  const IndexEntry* Index(size_t* count) const;
  // Slot i + 1's record, read from bytes_.
  struct Record {
    std::string_view id;
    std::string_view sysname;
    int64_t line;
  };
  Record RecordAt(size_t i) const;
  std::string_view IdOf(size_t i) const;

  struct File {
    std::string name;
    int first_slot;  // the first slot written from it, 0-based
  };
  // A released table's memory, still holding its last load until a table
  // takes it over.
  struct Storage {
    std::string bytes;
    std::vector<size_t> starts;
  };
  static std::vector<Storage>& SpareStorage();

  // The records back to back, each its id's length, its id, its line
  // number (the numbers in base 128, low bits first: a byte or three) and
  // its sysname, which ends where the next record starts: about a
  // dozen bytes a slot besides the names, as fresh pages cost more here
  // than the few instructions that read the numbers.
  std::string bytes_;
  std::vector<size_t> starts_;  // where slot i + 1's record starts
  std::vector<File> files_;  // the files of the current load, in order
  // Tells this table's loads from every other's, for the thread's index:
  // a new number for each table and each Clear.
  uint64_t load_;
};

// The five tables of the two checks; they live as long as the program.
extern RecordTable itemdata;  // Script\Itemdata.txt: id, sysname
extern RecordTable itemname;  // client\Itemname-e.txt: id
extern RecordTable itemgrp;   // client\armorgrp.txt, weapongrp, etcitemgrp
extern RecordTable npcdata;   // Script\npcdata.txt
extern RecordTable npcgrp;    // client\npcgrp.txt

bool HasId(const RecordTable& table, std::string_view id);
std::string LookupItemSysname(std::string_view id);  // on itemgrp
std::string LookupNpcSysname(std::string_view id);   // on npcgrp

}  // namespace velkaro

#endif  // VELKARO_CHECKS_RECORD_TABLES_H_
