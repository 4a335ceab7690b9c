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

// An id and a sysname together run to a few dozen bytes.
constexpr size_t kTypicalRecordBytes = 64;

// FNV-1a: ids are short, and this is much cheaper on them than the
// library's general-purpose hash.
uint64_t HashOf(std::string_view id) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
  return h ^ (h >> 29);
}
}  // namespace

void RecordTable::Clear() {
  bytes_.clear();
  slots_.clear();
  files_.clear();
  index_.clear();
  indexed_ = 0;
}

unirec RecordTable::slot(int n) const {
  if (n < 1 || n > size()) return {};
  const size_t i = static_cast<size_t>(n - 1);
  std::string_view bytes(bytes_);
  return {IdOf(i), bytes.substr(slots_[i].id_end, slots_[i].end - slots_[i].id_end)};
}

RecordSource RecordTable::Source(int n) const {
  // The last file whose first slot is at or before slot n.
  auto after = std::upper_bound(
      files_.begin(), files_.end(), n - 1,
      [](int slot, const File& f) { return slot < f.first_slot; });
  return {std::prev(after)->name, slots_[static_cast<size_t>(n - 1)].line};
}

size_t RecordTable::Probe(std::string_view id, uint64_t hash) const {
  const auto tag = static_cast<uint16_t>(hash >> 48);
  const size_t mask = index_.size() - 1;
  size_t at = hash & mask;
  for (;;) {
    const IndexEntry& e = index_[at];
    if (e.slot < 0 || (e.tag == tag && IdOf(static_cast<size_t>(e.slot)) == id)) {
      return at;
    }
    at = (at + 1) & mask;
  }
}

void RecordTable::Index() const {
  // A power of two over one and a half times the slots.
  size_t want = 4;
  while (2 * want < 3 * slots_.size()) want *= 2;
  if (index_.size() < want) {
    index_.assign(want, IndexEntry{0, -1});
    indexed_ = 0;
  }
  for (; indexed_ < size(); ++indexed_) {
    const uint64_t hash = HashOf(IdOf(static_cast<size_t>(indexed_)));
    // A later slot with the same id replaces the earlier one.
    index_[Probe(IdOf(static_cast<size_t>(indexed_)), hash)] = IndexEntry{
        static_cast<uint16_t>(hash >> 48), static_cast<int16_t>(indexed_)};
  }
}

void RecordTable::BeginFile(std::string_view name) {
  files_.push_back({std::string(name), size()});
}

bool RecordTable::Append(std::string_view id, std::string_view sysname,
                         int64_t line) {
  if (full()) return false;
  if (files_.empty()) BeginFile({});  // records of no named file
  // Room for every slot, and for the bytes of typical records, at once:
  // growing step by step would copy them, and the system backs only the
  // pages that are written.
  if (slots_.empty()) {
    slots_.reserve(TableCapacity);
    bytes_.reserve(TableCapacity * kTypicalRecordBytes);
  }
  bytes_.append(id);
  const size_t id_end = bytes_.size();
  bytes_.append(sysname);
  slots_.push_back({id_end, bytes_.size(), line});
  return true;
}

bool RecordTable::HasId(std::string_view id) const {
  if (id.empty() && !full()) return true;  // an unwritten slot
  Index();
  return index_[Probe(id, HashOf(id))].slot >= 0;
}

std::string_view RecordTable::LookupSysname(std::string_view id) const {
  return slot(LookupSlot(id)).sysname;  // slot 0 is no slot: empty
}

int RecordTable::LookupSlot(std::string_view id) const {
  // Slot TableCapacity is unwritten and so the last slot with the empty id.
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
