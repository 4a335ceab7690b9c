// Large-page blocks for the arena on POSIX systems.

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "checks/arena.h"

namespace velkaro {

void* AllocateLargePages(size_t size) {
  // Mapped with a block's room to spare, then cut to a block boundary:
  // only whole aligned large pages can back the block.
  const size_t align = Arena::kBlockSize;
  if (size > SIZE_MAX - align) throw std::bad_alloc();
  void* mapped = mmap(nullptr, size + align, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* raw = static_cast<char*>(mapped);
  const size_t head = (align - reinterpret_cast<uintptr_t>(raw) % align) % align;
  if (head > 0) munmap(raw, head);
  if (align - head > 0) munmap(raw + head + size, align - head);
  char* block = raw + head;
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE);  // advice: refused where not offered
#endif
  return block;
}

void FreeLargePages(void* block, size_t size) { munmap(block, size); }

}  // namespace velkaro
