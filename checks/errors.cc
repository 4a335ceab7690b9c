/*
 * Gives the check errors their byte texts: an IoError's text comes from its code by IoErrorText,
 * and a FileChangedError's text begins with its file's name, which ErrorLine relies on to leave
 * the name out.
 */
#include "checks/errors.h"

namespace velkaro {

IoError::IoError(int code, std::string file)
    : CheckError(IoErrorText(code)), code_(code), file_(std::move(file)) {}

// The base class is built before `file_`, so `file` is still whole when the text is made from it
// and is moved only afterwards.
FileChangedError::FileChangedError(std::string file)
    : CheckError(file + " changed while it was read; check again"),
      file_(std::move(file)) {}

std::string IoErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

std::string WithFullStop(const std::string& text) {
  // The cast keeps Windows-1251 letters above 127 from counting as negative, so they get a stop as
  // well.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    return text + ".";
  }
  return text;
}

}  // namespace velkaro
