// Reading a data file as a sequence of lines.
//
// A line ends at LF or CR LF; a CR anywhere else is dropped. A byte 26 ends
// the file: at the start of a line nothing more is read, inside a line the
// line ends before it and is the file's last. The last line needs no line
// end; a line end at the very end of the file starts no further line. Lines
// have no length limit and keep every other byte, NUL included. Memory that
// runs out while a line is gathered is an IoError with code 8 (not enough
// memory) for the file. Past the end of the file a reader holds no memory
// but what the last line longer than the buffer needed.
#ifndef VELKARO_CHECKS_LINE_READER_H_
#define VELKARO_CHECKS_LINE_READER_H_

#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>

#include "checks/line_break_search.h"
#include "checks/env.h"

namespace velkaro {

// A page-aligned block to read into: the system copies file data into an
// aligned buffer several times faster. The files of a check, read one after
// the other, can share one, and so can the checks that one caller runs.
class ReadBuffer {
 public:
  static constexpr size_t kSize = 128 * 1024;
  // The block comes from `memory`, which must outlive the buffer.
  explicit ReadBuffer(std::pmr::memory_resource* memory =
                          std::pmr::get_default_resource())
      : memory_(memory) {}
  ~ReadBuffer();
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;
  // Made at the first call, so that running out of memory is an error of
  // the file being read. Throws std::bad_alloc.
  char* data();

 private:
  std::pmr::memory_resource* memory_;
  char* data_ = nullptr;
};

class LineReader {
 public:
  // `name` is the file's name as the checks give it, for errors. The reader
  // reads into `buffer`, which must outlive the reads and serve no other
  // reader meanwhile, or else into one of its own while the file is read.
  explicit LineReader(std::unique_ptr<SequentialFile> file,
                      std::string name = {}, ReadBuffer* buffer = nullptr);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Sets *line to the next line and returns true, or returns false at the
  // end of the file. The line stays valid until the next call. Throws
  // IoError when a read fails.
  bool ReadLine(std::string_view* line);

  // Throws IoError.
  void Close();

 private:
  bool Fill();
  void EndOfFile();  // nothing more is read; the buffer goes
  bool GatherLine(std::string_view* line);

  std::unique_ptr<SequentialFile> file_;
  std::string name_;
  ReadBuffer* shared_;
  std::unique_ptr<ReadBuffer> own_;  // while the file is read, if not shared
  char* buf_ = nullptr;  // the buffer in use, while the file is read
  size_t pos_ = 0;
  size_t end_ = 0;
  LineBreakSearch search_;  // over [0, end_) of the buffer
  bool at_eof_ = false;  // no more bytes, or a byte 26 was met
  std::string line_;  // a line that does not lie whole in the buffer
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_LINE_READER_H_
