#include "checks/record_tables.h"

#include <algorithm>
#include <climits>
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
      runs_(memory),
      index_(memory) {}

void RecordTable::Clear() {
  size_ = 0;
  bytes_.clear();
  slots_.clear();
  runs_.clear();
  run_hint_ = number_hint_ = 0;
  hint_from_ = hint_to_ = 0;
  last_empty_id_ = 0;
  files_.clear();
  indexed_ = 0;
}

int RecordTable::SlotIndex(int n, const EmptyRun** run) const {
  if (runs_.empty() || n < runs_.front().first) return n;
  // The last run that starts at or before n. Slots are mostly asked for in
  // order, so the slots from the run found last to the next run's start
  // are tried first.
  if (n < hint_from_ || n >= hint_to_) {
    auto after = std::upper_bound(
        runs_.begin(), runs_.end(), n,
        [](int slot, const EmptyRun& r) { return slot < r.first; });
    run_hint_ = static_cast<size_t>(after - runs_.begin()) - 1;
    hint_from_ = runs_[run_hint_].first;
    hint_to_ = after == runs_.end() ? INT_MAX : after->first;
  }
  const EmptyRun& r = runs_[run_hint_];
  if (n < r.first + r.count) {
    *run = &r;
    return -1;
  }
  return r.slots_before + (n - r.first - r.count);
}

int RecordTable::SlotNumber(size_t i) const {
  const int index = static_cast<int>(i);
  if (runs_.empty() || index < runs_.front().slots_before) return index + 1;
  // The last run with no more Slots before it than i; the one found last
  // first, as lookups often follow the order of the records.
  const size_t at = number_hint_;
  if (!(at < runs_.size() && runs_[at].slots_before <= index &&
        (at + 1 == runs_.size() || index < runs_[at + 1].slots_before))) {
    auto after = std::upper_bound(
        runs_.begin(), runs_.end(), index,
        [](int slots, const EmptyRun& r) { return slots < r.slots_before; });
    number_hint_ = static_cast<size_t>(after - runs_.begin()) - 1;
  }
  const EmptyRun& r = runs_[number_hint_];
  return r.first + r.count + (index - r.slots_before) + 1;
}

void RecordTable::BeginFile(std::string_view name) {
  files_.push_back({std::string(name), size()});
}

bool RecordTable::Append(std::string_view id, std::string_view sysname,
                         int64_t line) {
  if (full()) return false;
  if (files_.empty()) BeginFile({});  // records of no named file
  if (id.empty()) last_empty_id_ = size_ + 1;
  if (id.empty() && sysname.empty()) {
    EmptyRun* last = runs_.empty() ? nullptr : &runs_.back();
    if (last != nullptr && last->first + last->count == size_ &&
        last->first_line + last->count == line) {
      ++last->count;
    } else {
      runs_.push_back({size_, 1, line, static_cast<int>(slots_.size())});
      hint_from_ = hint_to_ = 0;  // the runs' bounds have moved
    }
  } else {
    // No more room than the capacity: the last growth of a full table
    // would leave most of its room unused.
    if (slots_.size() == slots_.capacity()) {
      slots_.reserve(std::min(std::max<size_t>(2 * slots_.size(), 64),
                              static_cast<size_t>(capacity_)));
    }
    slots_.push_back({bytes_.size(), id.size(), line});
    bytes_.append(id);
    bytes_.append(sysname);
  }
  ++size_;
  return true;
}

unirec RecordTable::slot(int n) const {
  if (n < 1 || n > size()) return {};
  const EmptyRun* run = nullptr;
  const int index = SlotIndex(n - 1, &run);
  if (index < 0) return {};
  const size_t i = static_cast<size_t>(index);
  const size_t sysname = slots_[i].start + slots_[i].id_size;
  const size_t end = i + 1 < slots_.size() ? slots_[i + 1].start : bytes_.size();
  return {IdOf(slots_[i]), std::string_view(bytes_.data() + sysname, end - sysname)};
}

RecordSource RecordTable::Source(int n) const {
  // The last file whose first slot is at or before slot n.
  auto after = std::upper_bound(
      files_.begin(), files_.end(), n - 1,
      [](int slot, const File& f) { return slot < f.first_slot; });
  const EmptyRun* run = nullptr;
  const int index = SlotIndex(n - 1, &run);
  const int64_t line = index >= 0 ? slots_[static_cast<size_t>(index)].line
                                  : run->first_line + (n - 1 - run->first);
  return {std::prev(after)->name, line};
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
    if (id.empty()) continue;  // answered from last_empty_id_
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
  if (id.empty()) return last_empty_id_;
  const int i = FindSlot(id);
  return i == 0 ? 0 : SlotNumber(static_cast<size_t>(i - 1));
}

int RecordTable::FindSlot(std::string_view id) const {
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
  if (id.empty()) return !full() || last_empty_id_ != 0;  // unwritten or not
  return FindSlot(id) != 0;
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
