/*
 * Streams JSON to an Output one value at a time, keeping only a stack of member counts, one per
 * open container, and a flag for a key just written. Every call that writes a value goes through
 * BeforeValue, which places the comma, line end and indent. Open pushes a count and Close pops
 * one, so each Begin call needs the End of the same kind. String bodies are escaped and checked as
 * UTF-8 while they are read, and plain runs are passed on whole.
 */
#include "cli/json_writer.h"

#include <string>

#include "checks/cp1251.h"

namespace velkaro {

namespace {

constexpr size_t kSlice = 64 * 1024;

}  // namespace

// Writes depth*2 spaces in chunks of the 32-space constant. For example, depth 20 needs 40 spaces,
// written as 32 and then 8.
void JsonWriter::Indent(size_t depth) {
  out_.Put('\n');
  static constexpr std::string_view kSpaces = "                                ";
  for (size_t n = depth * 2; n > 0;) {
    const size_t k = n < kSpaces.size() ? n : kSpaces.size();
    out_.Put(kSpaces.substr(0, k));
    n -= k;
  }
}

void JsonWriter::BeforeValue() {
  // A value right after its key stays on the key's line, with no comma or indent, and the flag is
  // used up here.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A value at top level gets neither a comma nor an indent.
  if (counts_.empty()) return;
  // The count is tested before it is raised, so only the first member skips the comma. A count of
  // 0 means no comma, and the count becomes 1.
  if (counts_.back()++ > 0) out_.Put(',');
  Indent(counts_.size());
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  out_.Put('"');
  PutStringBody(key);
  out_.Put("\": ");
  after_key_ = true;
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_.Put(bracket);
  counts_.push_back(0);
}

void JsonWriter::Close(char bracket) {
  // A container with no members closes on the same line as "[]" or "{}". Otherwise the bracket
  // goes on its own line at the parent's depth. There must be an open container.
  const bool empty = counts_.back() == 0;
  counts_.pop_back();
  if (!empty) Indent(counts_.size());
  out_.Put(bracket);
}

void JsonWriter::PutStringBody(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t start = 0;
  size_t i = 0;
  auto flush = [&](size_t end) { out_.Put(s.substr(start, end - start)); };
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const char* escape = nullptr;
    char unicode[6];
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '\b': escape = "\\b"; break;
      case '\f': escape = "\\f"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default:
        if (c < 0x20) {
          unicode[0] = '\\', unicode[1] = 'u', unicode[2] = '0', unicode[3] = '0';
          unicode[4] = kHex[c >> 4], unicode[5] = kHex[c & 15];
        }
    }
    if (escape != nullptr || c < 0x20) {
      flush(i);
      out_.Put(escape != nullptr ? std::string_view(escape)
                                 : std::string_view(unicode, 6));
      start = ++i;
      continue;
    }
    if (c < 0x80) {
      ++i;
      continue;
    }
    // A byte of 0x80 or above must start a whole valid sequence. If it does not, only that byte
    // becomes U+FFFD, and the scan goes on at the next byte.
    const size_t n = Utf8SequenceLength(s.substr(i));
    if (n == 0) {
      flush(i);
      out_.Put("\xEF\xBF\xBD");  // U+FFFD
      start = ++i;
    } else {
      i += n;
    }
  }
  flush(i);
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  out_.Put('"');
  PutStringBody(utf8);
  out_.Put('"');
}

void JsonWriter::Cp1251String(std::string_view bytes) {
  BeforeValue();
  out_.Put('"');
  // In slices, so that a long line is never converted whole.
  for (size_t at = 0; at < bytes.size() && out_.ok(); at += kSlice) {
    PutStringBody(Cp1251ToUtf8(bytes.substr(at, kSlice)));
  }
  out_.Put('"');
}

void JsonWriter::Number(int64_t n) {
  BeforeValue();
  out_.PutNumber(n);
}

void JsonWriter::Bool(bool b) {
  BeforeValue();
  out_.Put(b ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_.Put("null");
}

// Nothing checks here that every container was closed.
void JsonWriter::End() { out_.Put('\n'); }

}  // namespace velkaro
