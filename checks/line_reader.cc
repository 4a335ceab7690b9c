#include "checks/line_reader.h"

#include <new>

#include "checks/byte_search.h"
#include "checks/errors.h"

namespace velkaro {

namespace {
constexpr size_t kBufferSize = 256 * 1024;
constexpr char kEndOfFile = 26;
}  // namespace

LineReader::LineReader(std::unique_ptr<SequentialFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

bool LineReader::Fill() {
  if (at_eof_) {
    // A check opens several files before reading any: handing the buffer
    // back at each file's end lets the next file reuse memory that is still
    // in the caches.
    buf_.reset();
    return false;
  }
  if (!buf_) buf_.reset(new char[kBufferSize]);
  pos_ = 0;
  end_ = file_->Read(buf_.get(), kBufferSize);
  if (end_ == 0) at_eof_ = true;
  return end_ > 0;
}

bool LineReader::ReadLine(std::string_view* line) {
  try {
    return GatherLine(line);
  } catch (const std::bad_alloc&) {
    // A line too long for memory: the error names the file, as others do.
    pieces_ = std::string();
    throw IoError(8, name_);  // ERROR_NOT_ENOUGH_MEMORY
  }
}

bool LineReader::GatherLine(std::string_view* line) {
  // Most lines lie wholly in the buffer and end in LF or CR LF: those are
  // handed out in place. Others are gathered in pieces_.
  pieces_.clear();
  bool pieced = false;  // some byte of this line came from an earlier read
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      *line = pieces_;
      return pieced;
    }
    const char* begin = buf_.get() + pos_;
    const char* end = buf_.get() + end_;
    const char* at = FindLineBreak(begin, end);
    std::string_view text(begin, static_cast<size_t>(at - begin));
    if (at == end) {  // the line goes on in the next read
      pieces_.append(text);
      pieced = pieced || !text.empty();
      pos_ = end_;
      continue;
    }
    if (*at == kEndOfFile) {  // nothing from here on is read
      pieces_.append(text);
      at_eof_ = true;
      pos_ = end_ = 0;
      *line = pieces_;
      return pieced || !text.empty();
    }
    bool ends_line = *at == '\n' || (at + 1 < end && at[1] == '\n');
    if (!ends_line) {  // a lone CR, or one at the end of the read: dropped
      pieces_.append(text);
      pieced = true;
      pos_ = static_cast<size_t>(at + 1 - buf_.get());
      continue;
    }
    pos_ = static_cast<size_t>(at - buf_.get()) + (*at == '\n' ? 1 : 2);
    if (pieced) {
      pieces_.append(text);
      *line = pieces_;
    } else {
      *line = text;
    }
    return true;
  }
}

bool LineReader::ReadLine(std::string* line) {
  std::string_view view;
  bool got = ReadLine(&view);
  try {
    line->assign(view);
  } catch (const std::bad_alloc&) {
    throw IoError(8, name_);
  }
  return got;
}

void LineReader::Close() { file_->Close(); }

}  // namespace velkaro
