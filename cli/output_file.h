// A report file for --output: written whole or not at all.
//
// The bytes go to a new file beside the one named, which takes its place
// only when everything is written and on disk. Until then, and whenever a
// write fails (a full disk, a file-size limit), the file named stays as it
// was; the new one is removed. A name that is a device or a pipe
// (/dev/stdout, a FIFO) cannot be replaced and is written straight; a
// symbolic link keeps pointing where it did, and its target is replaced.
// A file that is replaced keeps its permissions; a new one gets those the
// user's umask gives.
#ifndef VELKARO_CLI_OUTPUT_FILE_H_
#define VELKARO_CLI_OUTPUT_FILE_H_

#include <memory>
#include <string>
#include <string_view>

namespace velkaro {

class OutputFile {
 public:
  // Makes the file the report is written to before it takes the place of
  // `path` (UTF-8); null, with the system's words in *why, when that fails.
  static std::unique_ptr<OutputFile> Create(const std::string& path,
                                            std::string* why);

  // Removes the written file unless Commit succeeded.
  virtual ~OutputFile() = default;

  // Writes all of `bytes`; false with the system's words in *why.
  virtual bool Write(std::string_view bytes, std::string* why) = 0;

  // Puts the written file in the place of the one named; false with the
  // system's words in *why, and then the file named is as it was.
  virtual bool Commit(std::string* why) = 0;
};

}  // namespace velkaro

#endif  // VELKARO_CLI_OUTPUT_FILE_H_
