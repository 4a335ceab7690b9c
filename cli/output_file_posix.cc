// OutputFile on POSIX: a file made with O_EXCL in the same folder, synced,
// then renamed over the one named (rename replaces it in one step).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cli/output_file.h"

namespace velkaro {

namespace {

std::string SystemWords(int error) { return std::strerror(error); }

class PosixOutputFile final : public OutputFile {
 public:
  // `temporary` empty: `fd` is the file named itself (a device or a pipe).
  PosixOutputFile(int fd, std::string target, std::string temporary)
      : fd_(fd), target_(std::move(target)), temporary_(std::move(temporary)) {}

  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  }

  bool Write(std::string_view bytes, std::string* why) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        *why = SystemWords(errno);
        return false;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  bool Commit(std::string* why) override {
    // A device or pipe has nothing to sync; a file must be on disk before
    // it replaces the old one, or a crash could leave neither.
    if (!temporary_.empty() && ::fsync(fd_) != 0) {
      *why = SystemWords(errno);
      return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
      *why = SystemWords(errno);
      return false;
    }
    if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
      *why = SystemWords(errno);
      return false;
    }
    committed_ = true;
    return true;
  }

 private:
  int fd_;
  std::string target_;
  std::string temporary_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path,
                                               std::string* why) {
  if (path.empty()) {
    *why = SystemWords(ENOENT);
    return nullptr;
  }
  std::string target = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace what the link points to, not the link.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    *why = SystemWords(EISDIR);
    return nullptr;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      *why = SystemWords(errno);
      return nullptr;
    }
    return std::make_unique<PosixOutputFile>(fd, target, std::string());
  }
  const size_t slash = target.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? target : target.substr(slash + 1);
  // A hidden name beside the file, unique by the process and a counter; the
  // mode is the one a new file gets, or the old file's.
  const mode_t mode = exists ? (st.st_mode & 07777) : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = folder + "." + name + "." +
                                  std::to_string(::getpid()) + "." +
                                  std::to_string(attempt) + ".tmp";
    const int fd = ::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *why = SystemWords(errno);
      return nullptr;
    }
    if (exists) (void)::fchmod(fd, mode);  // umask does not cut an old mode
    return std::make_unique<PosixOutputFile>(fd, target, temporary);
  }
  *why = SystemWords(EEXIST);
  return nullptr;
}

}  // namespace velkaro
