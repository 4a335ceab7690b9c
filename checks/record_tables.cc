#include "checks/record_tables.h"

#include <algorithm>
#include <cstdint>

namespace velkaro {

RecordTable itemdata;
RecordTable itemname;
RecordTable itemgrp;
RecordTable npcdata;
RecordTable npcgrp;

namespace {
static_assert(TableCapacity <= INT16_MAX);

// What an unwritten slot holds.
const unirec kEmptySlot;

// FNV-1a: ids are short, and this is much cheaper on them than the
// library's general-purpose hash.
uint64_t HashOf(std::string_view id) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
  return h ^ (h >> 29);
}
}  // namespace

RecordTable::RecordTable() : id_start_(1, 0) {}

const unirec& RecordTable::slot(int n) const {
  return n <= size_ ? slots_[static_cast<size_t>(n - 1)] : kEmptySlot;
}

void RecordTable::Clear() {
  slots_.clear();
  sources_.clear();
  hashes_.clear();
  id_start_.resize(1);
  index_stale_ = index_stale_ || indexed_ > 0;
  ids_.clear();
  files_.clear();
  size_ = 0;
  indexed_ = 0;
}

size_t RecordTable::Probe(std::string_view id, uint64_t hash) const {
  const auto tag = static_cast<uint16_t>(hash >> 48);
  const size_t mask = index_.size() - 1;
  size_t at = hash & mask;
  for (;;) {
    const IndexEntry& e = index_[at];
    if (e.slot < 0 || (e.tag == tag && IdOf(e.slot) == id)) return at;
    at = (at + 1) & mask;
  }
}

void RecordTable::Index() const {
  // Emptied here rather than when the load begins: filled now, the index is
  // still in the caches when it is built and queried.
  // At most a third full: a power of two over three times the slots.
  size_t want = 4;
  while (want < 3 * static_cast<size_t>(size_)) want *= 2;
  if (index_stale_ || index_.size() < want) {
    index_.assign(std::max(want, index_.size()), IndexEntry{0, -1});
    index_stale_ = false;
    indexed_ = 0;
  }
  for (; indexed_ < size_; ++indexed_) {
    uint64_t hash = hashes_[indexed_];
    // A later slot with the same id replaces the earlier one.
    index_[Probe(IdOf(indexed_), hash)] = IndexEntry{
        static_cast<uint16_t>(hash >> 48), static_cast<int16_t>(indexed_)};
  }
}

void RecordTable::BeginFile(std::string_view name) {
  files_.emplace_back(name);
}

bool RecordTable::Append(std::string_view id, std::string_view sysname,
                         int64_t line) {
  if (full()) return false;
  if (files_.empty()) files_.emplace_back();  // records of no named file
  sources_.push_back({line, static_cast<uint32_t>(files_.size() - 1)});
  slots_.push_back(unirec{std::string(id), std::string(sysname)});
  ids_.append(id);
  id_start_.push_back(ids_.size());
  hashes_.push_back(HashOf(id));
  ++size_;
  return true;
}

bool RecordTable::HasId(std::string_view id) const {
  if (id.empty() && !full()) return true;  // an unwritten slot
  Index();
  return index_[Probe(id, HashOf(id))].slot >= 0;
}

std::string_view RecordTable::LookupSysname(std::string_view id) const {
  // Slot TableCapacity is unwritten and so the last slot with the empty id.
  if (id.empty() && !full()) return {};
  Index();
  int slot = index_[Probe(id, HashOf(id))].slot;
  return slot < 0 ? std::string_view() : std::string_view(slots_[slot].sysname);
}

int RecordTable::LookupSlot(std::string_view id) const {
  if (id.empty() && !full()) return 0;
  Index();
  return index_[Probe(id, HashOf(id))].slot + 1;
}

bool HasId(const RecordTable& table, std::string_view id) {
  return table.HasId(id);
}

std::string LookupItemSysname(std::string_view id) {
  return std::string(itemgrp.LookupSysname(id));
}

std::string LookupNpcSysname(std::string_view id) {
  return std::string(npcgrp.LookupSysname(id));
}

}  // namespace velkaro
