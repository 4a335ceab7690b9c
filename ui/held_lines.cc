#include "ui/held_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace velkaro {
namespace {

// Large enough that a list of many lines takes few blocks, small enough
// that a list of a few lines does not hold much.
constexpr size_t kBlockSize = 256 * 1024;
constexpr uint16_t kNoFile = std::numeric_limits<uint16_t>::max();

uint32_t Length(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("a line of more than 4 GB");
  }
  return static_cast<uint32_t>(bytes.size());
}

}  // namespace

Finding HeldFinding::View() const {
  Finding f;
  f.list = list;
  f.text = text;
  f.id = id;
  f.source = {file, line};
  f.sysname = sysname;
  f.client_sysname = client_sysname;
  f.client = {client_file, client_line};
  return f;
}

HeldFinding HeldLines::operator[](size_t row) const {
  const Entry& e = entries_[row];
  HeldFinding f;
  f.list = e.list;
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
  if (row >= entries_.size()) throw std::out_of_range("no such line");
  return (*this)[row];
}

char* HeldLines::Room(size_t size) {
  if (size > left_) {
    const size_t block = std::max(size, kBlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
    next_ = blocks_.back().get();
    left_ = block;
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
  if (files_.size() >= kNoFile) throw std::length_error("a list of too many files");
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
  char* at = Room(size_t(e.text) + e.id + e.sysname + e.client_sysname);
  e.bytes = at;
  for (std::string_view part : {std::string_view(f.text), f.id, f.sysname, f.client_sysname}) {
    if (!part.empty()) std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  entries_.push_back(e);
}

void HeldLines::AddNotice(int list, std::string_view text) {
  Entry e{};
  e.text = Length(text);
  e.file = e.client_file = kNoFile;
  e.list = static_cast<int8_t>(list);
  e.notice = true;
  e.bytes = Room(text.size());
  if (!text.empty()) std::memcpy(const_cast<char*>(e.bytes), text.data(), text.size());
  entries_.push_back(e);
}

void HeldLines::Append(HeldLines&& other) {
  if (entries_.empty() && blocks_.empty()) {
    *this = std::move(other);
    other.clear();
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
  entries_.reserve(entries_.size() + other.entries_.size());
  for (Entry e : other.entries_) {
    if (e.file != kNoFile) e.file = file_at[e.file];
    if (e.client_file != kNoFile) e.client_file = file_at[e.client_file];
    entries_.push_back(e);
  }
  blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                 std::make_move_iterator(other.blocks_.end()));
  other.clear();
}

void HeldLines::Truncate(size_t count) {
  if (count < entries_.size()) entries_.resize(count);
}

void HeldLines::EraseNotices() {
  std::erase_if(entries_, [](const Entry& e) { return e.notice; });
}

size_t HeldLines::NoticeCount() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(),
                              [](const Entry& e) { return e.notice; }));
}

void HeldLines::clear() {
  entries_.clear();
  blocks_.clear();
  files_.clear();
  next_ = nullptr;
  left_ = 0;
}

}  // namespace velkaro
