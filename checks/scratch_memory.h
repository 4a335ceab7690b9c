// Scratch memory: blocks of kScratchBytes that one thread's work hands on
// from task to task, a file's read buffer to the next file's, the last read
// buffer to a table's index.
//
// Fresh memory costs here more than the work done in it (the system backs
// each new page when it is first touched), so a block is taken back from
// the thread's spares when one is free and made only when none is. A block
// holds whatever its last user left in it.
#ifndef VELKARO_CHECKS_SCRATCH_MEMORY_H_
#define VELKARO_CHECKS_SCRATCH_MEMORY_H_

#include <cstddef>
#include <memory>

namespace velkaro {

inline constexpr size_t kScratchBytes = 128 * 1024;

// A block of kScratchBytes, aligned for any type. Throws std::bad_alloc.
std::unique_ptr<char[]> TakeScratch();

// Hands the block on to the thread's next TakeScratch. Never throws.
void GiveBackScratch(std::unique_ptr<char[]> block);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_SCRATCH_MEMORY_H_
