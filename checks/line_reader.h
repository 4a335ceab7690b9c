// Reading a data file as a sequence of lines.
//
// A line ends at LF or CR LF; a CR anywhere else is dropped. A byte 26 ends
// the file: at the start of a line nothing more is read, inside a line the
// line ends before it and is the file's last. The last line needs no line
// end; a line end at the very end of the file starts no further line. Lines
// have no length limit and keep every other byte, NUL included. Memory that
// runs out while a line is gathered is an IoError with code 8 (not enough
// memory) for the file. The reader holds one buffer while the file is read
// and, past the end, nothing but what a line longer than the buffer needed.
#ifndef VELKARO_CHECKS_LINE_READER_H_
#define VELKARO_CHECKS_LINE_READER_H_

#include <memory>
#include <string>
#include <string_view>

#include "checks/line_break_search.h"
#include "checks/env.h"

namespace velkaro {

class LineReader {
 public:
  // `name` is the file's name as the checks give it, for errors.
  explicit LineReader(std::unique_ptr<SequentialFile> file,
                      std::string name = {});
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Sets *line to the next line and returns true, or returns false at the
  // end of the file. The line stays valid until the next call. Throws
  // IoError when a read fails.
  bool ReadLine(std::string_view* line);

  // As above, into a string of the caller's.
  bool ReadLine(std::string* line);

  // Throws IoError.
  void Close();

 private:
  bool Fill();
  void EndOfFile();  // nothing more is read; the buffer goes
  bool GatherLine(std::string_view* line);

  std::unique_ptr<SequentialFile> file_;
  std::string name_;
  // Page-aligned, while the file is being read: the system copies file
  // data into an aligned buffer several times faster.
  struct FreeBuffer {
    void operator()(char* p) const;
  };
  std::unique_ptr<char[], FreeBuffer> buf_;
  size_t pos_ = 0;
  size_t end_ = 0;
  LineBreakSearch search_;  // over [0, end_) of the buffer
  bool at_eof_ = false;  // no more bytes, or a byte 26 was met
  std::string line_;  // a line that does not lie whole in the buffer
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_LINE_READER_H_
