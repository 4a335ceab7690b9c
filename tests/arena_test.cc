#include "checks/arena.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checks/check_tables.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

// Blocks from operator new, counted, so that a test sees what the arena
// takes and gives back.
class CountedBlocks final : public std::pmr::memory_resource {
 public:
  std::map<void*, size_t> held;
  int taken = 0;

 private:
  void* do_allocate(size_t bytes, size_t alignment) override {
    void* p = std::pmr::new_delete_resource()->allocate(bytes, alignment);
    held[p] = bytes;
    ++taken;
    return p;
  }
  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
    EXPECT_EQ(held[p], bytes);
    held.erase(p);
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  bool do_is_equal(const memory_resource& o) const noexcept override {
    return this == &o;
  }
};

bool Aligned(void* p, size_t alignment) {
  return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

TEST(ArenaTest, HandsOutAlignedMemoryInBlocksAndGivesThemBack) {
  CountedBlocks blocks;
  {
    Arena arena(&blocks);
    struct Ask {
      size_t bytes, alignment;
    };
    const Ask asks[] = {{1, 1}, {24, 8}, {128 * 1024, 4096}, {3, 2}, {100, 16}};
    std::vector<std::pair<char*, size_t>> got;
    for (const Ask& a : asks) {
      char* p = static_cast<char*>(arena.allocate(a.bytes, a.alignment));
      EXPECT_TRUE(Aligned(p, a.alignment)) << a.bytes;
      std::fill(p, p + a.bytes, 'x');  // all of it is the caller's
      got.emplace_back(p, a.bytes);
    }
    for (size_t i = 0; i + 1 < got.size(); ++i) {
      EXPECT_LE(got[i].first + got[i].second, got[i + 1].first) << "overlap";
    }
    EXPECT_EQ(blocks.taken, 1);  // all within the first block

    // Half a block or more: blocks of its own, which go back with it.
    void* half = arena.allocate(Arena::kBlockSize / 2, 8);
    void* big = arena.allocate(Arena::kBlockSize + 1, 8);
    EXPECT_EQ(blocks.taken, 3);
    EXPECT_EQ(blocks.held.at(half), Arena::kBlockSize);
    EXPECT_EQ(blocks.held.at(big), 2 * Arena::kBlockSize);
    arena.deallocate(half, Arena::kBlockSize / 2, 8);
    EXPECT_EQ(blocks.held.count(half), 0u);
    void* more = arena.allocate(100, 8);
    EXPECT_EQ(blocks.taken, 3) << "small memory still from the first block";
    EXPECT_TRUE(more > got.back().first && more < got.front().first + Arena::kBlockSize);
    // What was handed out last comes back for the next.
    void* last = arena.allocate(64, 8);
    arena.deallocate(last, 64, 8);
    EXPECT_EQ(arena.allocate(64, 8), last);
  }
  EXPECT_TRUE(blocks.held.empty()) << "every block goes back with the arena";
}

TEST(ArenaTest, TablesKeepTheirMemoryFromOneCheckToTheNext) {
  CountedBlocks blocks;
  CheckTables tables(kDefaultMaxRecords, &blocks);
  for (int run = 0; run < 3; ++run) {
    tables.itemdata.Clear();
    for (int i = 0; i < 5000; ++i) {
      ASSERT_TRUE(tables.itemdata.Append("id" + std::to_string(i), "name"));
    }
    EXPECT_EQ(tables.itemdata.LookupSysname("id4999"), "name");
    EXPECT_EQ(blocks.taken, 1) << "run " << run;
  }
}

}  // namespace
}  // namespace velkaro
