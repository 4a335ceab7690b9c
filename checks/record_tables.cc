#include "checks/record_tables.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "checks/scratch_memory.h"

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

// Ids are short: eight bytes at a time, each word mixed in with one
// multiplication, then the bits spread so that both ends of the hash are
// good (the low bits pick the entry, the high ones make the tag).
uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 31);
}

uint64_t HashOf(std::string_view id) {
  const char* p = id.data();
  size_t left = id.size();
  uint64_t h = 0x9e3779b97f4a7c15ull ^ left;
  uint64_t word;
  for (; left >= 8; p += 8, left -= 8) {
    std::memcpy(&word, p, 8);
    h = Mix(h, word);
  }
  if (left >= 4) {  // two words of four that may overlap
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + left - 4, 4);
    h = Mix(h, a | uint64_t{b} << 32);
  } else if (left > 0) {
    const auto byte = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
    h = Mix(h, byte(0) | byte(left / 2) << 8 | byte(left - 1) << 16);
  }
  h = (h ^ (h >> 30)) * 0x94d049bb133111ebull;
  return h ^ (h >> 31);
}

// The longest number in base 128: ten bytes of seven bits.
constexpr size_t kMaxNumberBytes = 10;

char* PutNumber(char* p, uint64_t n) {
  for (; n >= 0x80; n >>= 7) *p++ = static_cast<char>(n | 0x80);
  *p++ = static_cast<char>(n);
  return p;
}

inline uint64_t ReadNumber(const char*& p) {
  if (static_cast<unsigned char>(*p) < 0x80) return static_cast<unsigned char>(*p++);
  uint64_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    n |= static_cast<uint64_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return n;
  }
}

uint64_t NextLoad() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// Open addressing over the written slots of one load, at most two thirds
// full: probes stay short. The entries lie in a block of scratch memory,
// most often the read buffer of the files just loaded, so that the index
// costs no fresh pages; 10,000 slots fill half of it.
class RecordTable::ThreadIndex {
 public:
  static ThreadIndex& Current() {
    thread_local ThreadIndex index;
    return index;
  }

  uint64_t load = 0;   // the load it indexes, 0 for none
  int indexed = 0;     // slots 1..indexed are in it
  size_t count = 0;    // its entries, a power of two once it has any
  std::unique_ptr<char[]> block;
  IndexEntry* entries = nullptr;  // in block
};

namespace {
// The entries of an index over `slots` slots: a power of two over one and a
// half times as many.
constexpr size_t IndexEntriesFor(size_t slots) {
  size_t n = 4;
  while (2 * n < 3 * slots) n *= 2;
  return n;
}
}  // namespace

RecordTable::RecordTable() : load_(NextLoad()) {}

void RecordTable::Clear() {
  bytes_.clear();
  starts_.clear();
  files_.clear();
  load_ = NextLoad();  // the thread's index no longer serves this table
}

std::vector<RecordTable::Storage>& RecordTable::SpareStorage() {
  thread_local std::vector<Storage> spares;
  return spares;
}

void RecordTable::Release() {
  ThreadIndex& index = ThreadIndex::Current();
  if (index.load == load_) {
    index.load = 0;
    index.count = 0;
    index.entries = nullptr;
    GiveBackScratch(std::move(index.block));
  }
  Storage storage{std::move(bytes_), std::move(starts_)};
  Clear();
  if (storage.starts.capacity() == 0) return;  // it never held a record
  SpareStorage().push_back(std::move(storage));
}

// Ids are read far more often than the rest, by every probe of the index.
inline std::string_view RecordTable::IdOf(size_t i) const {
  const char* p = bytes_.data() + starts_[i];
  const auto size = static_cast<size_t>(ReadNumber(p));
  return std::string_view(p, size);
}

RecordTable::Record RecordTable::RecordAt(size_t i) const {
  const char* end = bytes_.data() + (i + 1 < starts_.size() ? starts_[i + 1]
                                                            : bytes_.size());
  Record r;
  r.id = IdOf(i);
  const char* p = r.id.data() + r.id.size();
  r.line = static_cast<int64_t>(ReadNumber(p));
  r.sysname = std::string_view(p, static_cast<size_t>(end - p));
  return r;
}

unirec RecordTable::slot(int n) const {
  if (n < 1 || n > size()) return {};
  const Record r = RecordAt(static_cast<size_t>(n - 1));
  return {r.id, r.sysname};
}

RecordSource RecordTable::Source(int n) const {
  // The last file whose first slot is at or before slot n.
  auto after = std::upper_bound(
      files_.begin(), files_.end(), n - 1,
      [](int slot, const File& f) { return slot < f.first_slot; });
  return {std::prev(after)->name, RecordAt(static_cast<size_t>(n - 1)).line};
}

size_t RecordTable::Probe(const IndexEntry* entries, size_t count,
                          std::string_view id, uint64_t hash) const {
  const auto tag = static_cast<uint16_t>(hash >> 48);
  const size_t mask = count - 1;
  size_t at = hash & mask;
  for (;;) {
    const IndexEntry& e = entries[at];
    if (e.slot < 0 || (e.tag == tag && IdOf(static_cast<size_t>(e.slot)) == id)) {
      return at;
    }
    at = (at + 1) & mask;
  }
}

const RecordTable::IndexEntry* RecordTable::Index(size_t* count) const {
  ThreadIndex& index = ThreadIndex::Current();
  // Every query comes here first.
  if (index.load == load_ && index.indexed == size() && index.count > 0) {
    *count = index.count;
    return index.entries;
  }
  if (index.load != load_) {
    if (!index.block) index.block = TakeScratch();
    index.load = load_;
    index.count = 0;
  }
  static_assert(IndexEntriesFor(TableCapacity) * sizeof(IndexEntry) <=
                kScratchBytes);
  const size_t want = IndexEntriesFor(starts_.size());
  if (index.count < want) {
    auto* entries = reinterpret_cast<IndexEntry*>(index.block.get());
    std::uninitialized_fill_n(entries, want, IndexEntry{0, -1});
    index.entries = std::launder(entries);
    index.count = want;
    index.indexed = 0;
  }
  for (; index.indexed < size(); ++index.indexed) {
    const std::string_view id = IdOf(static_cast<size_t>(index.indexed));
    const uint64_t hash = HashOf(id);
    // A later slot with the same id replaces the earlier one.
    index.entries[Probe(index.entries, index.count, id, hash)] = IndexEntry{
        static_cast<uint16_t>(hash >> 48), static_cast<int16_t>(index.indexed)};
  }
  *count = index.count;
  return index.entries;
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
  if (starts_.empty()) {
    std::vector<Storage>& spares = SpareStorage();
    if (starts_.capacity() == 0 && !spares.empty()) {
      // The memory that held the most: it has the most pages in use.
      auto most = std::max_element(
          spares.begin(), spares.end(), [](const Storage& a, const Storage& b) {
            return a.bytes.size() < b.bytes.size();
          });
      bytes_ = std::move(most->bytes);
      starts_ = std::move(most->starts);
      spares.erase(most);
      bytes_.clear();
      starts_.clear();
    }
    starts_.reserve(TableCapacity);
    bytes_.reserve(TableCapacity * kTypicalRecordBytes);
  }
  // One resize for the whole record, then plain stores: appending its four
  // parts one by one cost more than reading the line they came from.
  const size_t start = bytes_.size();
  bytes_.resize(start + 2 * kMaxNumberBytes + id.size() + sysname.size());
  char* p = PutNumber(bytes_.data() + start, id.size());
  p = std::copy(id.begin(), id.end(), p);
  p = PutNumber(p, static_cast<uint64_t>(line));
  p = std::copy(sysname.begin(), sysname.end(), p);
  bytes_.resize(static_cast<size_t>(p - bytes_.data()));
  starts_.push_back(start);  // never grows: room for every slot is reserved
  return true;
}

bool RecordTable::HasId(std::string_view id) const {
  if (id.empty() && !full()) return true;  // an unwritten slot
  size_t count;
  const IndexEntry* entries = Index(&count);
  return entries[Probe(entries, count, id, HashOf(id))].slot >= 0;
}

std::string_view RecordTable::LookupSysname(std::string_view id) const {
  return slot(LookupSlot(id)).sysname;  // slot 0 is no slot: empty
}

int RecordTable::LookupSlot(std::string_view id) const {
  // Slot TableCapacity is unwritten and so the last slot with the empty id.
  if (id.empty() && !full()) return 0;
  size_t count;
  const IndexEntry* entries = Index(&count);
  return entries[Probe(entries, count, id, HashOf(id))].slot + 1;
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
