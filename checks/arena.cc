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
  for (const Block& b : blocks_) FreeBlock(b);
}

void* Arena::do_allocate(size_t bytes, size_t alignment) {
  if (bytes >= kOwnBlock) return NewBlock(bytes);
  char* at = next_ != nullptr ? AlignUp(next_, alignment) : nullptr;
  if (at == nullptr || bytes > static_cast<size_t>(end_ - at)) {
    // A new block to hand out from; what is left of the last stays unused.
    at = static_cast<char*>(NewBlock(kBlockSize));
    end_ = at + kBlockSize;
  }
  next_ = at + bytes;
  last_ = at;
  return at;
}

void Arena::do_deallocate(void* p, size_t bytes, size_t alignment) {
  (void)alignment;
  if (bytes >= kOwnBlock) {
    auto own = std::find_if(blocks_.begin(), blocks_.end(),
                            [p](const Block& b) { return b.data == p; });
    FreeBlock(*own);
    blocks_.erase(own);
  } else if (p == last_ && last_ + bytes == next_) {
    next_ = last_;
    last_ = nullptr;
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
