#include "checks/text_encoding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "checks/cp1251.h"

namespace velkaro {

TextEncodingError::TextEncodingError(const std::string& file, int64_t line,
                                     const std::string& problem)
    : CheckError("Line " + std::to_string(line) + " of " + file + " " + problem),
      file_(file),
      line_(line) {}

namespace {

constexpr size_t kRawSize = 128 * 1024;  // UTF-16 bytes decoded at a time

class TextFile final : public SequentialFile {
 public:
  TextFile(std::unique_ptr<SequentialFile> base, std::string name)
      : base_(std::move(base)), name_(std::move(name)) {}

  size_t Read(char* buf, size_t n) override {
    if (form_ == Form::kUnknown) Sniff();
    if (n == 0) return 0;
    if (form_ == Form::kBytes) {
      if (head_pos_ < head_end_) {
        size_t k = std::min(n, head_end_ - head_pos_);
        std::memcpy(buf, head_ + head_pos_, k);
        head_pos_ += k;
        return k;
      }
      return base_at_end_ ? 0 : base_->Read(buf, n);
    }
    return ReadUtf16(buf, n);
  }

  void Close() override { base_->Close(); }

 private:
  enum class Form { kUnknown, kBytes, kUtf16Le, kUtf16Be };

  // Reads the first bytes (up to three, in as many reads as the file needs)
  // and tells the form by its mark.
  void Sniff() {
    while (head_end_ < sizeof head_) {
      size_t got = base_->Read(head_ + head_end_, sizeof head_ - head_end_);
      if (got == 0) {
        base_at_end_ = true;
        break;
      }
      head_end_ += got;
    }
    auto at = [&](size_t i) { return static_cast<unsigned char>(head_[i]); };
    form_ = Form::kBytes;
    if (head_end_ == 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
      head_pos_ = 3;
    } else if (head_end_ >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
      form_ = Form::kUtf16Le;
    } else if (head_end_ >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
      form_ = Form::kUtf16Be;
    }
    if (form_ != Form::kBytes) {
      try {
        raw_.reset(new char[kRawSize]);
      } catch (const std::bad_alloc&) {
        throw IoError(8, name_);  // ERROR_NOT_ENOUGH_MEMORY
      }
      end_ = head_end_ - 2;
      std::memcpy(raw_.get(), head_ + 2, end_);
    }
  }

  // Moves the undecoded bytes to the front and reads more behind them;
  // false at the end of the file.
  bool Refill() {
    if (base_at_end_) return false;
    std::memmove(raw_.get(), raw_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    size_t got = base_->Read(raw_.get() + end_, kRawSize - end_);
    if (got == 0) base_at_end_ = true;
    end_ += got;
    return got > 0;
  }

  char32_t Unit(size_t at) const {
    auto b = [&](size_t i) { return static_cast<unsigned char>(raw_[at + i]); };
    return form_ == Form::kUtf16Le ? b(0) | b(1) << 8 : b(0) << 8 | b(1);
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    throw TextEncodingError(name_, lines_ended_ + 1, problem);
  }

  // Decodes into buf, stopping before a character that cannot be handed on;
  // that character fails the next read, once the bytes before it are out.
  size_t ReadUtf16(char* buf, size_t n) {
    static const char kBroken[] = "has a broken UTF-16 character";
    size_t out = 0;
    while (out < n) {
      size_t left = end_ - pos_;
      bool whole = left >= 2;
      if (whole) {
        char32_t u = Unit(pos_);
        if (u >= 0xD800 && u <= 0xDBFF) whole = left >= 4;
      }
      if (!whole) {
        if (out > 0) break;
        if (!Refill()) {
          if (pos_ == end_) return 0;
          Fail(kBroken);  // the file ends inside a character
        }
        continue;
      }
      char32_t c = Unit(pos_);
      size_t size = 2;
      bool broken = c >= 0xDC00 && c <= 0xDFFF;
      if (c >= 0xD800 && c <= 0xDBFF) {
        char32_t low = Unit(pos_ + 2);
        broken = low < 0xDC00 || low > 0xDFFF;
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        size = 4;
      }
      int b = broken ? -1 : Cp1251Byte(c);
      if (b < 0) {
        if (out > 0) break;
        if (broken) Fail(kBroken);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        Fail(std::string("has a character that Windows-1251 cannot hold (") +
             code + ")");
      }
      buf[out++] = static_cast<char>(b);
      if (b == '\n') ++lines_ended_;
      pos_ += size;
    }
    return out;
  }

  std::unique_ptr<SequentialFile> base_;
  std::string name_;
  Form form_ = Form::kUnknown;
  char head_[3];            // the first bytes, read to tell the form
  size_t head_pos_ = 0;     // of those, the next to hand on (bytes form)
  size_t head_end_ = 0;
  bool base_at_end_ = false;
  std::unique_ptr<char[]> raw_;  // UTF-16 bytes; [pos_, end_) not yet decoded
  size_t pos_ = 0;
  size_t end_ = 0;
  int64_t lines_ended_ = 0;  // LFs handed on
};

}  // namespace

std::unique_ptr<SequentialFile> NewTextFile(
    std::unique_ptr<SequentialFile> file, std::string name) {
  return std::make_unique<TextFile>(std::move(file), std::move(name));
}

std::unique_ptr<SequentialFile> OpenTextFile(Env& env, const std::string& name) {
  return NewTextFile(env.OpenForRead(name), name);
}

}  // namespace velkaro
