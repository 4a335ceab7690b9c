// The lines of one result list as the window keeps them: each finding's
// text, id, names and records, owned by the list so that they can cross
// from a run's thread and stay with their line.
//
// A list holds its bytes in large blocks that never move, and a line is a
// small entry of places in them, so a list of 100,000 lines costs a few
// large allocations rather than several small ones a line, and goes in a
// few frees. A line's views (HeldFinding) stay valid while the list holds
// the line, also when the list itself is moved or appended to.
#ifndef VELKARO_UI_HELD_LINES_H_
#define VELKARO_UI_HELD_LINES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "checks/finding.h"

namespace velkaro {

// One line of a list, as views into the list that holds it.
struct HeldFinding {
  int list = 0;
  std::string_view text, id, file, sysname, client_sysname, client_file;
  int64_t line = 0, client_line = 0;
  // A name mismatch (a check's third list): it names a client record too.
  bool mismatch = false;
  // No finding: the one line of a list whose check failed, saying so, so
  // that the list does not look like a check that found nothing.
  bool notice = false;
};

// Blocks of memory for lists of lines, kept when a list lets them go and
// handed to the next list that needs one, so that each Check all fills
// memory the last one had: where the system gives freed memory back at
// once (Windows), every fresh page costs a page fault. Any thread may take
// and give; it keeps at most `most_kept` blocks.
class LineBlocks {
 public:
  static constexpr size_t kBlockSize = 256 * 1024;

  explicit LineBlocks(size_t most_kept = 512) : most_kept_(most_kept) {}
  LineBlocks(const LineBlocks&) = delete;
  LineBlocks& operator=(const LineBlocks&) = delete;

  // A block of kBlockSize bytes, aligned as new aligns.
  std::unique_ptr<char[]> Take();
  void Give(std::unique_ptr<char[]> block);
  size_t Kept();

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<char[]>> kept_;
  const size_t most_kept_;
};

class HeldLines {
 public:
  // Memory comes from `blocks` where given (which must outlive the list
  // and every list its lines move to), else from new.
  explicit HeldLines(LineBlocks* blocks = nullptr) : from_(blocks) {}
  ~HeldLines() { clear(); }
  HeldLines(HeldLines&& other) noexcept;
  HeldLines& operator=(HeldLines&& other) noexcept;
  HeldLines(const HeldLines&) = delete;
  HeldLines& operator=(const HeldLines&) = delete;

  // Where this list, while empty, takes its memory from.
  void TakeBlocksFrom(LineBlocks* blocks) { from_ = blocks; }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  HeldFinding operator[](size_t row) const;
  // As operator[], or std::out_of_range past the end.
  HeldFinding at(size_t row) const;
  // The line's text alone, which drawing needs most often.
  std::string_view Text(size_t row) const {
    const Entry& e = EntryAt(row);
    return {e.bytes, e.text};
  }

  // Adds a copy of `finding`, marked a name mismatch when `mismatch`.
  void Add(const Finding& finding, bool mismatch);
  // Adds the notice line of a failed check.
  void AddNotice(int list, std::string_view text);
  // Moves the lines of `other` after these, leaving it empty.
  void Append(HeldLines&& other);
  // Keeps the first `count` lines.
  void Truncate(size_t count);
  // Takes out the notice lines.
  void EraseNotices();
  size_t NoticeCount() const;
  void clear();

 private:
  // A line: its text, id, sysname and client sysname one after the other
  // at `bytes`, its files as places in files_.
  struct Entry {
    const char* bytes;
    uint32_t text, id, sysname, client_sysname;
    int64_t line, client_line;
    uint16_t file, client_file;
    int8_t list;
    bool mismatch, notice;
  };
  static constexpr size_t kEntriesPerBlock = LineBlocks::kBlockSize / sizeof(Entry);

  const Entry& EntryAt(size_t row) const {
    return reinterpret_cast<const Entry*>(entry_blocks_[row / kEntriesPerBlock].get())
        [row % kEntriesPerBlock];
  }
  Entry& EntryAt(size_t row) {
    return reinterpret_cast<Entry*>(entry_blocks_[row / kEntriesPerBlock].get())
        [row % kEntriesPerBlock];
  }
  // Takes every line and block of `other`, this list being empty.
  void TakeFrom(HeldLines& other) noexcept;
  void Push(const Entry& e);
  std::unique_ptr<char[]> NewBlock();
  void FreeBlock(std::unique_ptr<char[]> block);
  // Room for `size` bytes that stay where they are.
  char* Room(size_t size);
  uint16_t FileIndex(std::string_view file);

  LineBlocks* from_;
  size_t size_ = 0;
  std::vector<std::unique_ptr<char[]>> entry_blocks_;
  // The bytes: blocks of kBlockSize, and blocks of their own for lines
  // longer than that (in long_blocks_).
  std::vector<std::unique_ptr<char[]>> blocks_, long_blocks_;
  char* next_ = nullptr;  // the free part of the last block
  size_t left_ = 0;
  // The files lines name, in blocks_ too; a list names only a few.
  std::vector<std::string_view> files_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_HELD_LINES_H_
