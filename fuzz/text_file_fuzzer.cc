// Text files with byte order marks, read in pieces of random size into
// buffers of random size, against a plain decoder of the whole file.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks/cp1251.h"
#include "checks/text_encoding.h"
#include "fuzz/pieces.h"

namespace {

// The Windows-1251 byte of each character, found by decoding every byte
// with the code page's decoder (the one byte that stands for nothing gives
// U+FFFD and is left out); -1 for a character without one.
int RefByte(char32_t c) {
  static const std::vector<std::pair<char32_t, int>> table = [] {
    std::vector<std::pair<char32_t, int>> t;
    for (int b = 0; b < 256; ++b) {
      std::string u = velkaro::Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
      auto at = [&](size_t i) { return static_cast<unsigned char>(u[i]); };
      char32_t cp = u.size() == 1   ? at(0)
                    : u.size() == 2 ? (at(0) & 0x1F) << 6 | (at(1) & 0x3F)
                                    : (at(0) & 0x0F) << 12 | (at(1) & 0x3F) << 6 |
                                          (at(2) & 0x3F);
      if (cp != 0xFFFD) t.push_back({cp, b});
    }
    return t;
  }();
  for (const auto& [cp, b] : table) {
    if (cp == c) return b;
  }
  return -1;
}

struct Decoded {
  std::string text;   // what is handed on before the end or the failure
  int64_t line = 0;   // the line of the failure; 0 for none
};

Decoded RefDecode(const std::string& bytes) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  Decoded d;
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    d.text = bytes.substr(3);
    return d;
  }
  bool le = bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE;
  bool be = bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF;
  if (!le && !be) {
    d.text = bytes;
    return d;
  }
  std::vector<char32_t> units;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    units.push_back(le ? at(i) | at(i + 1) << 8 : at(i) << 8 | at(i + 1));
  }
  bool odd_end = bytes.size() % 2 == 1;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    int b = -1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() &&
        units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ++i;  // a pair: beyond the code page in any case
    } else if (c < 0xD800 || c > 0xDFFF) {
      b = RefByte(c);
    }
    if (b < 0) {
      odd_end = true;
      break;
    }
    d.text += static_cast<char>(b);
  }
  if (odd_end) {
    d.line = 1;
    for (char c : d.text) d.line += c == '\n';
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<size_t> pieces(input.ConsumeIntegralInRange<size_t>(0, 6));
  for (size_t& piece : pieces) piece = input.ConsumeIntegralInRange<size_t>(1, 9);
  std::vector<size_t> wants(input.ConsumeIntegralInRange<size_t>(1, 6));
  for (size_t& want : wants) want = input.ConsumeIntegralInRange<size_t>(1, 40);
  std::string bytes;
  // Often a mark first, so that most inputs are decoded.
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 1: bytes = "\xFF\xFE"; break;
    case 2: bytes = "\xFE\xFF"; break;
    case 3: bytes = "\xEF\xBB\xBF"; break;
  }
  bytes += input.ConsumeRemainingBytesAsString();

  auto file = velkaro::NewTextFile(
      std::make_unique<velkaro::fuzz::PiecesFile>(bytes, pieces), "fuzz");
  Decoded got;
  char buf[40];
  try {
    for (size_t i = 0;; ++i) {
      size_t n = file->Read(buf, wants[i % wants.size()]);
      if (n == 0) break;
      got.text.append(buf, n);
      if (got.text.size() > bytes.size()) std::abort();
    }
  } catch (const velkaro::TextEncodingError& e) {
    got.line = e.line();
  }
  Decoded expected = RefDecode(bytes);
  if (got.text != expected.text || got.line != expected.line) std::abort();
  return 0;
}
