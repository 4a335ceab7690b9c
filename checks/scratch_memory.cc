#include "checks/scratch_memory.h"

namespace velkaro {

namespace {
// The tables' index keeps its block from one check to the next, while the
// next check reads its files: two spares serve both.
constexpr int kSpares = 2;

struct Spares {
  std::unique_ptr<char[]> blocks[kSpares];
};

Spares& ThreadSpares() {
  thread_local Spares spares;
  return spares;
}
}  // namespace

std::unique_ptr<char[]> TakeScratch() {
  for (std::unique_ptr<char[]>& block : ThreadSpares().blocks) {
    if (block) return std::move(block);
  }
  return std::make_unique_for_overwrite<char[]>(kScratchBytes);
}

void GiveBackScratch(std::unique_ptr<char[]> block) {
  if (!block) return;
  for (std::unique_ptr<char[]>& spare : ThreadSpares().blocks) {
    if (!spare) {
      spare = std::move(block);
      return;
    }
  }
  // Every spare is taken: this one goes back to the system.
}

}  // namespace velkaro
