#include "checks/record_tables.h"

#include <algorithm>

namespace velkaro {

RecordTable itemdata;
RecordTable itemname;
RecordTable itemgrp;
RecordTable npcdata;
RecordTable npcgrp;

namespace {
constexpr size_t kIndexSize = 32768;  // a power of two, over 3 x capacity
static_assert(kIndexSize >= 3 * TableCapacity);

// FNV-1a: ids are short, and this is much cheaper on them than the
// library's general-purpose hash.
size_t HashOf(std::string_view id) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 29));
}
}  // namespace

RecordTable::RecordTable()
    : slots_(TableCapacity),
      hashes_(TableCapacity),
      index_(kIndexSize, IndexEntry{0, -1}) {}

void RecordTable::Clear() {
  if (size_ == 0) return;
  for (int i = 0; i < size_; ++i) {
    slots_[i].id.clear();
    slots_[i].sysname.clear();
  }
  if (indexed_ > 0) std::fill(index_.begin(), index_.end(), IndexEntry{0, -1});
  size_ = 0;
  indexed_ = 0;
}

size_t RecordTable::Probe(std::string_view id, size_t hash) const {
  const uint32_t tag = static_cast<uint32_t>(hash);
  size_t at = (hash >> 32 ^ hash) & (kIndexSize - 1);
  for (;;) {
    const IndexEntry& e = index_[at];
    if (e.slot < 0 || (e.hash == tag && slots_[e.slot].id == id)) return at;
    at = (at + 1) & (kIndexSize - 1);
  }
}

void RecordTable::Index() const {
  for (; indexed_ < size_; ++indexed_) {
    size_t hash = hashes_[indexed_];
    // A later slot with the same id replaces the earlier one.
    index_[Probe(slots_[indexed_].id, hash)] =
        IndexEntry{static_cast<uint32_t>(hash), indexed_};
  }
}

bool RecordTable::Append(std::string_view id, std::string_view sysname) {
  if (full()) return false;
  unirec& r = slots_[size_];
  r.id.assign(id);
  r.sysname.assign(sysname);
  hashes_[size_] = HashOf(id);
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
  int32_t slot = index_[Probe(id, HashOf(id))].slot;
  return slot < 0 ? std::string_view() : std::string_view(slots_[slot].sysname);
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
