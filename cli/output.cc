/*
 * Gathers output pieces into a 64 KiB block and passes each full block to the write callback. A
 * failure flag, once set, turns every later write into a no-op. The UTF-8 sequence check shared by
 * the output forms lives here too, along with the \xNN escaping, used both for streamed output and
 * for a string built in memory.
 */
#include "cli/output.h"

#include "checks/cp1251.h"

namespace velkaro {

namespace {

constexpr size_t kBlock = 64 * 1024;

}  // namespace

// `s` must not be empty. The lead byte sets the length and the smallest code point that length may
// hold. C0, C1 and F5 to FF are never valid lead bytes.
size_t Utf8SequenceLength(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  size_t n;
  char32_t min;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  // The lead byte's payload mask is 0x1F for n=2, 0x0F for n=3 and 0x07 for n=4.
  char32_t cp = c & (0x3F >> (n - 1));
  for (size_t i = 1; i < n; ++i) {
    const unsigned char d = static_cast<unsigned char>(s[i]);
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, so it is overlong. ED A0 80 decodes to 0xD800, a
  // surrogate. F4 90 80 80 decodes to a value above 0x10FFFF.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

Output::Output(std::function<bool(std::string_view)> write)
    : write_(std::move(write)) {
  block_.reserve(kBlock);
}

void Output::Put(std::string_view piece) {
  if (!ok_ || piece.empty()) return;
  // Flushing first keeps the pieces in order.
  if (block_.size() + piece.size() > kBlock) Flush();
  // A piece of a full block or more goes straight to the callback instead of being copied into
  // block_.
  if (piece.size() >= kBlock) {
    ok_ = ok_ && write_(piece);
  } else {
    block_ += piece;
  }
}

void Output::PutNumber(int64_t n) { Put(std::to_string(n)); }

namespace {

// Passes `bytes` to `put` in pieces, each control byte as \xNN.
template <typename Put>
void ForEachEscapedPiece(std::string_view bytes, Put put) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Byte 0x1B, for example, becomes \x1B, in uppercase hex.
    if (!IsShownEscaped(c)) continue;
    put(bytes.substr(start, i - start));
    const char escaped[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    put(std::string_view(escaped, 4));
    start = i + 1;
  }
  // The last piece may be empty, and Put ignores it.
  put(bytes.substr(start));
}

}  // namespace

void Output::PutEscaped(std::string_view bytes) {
  ForEachEscapedPiece(bytes, [this](std::string_view piece) { Put(piece); });
}

std::string EscapeControls(std::string_view bytes) {
  std::string shown;
  ForEachEscapedPiece(bytes, [&](std::string_view piece) { shown += piece; });
  return shown;
}

void Output::PutShown(std::string_view cp1251, bool raw, bool escape_controls) {
  // In slices, so that a long line is never converted whole.
  for (size_t at = 0; at < cp1251.size() && ok_; at += kBlock) {
    const std::string_view slice = cp1251.substr(at, kBlock);
    if (raw) {
      escape_controls ? PutEscaped(slice) : Put(slice);
    } else {
      const std::string utf8 = Cp1251ToUtf8(slice);
      escape_controls ? PutEscaped(utf8) : Put(utf8);
    }
  }
}

void Output::Flush() {
  // The block is cleared even after a failure, so nothing builds up.
  if (ok_ && !block_.empty()) ok_ = write_(block_);
  block_.clear();
}

// Finish must be called to pass on the last partial block.
bool Output::Finish() {
  Flush();
  return ok_;
}

}  // namespace velkaro
