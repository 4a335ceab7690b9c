// velkaro-check's system side on POSIX: arguments, folders and the
// terminal are bytes already.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "cli/console.h"

namespace velkaro {

Utf8Arguments::Utf8Arguments(int argc, char** argv) : args_(argv, argv + argc) {
  for (std::string& arg : args_) pointers_.push_back(arg.data());
  pointers_.push_back(nullptr);
}

std::string NativePath(std::string path) { return path; }

void UseBinaryStreams() {}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

namespace {

class PosixInputFile final : public InputFile {
 public:
  // `left`: the bytes to read of a regular file; nothing for a pipe.
  PosixInputFile(int fd, std::optional<uint64_t> left) : fd_(fd), left_(left) {}
  ~PosixInputFile() override { ::close(fd_); }

  bool Read(char* buf, size_t n, size_t* got, std::string* error) override {
    if (left_ && *left_ < n) n = static_cast<size_t>(*left_);
    *got = 0;
    if (n == 0) return true;
    for (;;) {
      const ssize_t r = ::read(fd_, buf, n);
      if (r >= 0) {
        *got = static_cast<size_t>(r);
        if (left_) *left_ -= *got;
        return true;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A pipe whose writer has written nothing yet: wait for it (or for
        // its end, when the writer goes).
        pollfd p = {fd_, POLLIN, 0};
        if (::poll(&p, 1, -1) >= 0 || errno == EINTR) continue;
      } else if (errno == EINTR) {
        continue;
      }
      *error = std::strerror(errno);
      return false;
    }
  }

 private:
  int fd_;
  std::optional<uint64_t> left_;
};

}  // namespace

std::unique_ptr<InputFile> OpenInputFile(const std::string& path,
                                         std::string* error) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none
  // comes; with it, the open returns at once and a writerless FIFO reads as
  // ended.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  const char* refused = nullptr;
  if (::fstat(fd, &st) != 0) {
    *error = std::strerror(errno);
  } else if (S_ISREG(st.st_mode)) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1) {
      return std::make_unique<PosixInputFile>(fd, static_cast<uint64_t>(st.st_size));
    }
    *error = std::strerror(errno);
  } else if (S_ISFIFO(st.st_mode)) {
    return std::make_unique<PosixInputFile>(fd, std::nullopt);
  } else if (S_ISDIR(st.st_mode)) {
    refused = "a folder";
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    refused = "a device";
  } else {
    refused = "a socket or other special file";
  }
  if (refused != nullptr) {
    *error = std::string("it is ") + refused +
             ", not a file or a pipe";
  }
  ::close(fd);
  return nullptr;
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
