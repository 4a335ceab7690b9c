// Blocks for the arena on Windows. Large pages there need a privilege that
// users do not have, so the blocks have small pages, committed as touched.

#include <windows.h>

#include <new>

#include "checks/arena.h"

namespace velkaro {

void* AllocateLargePages(size_t size) {
  void* block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void FreeLargePages(void* block, size_t size) {
  (void)size;
  VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace velkaro
