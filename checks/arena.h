// Memory for the tables of the checks and for the findings of a run, kept
// until the arena goes.
//
// The arena takes memory from the system in blocks of whole large pages
// (2 MB, aligned to 2 MB where the system has them) and hands it out in
// order. A fresh page costs a page fault, and where faults are slow a table
// of 10,000 records spends more on its 170 small pages than on its records;
// in large-page blocks it takes one or two faults. Where the system has no
// large pages for a block, the block is backed by small pages as any
// memory is.
//
// Memory of half a block or more gets blocks of its own, which go back to
// the system when it is given back, so a table that outgrows its memory
// leaves nothing large behind. Smaller memory given back, and the end of a
// block too short for what was asked, is handed out again: tables that
// grow one after the other fill the room that the earlier ones' old copies
// left, rather than fresh large pages, which the system clears whole. An
// arena is used by one thread at a time.
#ifndef VELKARO_CHECKS_ARENA_H_
#define VELKARO_CHECKS_ARENA_H_

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace velkaro {

class Arena final : public std::pmr::memory_resource {
 public:
  static constexpr size_t kBlockSize = 2 * 1024 * 1024;

  // Blocks come from the system's large pages, or from `blocks` where a
  // test gives its own (which must outlive the arena).
  explicit Arena(std::pmr::memory_resource* blocks = nullptr) : blocks_from_(blocks) {}
  ~Arena() override;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

 private:
  struct Block {
    void* data;
    size_t size;
  };
  // Free memory inside the blocks.
  struct Range {
    char* begin;
    char* end;
  };

  static constexpr size_t kOwnBlock = kBlockSize / 2;

  // Throws std::bad_alloc.
  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void* p, size_t bytes, size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  void* NewBlock(size_t bytes);  // throws std::bad_alloc
  void FreeBlock(const Block& b);
  // Adds [begin, end) to free_, joined to its neighbours within a block.
  void Release(char* begin, char* end);  // throws std::bad_alloc

  std::pmr::memory_resource* blocks_from_;
  std::vector<Block> blocks_;
  std::vector<Range> free_;  // by address; touching ones only across blocks
};

// A block of `size` bytes, a multiple of Arena::kBlockSize, aligned to a
// page at least and backed by large pages where the system can; each system
// has its own file for these. Throws std::bad_alloc.
void* AllocateLargePages(size_t size);
void FreeLargePages(void* block, size_t size);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ARENA_H_
