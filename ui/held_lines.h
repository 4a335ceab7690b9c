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

  Finding View() const;
};

class HeldLines {
 public:
  HeldLines() = default;
  HeldLines(HeldLines&&) noexcept = default;
  HeldLines& operator=(HeldLines&&) noexcept = default;
  HeldLines(const HeldLines&) = delete;
  HeldLines& operator=(const HeldLines&) = delete;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  HeldFinding operator[](size_t row) const;
  // As operator[], or std::out_of_range past the end.
  HeldFinding at(size_t row) const;
  // The line's text alone, which drawing needs most often.
  std::string_view Text(size_t row) const {
    const Entry& e = entries_[row];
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

  // Room for `size` bytes that stay where they are.
  char* Room(size_t size);
  uint16_t FileIndex(std::string_view file);

  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // the free part of the last block
  size_t left_ = 0;
  // The files lines name, in blocks_ too; a list names only a few.
  std::vector<std::string_view> files_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_HELD_LINES_H_
