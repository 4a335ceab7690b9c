/*
 * Checks how LineReader splits a byte stream into lines. LF and CR LF end a line, a lone CR is
 * dropped, byte 26 ends the file, and all other bytes pass through unchanged. Each case is fed
 * through MemoryFile at several chunk sizes. Further tests cover the page-aligned in-place view,
 * lines far longer than a chunk, and an I/O error that comes out only after the lines read before
 * it.
 */
#include "checks/line_reader.h"
#include "tests/testing/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checks/errors.h"

namespace velkaro {
namespace {

using testing::MemoryFile;

// Collects every line the reader yields from bytes served in chunks of chunk bytes, then closes
// the reader. The std::string overload of ReadLine fills line, and push_back copies it before the
// next call.
std::vector<std::string> Lines(const std::string& bytes, size_t chunk) {
  LineReader reader(std::make_unique<MemoryFile>(bytes, chunk));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line)) lines.push_back(line);
  reader.Close();
  return lines;
}

using L = std::vector<std::string>;

TEST(LineReaderTest, SplitsAtLfAndCrLfAndDropsLoneCr) {
  struct Case {
    const char* what;
    std::string bytes;
    L lines;
  };
  const Case cases[] = {
      {"CR LF and a lone CR", "a\r\nb\rc\n", {"a", "bc"}},
      {"empty line between", "a\r\n\r\nb", {"a", "", "b"}},
      {"LF only", "a\nb\n", {"a", "b"}},
      {"empty file", "", {}},
      {"single line end", "\n", {""}},
      {"last line without end", "a\nb", {"a", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "b"}},
      {"CR at the very end", "a\r", {"a"}},
      {"NUL kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"26 at a line start ends the file", "a\n\x1a" "b\nc\n", {"a"}},
      {"26 as the first byte", "\x1a" "a\n", {}},
      {"26 inside a line ends it and the file", "ab\x1a" "cd\nef\n", {"ab"}},
      {"26 after a CR LF", "a\r\n\x1a", {"a"}},
      {"high bytes kept", "\xEE\xF2\xF1\n", {"\xEE\xF2\xF1"}},
  };
  for (const Case& c : cases) {
    // The same expected lines must come out at every chunk size. A result that changes with where
    // a CR LF pair or byte 26 falls between reads fails here.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{1} << 20}) {
      EXPECT_EQ(Lines(c.bytes, chunk), c.lines) << c.what << ", chunk " << chunk;
    }
  }
}

// Reads go into a page-aligned buffer (the system copies into one fastest),
// and a line that lies whole in it is handed out in place.
TEST(LineReaderTest, ReadsIntoAPageAlignedBuffer) {
  // The text is 13 bytes against a 64-byte chunk, so both lines arrive in the first read and the
  // first line starts at the start of the buffer.
  LineReader reader(std::make_unique<MemoryFile>("first\nsecond\n", 64));
  std::string_view line;
  ASSERT_TRUE(reader.ReadLine(&line));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(line.data()) % 4096, 0u);
  ASSERT_TRUE(reader.ReadLine(&line));
  EXPECT_EQ(line, "second");
  // A final LF does not make an empty line after it: the next call returns false.
  EXPECT_FALSE(reader.ReadLine(&line));
}

TEST(LineReaderTest, HasNoLineLengthLimit) {
  // At 3,000,000 bytes the line spans three of the 1 MiB reads (2 × 1,048,576 = 2,097,152), so it
  // must be joined across reads. The tab checks that only LF and CR LF split lines.
  std::string longline(3'000'000, 'x');
  longline[1'234'567] = '\t';
  L lines = Lines(longline + "\r\nshort\r\n", 1 << 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], longline);
  EXPECT_EQ(lines[1], "short");
}

// The first Read hands out "a\n", clipped to n bytes. Every later Read throws IoError with code
// 30, so exactly one good line comes before the failure.
class FailingFile final : public SequentialFile {
 public:
  size_t Read(char* buf, size_t n) override {
    if (reads_++ == 0 && n > 0) {
      buf[0] = 'a';
      buf[1 % n] = '\n';
      return std::min<size_t>(n, 2);
    }
    throw IoError(30, "client\\npcgrp.txt");
  }
  void Close() override {}

 private:
  int reads_ = 0;
};

TEST(LineReaderTest, ReadFailurePassesOutAfterTheLinesBeforeIt) {
  LineReader reader(std::make_unique<FailingFile>());
  std::string line;
  ASSERT_TRUE(reader.ReadLine(&line));
  EXPECT_EQ(line, "a");
  // The error must come from the second ReadLine, after "a" has been handed out, not while the
  // first line is being read.
  try {
    reader.ReadLine(&line);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 30);
    // what() carries the code but not the file name given to IoError.
    EXPECT_STREQ(e.what(), "I/O error 30");
  }
}

}  // namespace
}  // namespace velkaro
