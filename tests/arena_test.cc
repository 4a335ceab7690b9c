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
    char* more = static_cast<char*>(arena.allocate(100, 8));
    EXPECT_EQ(blocks.taken, 3) << "small memory still from the first block";
    EXPECT_TRUE(more >= got.front().first && more < got.front().first + Arena::kBlockSize);
    // What was handed out last comes back for the next.
    void* last = arena.allocate(64, 8);
    arena.deallocate(last, 64, 8);
    EXPECT_EQ(arena.allocate(64, 8), last);
  }
  EXPECT_TRUE(blocks.held.empty()) << "every block goes back with the arena";
}

TEST(ArenaTest, HandsOutGivenBackMemoryAgain) {
  CountedBlocks blocks;
  Arena arena(&blocks);
  char* a = static_cast<char*>(arena.allocate(10000, 8));
  char* b = static_cast<char*>(arena.allocate(20000, 8));
  char* c = static_cast<char*>(arena.allocate(30000, 8));
  arena.deallocate(a, 10000, 8);
  EXPECT_EQ(arena.allocate(8000, 8), a) << "the lowest room that fits";
  arena.deallocate(b, 20000, 8);
  EXPECT_EQ(arena.allocate(20000, 8), b);
  // Given back side by side, b and c join the rest of the block.
  arena.deallocate(b, 20000, 8);
  arena.deallocate(c, 30000, 8);
  char* large = static_cast<char*>(arena.allocate(Arena::kBlockSize / 2 - 1, 8));
  EXPECT_EQ(large, b);
  // The end of a block too short for what is asked stays for what fits.
  // Two of these fill a second block.
  char* late = static_cast<char*>(arena.allocate(Arena::kBlockSize / 2 - 1, 8));
  char* later = static_cast<char*>(arena.allocate(Arena::kBlockSize / 2 - 1, 8));
  EXPECT_EQ(blocks.taken, 2);
  char* small = static_cast<char*>(arena.allocate(100000, 8));
  EXPECT_TRUE(small > large && small < a + Arena::kBlockSize) << "from the first block";
  EXPECT_EQ(blocks.taken, 2);
  for (char* p : {large, late, later}) arena.deallocate(p, Arena::kBlockSize / 2 - 1, 8);
}

// Memory handed out never overlaps memory still held, whatever the order
// of the asks and the give-backs: each piece keeps its own byte pattern
// until it is given back.
TEST(ArenaTest, HeldMemoryNeverOverlaps) {
  CountedBlocks blocks;
  Arena arena(&blocks);
  struct Held {
    unsigned char* p;
    size_t bytes, alignment;
    unsigned char mark;
  };
  std::vector<Held> held;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto give_back = [&](size_t i) {
    const Held& h = held[i];
    const unsigned char* other = std::find_if(
        h.p, h.p + h.bytes, [&h](unsigned char c) { return c != h.mark; });
    ASSERT_EQ(other, h.p + h.bytes) << "piece " << i << " overwritten";
    arena.deallocate(h.p, h.bytes, h.alignment);
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
  };
  for (int step = 0; step < 3000; ++step) {
    if (!held.empty() && next() % 3 == 0) {
      give_back(next() % held.size());
      if (testing::Test::HasFatalFailure()) return;
      continue;
    }
    const size_t sizes[] = {1, 24, 100, 4096, 5000, 70000, 300000, Arena::kBlockSize / 2};
    const size_t alignments[] = {1, 8, 16, 4096};
    const size_t bytes = sizes[next() % 8] + next() % 64;
    const size_t alignment = alignments[next() % 4];
    auto* p = static_cast<unsigned char*>(arena.allocate(bytes, alignment));
    ASSERT_TRUE(Aligned(p, alignment));
    const auto mark = static_cast<unsigned char>(next());
    std::fill(p, p + bytes, mark);
    held.push_back({p, bytes, alignment, mark});
  }
  while (!held.empty()) {
    give_back(held.size() - 1);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// Tables filled one after the other in one arena: the second grows into
// the room the first one's old copies left.
TEST(ArenaTest, TablesFilledInTurnShareTheRoomOfOldCopies) {
  CountedBlocks blocks;
  Arena arena(&blocks);
  RecordTable first(kDefaultMaxRecords, &arena);
  RecordTable second(kDefaultMaxRecords, &arena);
  for (RecordTable* table : {&first, &second}) {
    for (int i = 0; i < kDefaultMaxRecords; ++i) {
      ASSERT_TRUE(table->Append("id" + std::to_string(i), "name"));
    }
    EXPECT_EQ(table->LookupSysname("id9999"), "name");
  }
  EXPECT_EQ(blocks.taken, 1);
}

TEST(ArenaTest, TablesKeepTheirMemoryFromOneCheckToTheNext) {
  CountedBlocks blocks;
  CheckTables tables(kDefaultMaxRecords, &blocks);
  for (int run = 0; run < 3; ++run) {
    tables.itemdata().Clear();
    for (int i = 0; i < 5000; ++i) {
      ASSERT_TRUE(tables.itemdata().Append("id" + std::to_string(i), "name"));
    }
    EXPECT_EQ(tables.itemdata().LookupSysname("id4999"), "name");
    EXPECT_EQ(blocks.taken, 1) << "run " << run;
  }
}

}  // namespace
}  // namespace velkaro
