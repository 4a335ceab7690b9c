// The Env on a POSIX file system.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "checks/env.h"
#include "checks/env_posix.h"
#include "checks/errors.h"

namespace velkaro {

int MapErrno(int err, bool in_folder_part) {
  switch (err) {
    case ENOENT: return in_folder_part ? 3 : 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;          // ERROR_INVALID_HANDLE
    case ENOMEM: return 8;         // ERROR_NOT_ENOUGH_MEMORY
    case EROFS: return 19;         // ERROR_WRITE_PROTECT
    case EIO: return 30;           // ERROR_READ_FAULT
    case EBUSY:
    case ETXTBSY: return 32;       // ERROR_SHARING_VIOLATION
    case EINVAL: return 87;        // ERROR_INVALID_PARAMETER
    case ENOSPC: return 112;       // ERROR_DISK_FULL
    case ENAMETOOLONG: return 206; // ERROR_FILENAME_EXCED_RANGE
    case ELOOP: return 1921;       // ERROR_CANT_RESOLVE_FILENAME
    default: return 31;            // ERROR_GEN_FAILURE
  }
}

namespace {

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) {
                      auto lower = [](unsigned char c) {
                        return c >= 'A' && c <= 'Z' ? c + 32 : c;
                      };
                      return lower(x) == lower(y);
                    });
}

// The entry of `dir` that equals `part` ignoring letter case, first in byte
// order; nothing when the folder has none or cannot be listed.
std::optional<std::string> FindIgnoringCase(const std::string& dir,
                                            const std::string& part) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (EqualIgnoringAsciiCase(name, part) && (!best || name < *best)) {
      best = name;
    }
  }
  closedir(d);
  return best;
}

class PosixFile final : public SequentialFile {
 public:
  PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  size_t Read(char* buf, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buf, n);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw IoError(MapErrno(errno, false), name_);
    }
  }

  void Close() override {
    int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
      throw IoError(MapErrno(errno, false), name_);
    }
  }

 private:
  int fd_;
  std::string name_;
};

class DiskEnv final : public Env {
 public:
  explicit DiskEnv(std::string root) : root_(std::move(root)) {}

  std::unique_ptr<SequentialFile> OpenForRead(
      const std::string& name) override {
    const std::string path = Resolve(name, nullptr);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw IoError(MapErrno(errno, false), name);
    struct stat st;
    int code = 0;
    if (::fstat(fd, &st) != 0) {
      code = MapErrno(errno, false);
    } else if (S_ISDIR(st.st_mode)) {
      code = 5;  // a folder where the file should be
    }
    if (code != 0) {
      ::close(fd);
      throw IoError(code, name);
    }
    return std::make_unique<PosixFile>(fd, name);
  }

  std::string DiskPath(const std::string& name) override {
    std::string path;
    Resolve(name, &path);
    // Paths below the current folder read best without "./".
    return path.rfind("./", 0) == 0 && root_ == "." ? path.substr(2) : path;
  }

 private:
  // The path of `name` below root_, each part matched exactly or else
  // ignoring letter case. Throws IoError for a part that is not there,
  // unless `partial` is given: then it gets the path with the parts not
  // found as given.
  std::string Resolve(const std::string& name, std::string* partial) const {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
      size_t sep = name.find('\\', start);
      parts.push_back(name.substr(start, sep - start));
      if (sep == std::string::npos) break;
      start = sep + 1;
    }

    std::string path = root_;
    for (size_t i = 0; i < parts.size(); ++i) {
      bool is_folder = i + 1 < parts.size();
      std::string exact = path + "/" + parts[i];
      struct stat st;
      int code = 0;
      if (::stat(exact.c_str(), &st) == 0) {
        path = exact;
        continue;
      } else if (errno == ENOENT) {
        std::optional<std::string> found = FindIgnoringCase(path, parts[i]);
        if (found) {
          path += "/" + *found;
          continue;
        }
        code = is_folder ? 3 : 2;
      } else {
        code = MapErrno(errno, is_folder);
      }
      if (partial == nullptr) throw IoError(code, name);
      for (; i < parts.size(); ++i) path += "/" + parts[i];
      *partial = path;
      return path;
    }
    if (partial != nullptr) *partial = path;
    return path;
  }

  std::string root_;
};

}  // namespace

Env* Env::Default() {
  static DiskEnv* env = new DiskEnv(".");
  return env;
}

std::unique_ptr<Env> NewDiskEnv(const std::string& root) {
  return std::make_unique<DiskEnv>(root.empty() ? "." : root);
}

}  // namespace velkaro
