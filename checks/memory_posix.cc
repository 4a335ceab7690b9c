// Large-page blocks for the arena on POSIX systems.

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "checks/arena.h"

namespace velkaro {

namespace {

void* MapAnonymous(size_t size) {
  void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  return mapped;
}

bool IsAligned(const void* p, size_t align) {
  return reinterpret_cast<uintptr_t>(p) % align == 0;
}

}  // namespace

void* AllocateLargePages(size_t size) {
  // Only whole aligned large pages can back the block. Linux places a
  // mapping of whole large pages on a large-page boundary by itself; where
  // it does not, the block is cut from a mapping with a block's room to
  // spare.
  const size_t align = Arena::kBlockSize;
  if (size > SIZE_MAX - align) throw std::bad_alloc();
  char* block = static_cast<char*>(MapAnonymous(size));
  if (!IsAligned(block, align)) {
    munmap(block, size);
    char* raw = static_cast<char*>(MapAnonymous(size + align));
    const size_t head = (align - reinterpret_cast<uintptr_t>(raw) % align) % align;
    if (head > 0) munmap(raw, head);
    if (align - head > 0) munmap(raw + head + size, align - head);
    block = raw + head;
  }
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE);  // advice: refused where not offered
#endif
  return block;
}

void FreeLargePages(void* block, size_t size) { munmap(block, size); }

}  // namespace velkaro
