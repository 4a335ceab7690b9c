#include "checks/record_tables.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace velkaro {

namespace {

uint64_t HeadOf(std::string_view id) {
  uint64_t head = 0;
  if (!id.empty()) std::memcpy(&head, id.data(), std::min(id.size(), sizeof head));
  return head;
}

uint32_t SizeOf(std::string_view id) {
  return static_cast<uint32_t>(std::min<size_t>(id.size(), UINT32_MAX));
}

// At most three quarters full, so that probes stay short; no more, so that
// the index stays in the processor's caches as long as it can.
size_t EntriesFor(size_t slots) { return slots + slots / 3 + 1; }

size_t Next(size_t at, size_t count) { return at + 1 == count ? 0 : at + 1; }

}  // namespace

RecordTable::RecordTable(int capacity, std::pmr::memory_resource* memory)
    : capacity_(std::max(capacity, 1)),
      bytes_(memory),
      slots_(memory),
      index_(memory) {}

void RecordTable::Clear() {
  bytes_.clear();
  slots_.clear();
  files_.clear();
  indexed_ = 0;
}

void RecordTable::BeginFile(std::string_view name) {
  files_.push_back({std::string(name), size()});
}

bool RecordTable::Append(std::string_view id, std::string_view sysname,
                         int64_t line) {
  if (full()) return false;
  if (files_.empty()) BeginFile({});  // records of no named file
  slots_.push_back({bytes_.size(), id.size(), line});
  bytes_.append(id);
  bytes_.append(sysname);
  return true;
}

unirec RecordTable::slot(int n) const {
  if (n < 1 || n > size()) return {};
  const size_t i = static_cast<size_t>(n - 1);
  const size_t sysname = slots_[i].start + slots_[i].id_size;
  const size_t end = i + 1 < slots_.size() ? slots_[i + 1].start : bytes_.size();
  return {IdOf(slots_[i]), std::string_view(bytes_.data() + sysname, end - sysname)};
}

RecordSource RecordTable::Source(int n) const {
  // The last file whose first slot is at or before slot n.
  auto after = std::upper_bound(
      files_.begin(), files_.end(), n - 1,
      [](int slot, const File& f) { return slot < f.first_slot; });
  return {std::prev(after)->name, slots_[static_cast<size_t>(n - 1)].line};
}

void RecordTable::UpdateIndex() const {
  if (indexed_ == slots_.size() && !index_.empty()) return;
  if (indexed_ == 0 || index_.size() < EntriesFor(slots_.size())) {
    // Built anew; an index outgrown by appends after queries gets room to
    // grow further, so that such a table is not indexed anew at each query.
    index_.assign(EntriesFor(indexed_ == 0 ? slots_.size() : 2 * slots_.size()),
                  IndexEntry{0, 0, 0});
    indexed_ = 0;
  }
  const size_t count = index_.size();
  for (; indexed_ < slots_.size(); ++indexed_) {
    const std::string_view id = IdOf(slots_[indexed_]);
    const IndexEntry entry{HeadOf(id), SizeOf(id),
                           static_cast<uint32_t>(indexed_ + 1)};
    // A later slot with the same id takes the earlier one's entry.
    for (size_t at = std::hash<std::string_view>{}(id) % count;;
         at = Next(at, count)) {
      IndexEntry& e = index_[at];
      if (e.slot == 0 || (e.head == entry.head && e.id_size == entry.id_size &&
                          IdOf(slots_[e.slot - 1]) == id)) {
        e = entry;
        break;
      }
    }
  }
}

int RecordTable::Find(std::string_view id) const {
  if (slots_.empty()) return 0;
  UpdateIndex();
  const uint64_t head = HeadOf(id);
  const uint32_t size = SizeOf(id);
  const size_t count = index_.size();
  for (size_t at = std::hash<std::string_view>{}(id) % count;;
       at = Next(at, count)) {
    const IndexEntry& e = index_[at];
    if (e.slot == 0) return 0;
    if (e.head == head && e.id_size == size &&
        (id.size() <= sizeof head || IdOf(slots_[e.slot - 1]) == id)) {
      return static_cast<int>(e.slot);
    }
  }
}

bool RecordTable::HasId(std::string_view id) const {
  if (id.empty() && !full()) return true;  // an unwritten slot
  return Find(id) != 0;
}

std::string_view RecordTable::LookupSysname(std::string_view id) const {
  return slot(LookupSlot(id)).sysname;  // slot 0 is no slot: empty
}

int RecordTable::LookupSlot(std::string_view id) const {
  // The last slot is unwritten and so the last slot with the empty id.
  if (id.empty() && !full()) return 0;
  return Find(id);
}

}  // namespace velkaro
