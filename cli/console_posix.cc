// velkaro-check's system side on POSIX: arguments, folders and the
// terminal are bytes already.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/console.h"

namespace velkaro {

Utf8Arguments::Utf8Arguments(int argc, char** argv) : args_(argv, argv + argc) {
  for (std::string& arg : args_) pointers_.push_back(arg.data());
  pointers_.push_back(nullptr);
}

void UseBinaryStreams() {}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool ReadWholeFile(const std::string& path, std::string* bytes,
                   std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  bytes->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) *error = std::strerror(err);
  return !failed;
}

bool WriteText(std::FILE* stream, std::string_view text, TextBytes,
               std::string* why) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
      std::fflush(stream) == 0) {
    return true;
  }
  if (why != nullptr) *why = errno != 0 ? std::strerror(errno) : "write failed";
  // The stream keeps its error; clear it so that a later message (on the
  // other stream, or after a pipe came back) is not refused for this one.
  std::clearerr(stream);
  return false;
}

}  // namespace velkaro
