// Errors that end a check.
//
// A check never catches them: a failed open, read or close raises IoError,
// a file written while it was read FileChangedError,
// a table that would overflow or a result list that refuses a line raises
// CheckError, and whoever started the check (the window, the headless
// checker) shows the text. Texts are byte strings, never naming the check.
#ifndef VELKARO_CHECKS_ERRORS_H_
#define VELKARO_CHECKS_ERRORS_H_

#include <stdexcept>
#include <string>
#include <utility>

namespace velkaro {

class CheckError : public std::runtime_error {
 public:
  explicit CheckError(const std::string& text) : std::runtime_error(text) {}
};

// A failure of the file layer, with the Windows-style code that users of the
// tool know from its Windows origins (2 = file not found, 3 = bad path, ...).
class IoError : public CheckError {
 public:
  // `file` is the data file's name as the check gives it, or empty.
  IoError(int code, std::string file);

  int code() const { return code_; }
  const std::string& file() const { return file_; }

 private:
  int code_;
  std::string file_;
};

// A data file whose path leads out of the data folder (through a link, or
// a path that cannot be resolved beneath it): refused as access denied.
class OutOfFolderError : public IoError {
 public:
  explicit OutOfFolderError(std::string file) : IoError(5, std::move(file)) {}
};

// A data file whose size or modification time at the end of its read differ
// from those at its open: another program wrote it meanwhile, and what was
// read may hold a torn line.
class FileChangedError : public CheckError {
 public:
  explicit FileChangedError(std::string file);
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// The text of an I/O error code: "File not found" for 2, "I/O error 32" for
// a code without a text of its own.
std::string IoErrorText(int code);

// The text as an error box shows it: a full stop is added when the last
// byte is above '.', so "File not found" gets one and "Oops!" does not.
std::string WithFullStop(const std::string& text);

// Error text used when a result list cannot take a further line.
inline constexpr char kUnableToInsertLine[] = "Unable to insert a line";

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ERRORS_H_
