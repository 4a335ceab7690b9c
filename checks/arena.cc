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

}  // namespace

Arena::~Arena() {
  for (const Block& b : blocks_) {
    if (blocks_from_ != nullptr) {
      blocks_from_->deallocate(b.data, b.size, kBlockSize);
    } else {
      FreeLargePages(b.data, b.size);
    }
  }
}

void* Arena::do_allocate(size_t bytes, size_t alignment) {
  char* at = next_ != nullptr ? AlignUp(next_, alignment) : nullptr;
  if (at == nullptr || bytes > static_cast<size_t>(end_ - at)) {
    // A new block; what is left of the last one stays unused. Blocks are
    // aligned to kBlockSize, which no alignment asked of the arena exceeds.
    if (bytes > SIZE_MAX - kBlockSize) throw std::bad_alloc();
    const size_t size =
        std::max<size_t>(1, (bytes + kBlockSize - 1) / kBlockSize) * kBlockSize;
    blocks_.reserve(blocks_.size() + 1);
    void* data = blocks_from_ != nullptr ? blocks_from_->allocate(size, kBlockSize)
                                         : AllocateLargePages(size);
    blocks_.push_back({data, size});
    at = static_cast<char*>(data);
    end_ = at + size;
  }
  next_ = at + bytes;
  last_ = at;
  return at;
}

void Arena::do_deallocate(void* p, size_t bytes, size_t alignment) {
  (void)alignment;
  if (p == last_ && last_ + bytes == next_) {
    next_ = last_;
    last_ = nullptr;
  }
}

}  // namespace velkaro
