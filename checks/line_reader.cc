#include "checks/line_reader.h"

#include <new>

#include "checks/line_break_search.h"
#include "checks/errors.h"

namespace velkaro {

namespace {
constexpr size_t kBufferSize = ReadBuffer::kSize;
constexpr size_t kPage = 4096;
constexpr char kEndOfFile = 26;
}  // namespace

char* ReadBuffer::data() {
  if (data_ == nullptr) data_ = static_cast<char*>(memory_->allocate(kSize, kPage));
  return data_;
}

ReadBuffer::~ReadBuffer() {
  if (data_ != nullptr) memory_->deallocate(data_, kSize, kPage);
}

LineReader::LineReader(std::unique_ptr<SequentialFile> file, std::string name,
                       ReadBuffer* buffer)
    : file_(std::move(file)), name_(std::move(name)), shared_(buffer) {}

bool LineReader::Fill() {
  if (at_eof_) return false;
  if (buf_ == nullptr) {
    if (shared_ == nullptr) own_ = std::make_unique<ReadBuffer>();
    buf_ = shared_ != nullptr ? shared_->data() : own_->data();
  }
  pos_ = 0;
  end_ = file_->Read(buf_, kBufferSize);
  if (end_ == 0) {
    EndOfFile();
    return false;
  }
  search_.Reset(buf_, buf_ + end_);
  return true;
}

void LineReader::EndOfFile() {
  at_eof_ = true;
  pos_ = end_ = 0;
  buf_ = nullptr;
  own_.reset();
}

bool LineReader::ReadLine(std::string_view* line) {
  try {
    return GatherLine(line);
  } catch (const std::bad_alloc&) {
    // A line too long for memory: the error names the file, as others do.
    line_ = std::string();
    throw IoError(8, name_);  // ERROR_NOT_ENOUGH_MEMORY
  }
}

bool LineReader::GatherLine(std::string_view* line) {
  // A long line's memory goes with it.
  if (line_.capacity() > kBufferSize) {
    line_ = std::string();
  } else {
    line_.clear();
  }
  bool started = false;  // a byte of this line, or a dropped CR, was read
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      *line = line_;
      return started;
    }
    const char* begin = buf_ + pos_;
    const char* end = buf_ + end_;
    const char* at = search_.Next(begin);
    const bool ends_line =
        at != end &&
        (*at == '\n' || (*at == '\r' && at + 1 < end && at[1] == '\n'));
    if (ends_line && line_.empty()) {
      // The whole line lies in the buffer: handed out in place.
      pos_ = static_cast<size_t>(at - buf_) + (*at == '\n' ? 1 : 2);
      *line = std::string_view(begin, static_cast<size_t>(at - begin));
      return true;
    }
    line_.append(begin, at);
    started = started || at != begin;
    if (at == end) {  // the line goes on in the next read
      pos_ = end_;
      continue;
    }
    if (*at == kEndOfFile) {  // nothing from here on is read
      EndOfFile();
      *line = line_;
      return started;
    }
    if (!ends_line) {  // a lone CR, or one at the end of the read: dropped
      started = true;
      pos_ = static_cast<size_t>(at + 1 - buf_);
      continue;
    }
    pos_ = static_cast<size_t>(at - buf_) + (*at == '\n' ? 1 : 2);
    *line = line_;
    return true;
  }
}

void LineReader::Close() { file_->Close(); }

}  // namespace velkaro
