#include "checks/arena.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace velkaro {

namespace {

char* AlignUp(char* p, size_t alignment) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  return p + ((alignment - at % alignment) % alignment);
}

// Free memory shorter than a page is not kept unless it joins other free
// memory: the tables' old copies are larger, and many small pieces would
// only lengthen the search for room.
constexpr size_t kSmallestKept = 4096;

}  // namespace

Arena::~Arena() {
  for (const Block& b : blocks_) FreeBlock(b);
}

void* Arena::do_allocate(size_t bytes, size_t alignment) {
  if (bytes >= kOwnBlock) return NewBlock(bytes);
  bytes = std::max<size_t>(bytes, 1);
  // The first free range with room: the lowest address, so that the
  // memory in use stays together and the last block keeps its room.
  for (auto r = free_.begin(); r != free_.end(); ++r) {
    char* at = AlignUp(r->begin, alignment);
    if (at > r->end || bytes > static_cast<size_t>(r->end - at)) continue;
    char* const before = r->begin;
    char* const after = at + bytes;
    const size_t before_size = static_cast<size_t>(at - before);
    const size_t after_size = static_cast<size_t>(r->end - after);
    if (after_size >= kSmallestKept) {
      r->begin = after;
      // The part before, left by the alignment, is dropped unless large.
      if (before_size >= kSmallestKept) {
        try {
          free_.insert(r, Range{before, at});
        } catch (const std::bad_alloc&) {
          // Unused until the arena goes.
        }
      }
    } else if (before_size >= kSmallestKept) {
      r->end = at;
    } else {
      free_.erase(r);
    }
    return at;
  }
  // A new block to hand out from; the rest of it is kept free. Room for
  // that range first, so that a failure loses nothing.
  if (free_.size() == free_.capacity()) free_.reserve(2 * free_.size() + 4);
  char* at = static_cast<char*>(NewBlock(kBlockSize));
  Release(at + bytes, at + kBlockSize);
  return at;
}

void Arena::do_deallocate(void* p, size_t bytes, size_t alignment) {
  (void)alignment;
  if (bytes >= kOwnBlock) {
    auto own = std::find_if(blocks_.begin(), blocks_.end(),
                            [p](const Block& b) { return b.data == p; });
    FreeBlock(*own);
    blocks_.erase(own);
    return;
  }
  char* begin = static_cast<char*>(p);
  try {
    Release(begin, begin + std::max<size_t>(bytes, 1));
  } catch (const std::bad_alloc&) {
    // No room to note it: the memory stays unused until the arena goes.
  }
}

void Arena::Release(char* begin, char* end) {
  auto next = std::lower_bound(
      free_.begin(), free_.end(), begin,
      [](const Range& r, const char* at) { return r.begin < at; });
  // Ranges join only within a block: two blocks may lie side by side.
  auto inside_block = [this](const char* at) {
    return std::none_of(blocks_.begin(), blocks_.end(),
                        [at](const Block& b) { return b.data == at; });
  };
  const bool joins_before =
      next != free_.begin() && std::prev(next)->end == begin && inside_block(begin);
  const bool joins_after =
      next != free_.end() && next->begin == end && inside_block(end);
  if (joins_before && joins_after) {
    std::prev(next)->end = next->end;
    free_.erase(next);
  } else if (joins_before) {
    std::prev(next)->end = end;
  } else if (joins_after) {
    next->begin = begin;
  } else if (static_cast<size_t>(end - begin) >= kSmallestKept) {
    free_.insert(next, Range{begin, end});
  }
}

void* Arena::NewBlock(size_t bytes) {
  // Blocks are aligned to a page at least, which no alignment asked of the
  // arena exceeds.
  if (bytes > SIZE_MAX - kBlockSize) throw std::bad_alloc();
  const size_t size = (bytes + kBlockSize - 1) / kBlockSize * kBlockSize;
  // Room to keep the block first, so that it cannot be lost.
  if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 4);
  void* data = blocks_from_ != nullptr ? blocks_from_->allocate(size, kBlockSize)
                                       : AllocateLargePages(size);
  blocks_.push_back({data, size});
  return data;
}

void Arena::FreeBlock(const Block& b) {
  if (blocks_from_ != nullptr) {
    blocks_from_->deallocate(b.data, b.size, kBlockSize);
  } else {
    FreeLargePages(b.data, b.size);
  }
}

}  // namespace velkaro
