#include "checks/line_reader.h"

#include <cstring>

namespace velkaro {

namespace {
constexpr size_t kBufferSize = 256 * 1024;
constexpr char kEndOfFile = 26;

// Appends [p, p + n) to *line less its CR bytes.
void AppendWithoutCr(std::string* line, const char* p, size_t n) {
  while (n > 0) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', n));
    size_t keep = cr ? static_cast<size_t>(cr - p) : n;
    line->append(p, keep);
    if (!cr) return;
    n -= keep + 1;
    p = cr + 1;
  }
}
}  // namespace

LineReader::LineReader(std::unique_ptr<SequentialFile> file)
    : file_(std::move(file)), buf_(kBufferSize) {}

bool LineReader::Fill() {
  if (at_eof_) return false;
  pos_ = 0;
  end_ = file_->Read(buf_.data(), buf_.size());
  if (end_ == 0) at_eof_ = true;
  return end_ > 0;
}

bool LineReader::ReadLine(std::string* line) {
  line->clear();
  bool started = false;  // some byte of this line has been consumed
  for (;;) {
    if (pos_ == end_ && !Fill()) return started;
    const char* p = buf_.data() + pos_;
    size_t n = end_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', n));
    size_t seg = lf ? static_cast<size_t>(lf - p) : n;
    if (const char* sub =
            static_cast<const char*>(std::memchr(p, kEndOfFile, seg))) {
      AppendWithoutCr(line, p, static_cast<size_t>(sub - p));
      started = started || sub > p;
      at_eof_ = true;
      pos_ = end_ = 0;
      return started;
    }
    AppendWithoutCr(line, p, seg);
    if (lf) {
      pos_ += seg + 1;
      return true;
    }
    started = started || seg > 0;
    pos_ = end_;
  }
}

void LineReader::Close() { file_->Close(); }

}  // namespace velkaro
