// Data files as Windows editors save them, read as the Windows-1251 bytes
// that the checks compare.
//
// A text file stands between a data file and its line reader. A file that
// begins with a UTF-8 byte order mark (EF BB BF) is handed on without the
// mark. A file that begins with a UTF-16 mark (FF FE little endian, FE FF big
// endian) is decoded and handed on as Windows-1251 text without its mark, so
// that its records compare with those of the files saved in that code page.
// A character that Windows-1251 cannot hold, or a broken UTF-16 sequence,
// stops the reading with a TextEncodingError that names the file and the
// line, counted as the line reader counts them (a line ends at LF); the bytes
// before it are handed on first, so a byte 26 before it still ends the file
// quietly. Every other file is handed on byte for byte: no encoding is
// guessed.
#ifndef VELKARO_CHECKS_TEXT_ENCODING_H_
#define VELKARO_CHECKS_TEXT_ENCODING_H_

#include <cstdint>
#include <memory>
#include <string>

#include "checks/env.h"
#include "checks/errors.h"

namespace velkaro {

class TextEncodingError : public CheckError {
 public:
  // `problem` completes "Line N of FILE ...", as in "has a character that
  // Windows-1251 cannot hold (U+4E2D)".
  TextEncodingError(const std::string& file, int64_t line,
                    const std::string& problem);

  const std::string& file() const { return file_; }
  int64_t line() const { return line_; }

 private:
  std::string file_;
  int64_t line_;
};

// `file` read as described above; `name` is the data file's name as the
// checks give it, for errors. Reads throw IoError and TextEncodingError.
std::unique_ptr<SequentialFile> NewTextFile(
    std::unique_ptr<SequentialFile> file, std::string name);

// env.OpenForRead(name), read as a text file.
std::unique_ptr<SequentialFile> OpenTextFile(Env& env, const std::string& name);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_TEXT_ENCODING_H_
