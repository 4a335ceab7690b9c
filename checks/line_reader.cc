#include "checks/line_reader.h"

#include <cstring>

namespace velkaro {

namespace {
constexpr size_t kBufferSize = 256 * 1024;
constexpr char kEndOfFile = 26;

const char* FindByte(const char* p, char c, size_t n) {
  return static_cast<const char*>(std::memchr(p, c, n));
}

// Appends [p, p + n) to *out less its CR bytes.
void AppendWithoutCr(std::string* out, const char* p, size_t n) {
  while (const char* cr = FindByte(p, '\r', n)) {
    out->append(p, static_cast<size_t>(cr - p));
    n -= static_cast<size_t>(cr - p) + 1;
    p = cr + 1;
  }
  out->append(p, n);
}
}  // namespace

LineReader::LineReader(std::unique_ptr<SequentialFile> file)
    : file_(std::move(file)) {}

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
  if (end_ == 0) {
    at_eof_ = true;
  } else if (const char* sub = FindByte(buf_.get(), kEndOfFile, end_)) {
    // Nothing from a byte 26 on is read.
    end_ = static_cast<size_t>(sub - buf_.get());
    at_eof_ = true;
  }
  return end_ > 0;
}

bool LineReader::ReadLine(std::string_view* line) {
  // Most lines lie wholly in the buffer and end in LF or CR LF: those are
  // handed out in place. Others are gathered in pieces_.
  pieces_.clear();
  bool pieced = false;  // some byte of this line came from an earlier read
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      *line = pieces_;
      return pieced;
    }
    const char* p = buf_.get() + pos_;
    size_t n = end_ - pos_;
    const char* lf = FindByte(p, '\n', n);
    size_t len = lf ? static_cast<size_t>(lf - p) : n;
    const char* cr = FindByte(p, '\r', len);
    if (lf && !pieced && (!cr || cr == lf - 1)) {
      *line = std::string_view(p, cr ? len - 1 : len);
      pos_ += len + 1;
      return true;
    }
    AppendWithoutCr(&pieces_, p, len);
    if (lf) {
      pos_ += len + 1;
      *line = pieces_;
      return true;
    }
    pieced = pieced || len > 0;  // the line goes on in the next read
    pos_ = end_;
  }
}

bool LineReader::ReadLine(std::string* line) {
  std::string_view view;
  bool got = ReadLine(&view);
  line->assign(view);
  return got;
}

void LineReader::Close() { file_->Close(); }

}  // namespace velkaro
