// The line reader, fed a file in pieces of random size, against a plain
// splitter that follows the line rules byte by byte.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks/line_reader.h"
#include "fuzz/pieces.h"

namespace {

// Lines end at LF or CR LF; any other CR is dropped (but, like any byte,
// begins a line); a byte 26 ends the file, ending first a line that has
// begun; the last line needs no line end.
std::vector<std::string> ReferenceLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool begun = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 26) break;
    if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      lines.push_back(line);
      line.clear();
      begun = false;
      if (c == '\r') ++i;
      continue;
    }
    begun = true;
    if (c != '\r') line += c;
  }
  if (begun) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<size_t> pieces(input.ConsumeIntegralInRange<size_t>(0, 8));
  for (size_t& piece : pieces) piece = input.ConsumeIntegralInRange<size_t>(1, 70);
  std::string bytes = input.ConsumeRemainingBytesAsString();

  velkaro::LineReader reader(
      std::make_unique<velkaro::fuzz::PiecesFile>(bytes, pieces), "fuzz");
  std::vector<std::string> lines;
  for (;;) {
    std::string_view line;
    if (!reader.ReadLine(&line)) break;
    lines.emplace_back(line);
    if (lines.size() > bytes.size() + 1) std::abort();  // lines from nothing
  }
  reader.Close();
  if (lines != ReferenceLines(bytes)) std::abort();
  return 0;
}
