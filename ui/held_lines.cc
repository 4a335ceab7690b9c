/*
 * Keeps a list's lines in fixed-size blocks. LineBlocks pools freed blocks behind a mutex, and
 * HeldLines takes its blocks from such a pool when it has one, else from new. Add and AddNotice
 * copy a line's strings one after another into Room and record their lengths and file indexes in
 * an Entry, which Push writes into an entry block. operator[] rebuilds the views from an entry's
 * pointer and lengths. Moves and Append hand blocks over rather than copy bytes, so earlier views
 * stay valid, and clear gives pooled blocks back.
 */
#include "ui/held_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace velkaro {
namespace {

constexpr size_t kBlockSize = LineBlocks::kBlockSize;
// Marks an entry with no file, so at most 65,535 distinct files fit, with indexes 0 to 65,534.
constexpr uint16_t kNoFile = std::numeric_limits<uint16_t>::max();

// Entry stores lengths as uint32_t, so a longer string is refused here rather than cut short.
uint32_t Length(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("a line of more than 4 GB");
  }
  return static_cast<uint32_t>(bytes.size());
}

}  // namespace

// Reuses the block given most recently when the pool holds any; the lock ends before the
// allocation, so other threads do not wait on new.
std::unique_ptr<char[]> LineBlocks::Take() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!kept_.empty()) {
      std::unique_ptr<char[]> block = std::move(kept_.back());
      kept_.pop_back();
      return block;
    }
  }
  return std::make_unique_for_overwrite<char[]>(kBlockSize);
}

void LineBlocks::Give(std::unique_ptr<char[]> block) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Past most_kept_ the block is not kept, and it is freed as the parameter goes out of scope.
  if (kept_.size() < most_kept_) kept_.push_back(std::move(block));
}

size_t LineBlocks::Kept() {
  std::lock_guard<std::mutex> lock(mutex_);
  return kept_.size();
}

HeldLines::HeldLines(HeldLines&& other) noexcept : from_(other.from_) { TakeFrom(other); }

HeldLines& HeldLines::operator=(HeldLines&& other) noexcept {
  if (this == &other) return *this;
  // Gives this list's blocks back to its own pool before from_ becomes the other list's.
  clear();
  from_ = other.from_;
  TakeFrom(other);
  return *this;
}

void HeldLines::TakeFrom(HeldLines& other) noexcept {
  // The exchanges leave other with no blocks, so its clear frees nothing that moved; next_ and
  // left_ move too, so filling goes on in the same last block.
  size_ = std::exchange(other.size_, 0);
  entry_blocks_ = std::exchange(other.entry_blocks_, {});
  blocks_ = std::exchange(other.blocks_, {});
  long_blocks_ = std::exchange(other.long_blocks_, {});
  next_ = std::exchange(other.next_, nullptr);
  left_ = std::exchange(other.left_, 0);
  files_ = std::exchange(other.files_, {});
}

std::unique_ptr<char[]> HeldLines::NewBlock() {
  return from_ != nullptr ? from_->Take() : std::make_unique_for_overwrite<char[]>(kBlockSize);
}

void HeldLines::FreeBlock(std::unique_ptr<char[]> block) {
  if (from_ != nullptr) from_->Give(std::move(block));
}

void HeldLines::Push(const Entry& e) {
  // A new entry block is needed just when every existing one is full: with size_ 0 and no blocks,
  // 0 == 0 gives the first. Placement new is used because the block is raw bytes.
  if (size_ == entry_blocks_.size() * kEntriesPerBlock) entry_blocks_.push_back(NewBlock());
  new (&EntryAt(size_)) Entry(e);
  ++size_;
}

HeldFinding HeldLines::operator[](size_t row) const {
  const Entry& e = EntryAt(row);
  HeldFinding f;
  f.list = e.list;
  // The four strings lie back to back from e.bytes in Add's order: with text 5 and id 3, the id
  // starts at bytes+5 and the sysname at bytes+8.
  const char* at = e.bytes;
  f.text = {at, e.text};
  at += e.text;
  f.id = {at, e.id};
  at += e.id;
  f.sysname = {at, e.sysname};
  at += e.sysname;
  f.client_sysname = {at, e.client_sysname};
  if (e.file != kNoFile) f.file = files_[e.file];
  if (e.client_file != kNoFile) f.client_file = files_[e.client_file];
  f.line = e.line;
  f.client_line = e.client_line;
  f.mismatch = e.mismatch;
  f.notice = e.notice;
  return f;
}

HeldFinding HeldLines::at(size_t row) const {
  if (row >= size_) throw std::out_of_range("no such line");
  return (*this)[row];
}

char* HeldLines::Room(size_t size) {
  // Anything over a quarter block (65,536 bytes) gets an exact-size block that is not pooled, so a
  // large line never abandons most of a shared block.
  if (size > kBlockSize / 4) {
    // A long line gets a block of its own, leaving the last block's room.
    long_blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    return long_blocks_.back().get();
  }
  // The last block's leftover is abandoned; views handed out before stay valid because blocks
  // never move.
  if (size > left_) {
    blocks_.push_back(NewBlock());
    next_ = blocks_.back().get();
    left_ = kBlockSize;
  }
  char* room = next_;
  next_ += size;
  left_ -= size;
  return room;
}

uint16_t HeldLines::FileIndex(std::string_view file) {
  if (file.empty()) return kNoFile;
  // Most lines name the file the line before named.
  for (size_t i = files_.size(); i-- > 0;) {
    if (files_[i] == file) return static_cast<uint16_t>(i);
  }
  // Keeps every index below kNoFile, so a real file never reads as no file.
  if (files_.size() >= kNoFile) throw std::length_error("a list of too many files");
  // The name is copied into the list's own blocks, so the files_ view lives as long as the list.
  char* room = Room(file.size());
  std::memcpy(room, file.data(), file.size());
  files_.emplace_back(room, file.size());
  return static_cast<uint16_t>(files_.size() - 1);
}

void HeldLines::Add(const Finding& f, bool mismatch) {
  Entry e{};
  e.text = Length(f.text);
  e.id = Length(f.id);
  e.sysname = Length(f.sysname);
  e.client_sysname = Length(f.client_sysname);
  e.file = FileIndex(f.source.file);
  e.client_file = FileIndex(f.client.file);
  e.line = f.source.line;
  e.client_line = f.client.line;
  e.list = static_cast<int8_t>(f.list);
  e.mismatch = mismatch;
  e.notice = false;
  // Casting the first length to size_t makes the whole sum size_t, so four large lengths do not
  // wrap around in 32 bits. One call keeps the four strings contiguous.
  char* at = Room(size_t(e.text) + e.id + e.sysname + e.client_sysname);
  e.bytes = at;
  for (std::string_view part : {std::string_view(f.text), f.id, f.sysname, f.client_sysname}) {
    // Empty parts skip memcpy, since their data pointer may be null; at still advances by their
    // size of 0.
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  Push(e);
}

void HeldLines::AddNotice(int list, std::string_view text) {
  Entry e{};
  e.text = Length(text);
  e.file = e.client_file = kNoFile;
  e.list = static_cast<int8_t>(list);
  e.notice = true;
  e.bytes = Room(text.size());
  if (!text.empty()) std::memcpy(const_cast<char*>(e.bytes), text.data(), text.size());
  Push(e);
}

void HeldLines::Append(HeldLines&& other) {
  // When this list holds no lines, it takes other whole by move assignment; it keeps its own pool
  // only if other had none.
  if (size_ == 0 && blocks_.empty() && long_blocks_.empty()) {
    LineBlocks* const from = from_;
    *this = std::move(other);
    if (from_ == nullptr) from_ = from;
    return;
  }
  std::vector<uint16_t> file_at(other.files_.size());
  for (size_t i = 0; i < other.files_.size(); ++i) {
    // The other list's file names stay in its blocks, which move here.
    const std::string_view file = other.files_[i];
    const auto found = std::find(files_.begin(), files_.end(), file);
    if (found != files_.end()) {
      file_at[i] = static_cast<uint16_t>(found - files_.begin());
    } else {
      if (files_.size() >= kNoFile) throw std::length_error("a list of too many files");
      files_.push_back(file);
      file_at[i] = static_cast<uint16_t>(files_.size() - 1);
    }
  }
  for (size_t row = 0; row < other.size_; ++row) {
    // Each entry's bytes pointer stays valid because its block moves to this list below; only the
    // file indexes are remapped.
    Entry e = other.EntryAt(row);
    if (e.file != kNoFile) e.file = file_at[e.file];
    if (e.client_file != kNoFile) e.client_file = file_at[e.client_file];
    Push(e);
  }
  // The bytes stay where they are, in blocks this list now frees.
  for (auto [from, to] : {std::pair(&other.blocks_, &blocks_),
                          std::pair(&other.long_blocks_, &long_blocks_)}) {
    to->insert(to->end(), std::make_move_iterator(from->begin()),
               std::make_move_iterator(from->end()));
    from->clear();
  }
  // Other's entry blocks, no longer needed after the copies, go back to other's pool.
  other.clear();
}

void HeldLines::Truncate(size_t count) {
  // Only lowers size_: the dropped lines' bytes stay in the blocks until clear, and the next Push
  // overwrites their entries.
  if (count < size_) size_ = count;
}

void HeldLines::EraseNotices() {
  // Compacts in place and keeps the order: notice, A, notice, B becomes A, B with size 2.
  size_t kept = 0;
  for (size_t row = 0; row < size_; ++row) {
    if (!EntryAt(row).notice) EntryAt(kept++) = EntryAt(row);
  }
  size_ = kept;
}

size_t HeldLines::NoticeCount() const {
  size_t count = 0;
  for (size_t row = 0; row < size_; ++row) count += EntryAt(row).notice ? 1 : 0;
  return count;
}

void HeldLines::clear() {
  for (std::unique_ptr<char[]>& block : entry_blocks_) FreeBlock(std::move(block));
  for (std::unique_ptr<char[]>& block : blocks_) FreeBlock(std::move(block));
  entry_blocks_.clear();
  blocks_.clear();
  // Long blocks are freed and not pooled, because their size differs from kBlockSize.
  long_blocks_.clear();
  files_.clear();
  size_ = 0;
  next_ = nullptr;
  left_ = 0;
}

}  // namespace velkaro
