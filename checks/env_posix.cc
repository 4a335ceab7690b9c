// The Env on a POSIX file system.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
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
    case EISDIR:
    case ENXIO:                    // a socket, a device without its driver
    case ENODEV: return 5;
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
// order; nothing when the folder has none. A folder that cannot be listed
// throws IoError for `name` with the code of the cause (too many open files,
// no permission, ...).
std::optional<std::string> FindIgnoringCase(const std::string& dir,
                                            const std::string& part,
                                            const std::string& name) {
  DIR* d;
  do {
    d = opendir(dir.c_str());
  } while (d == nullptr && errno == EINTR);
  if (d == nullptr) throw IoError(MapErrno(errno, true), name);
  std::optional<std::string> best;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d);
    if (e == nullptr) {
      int err = errno;
      closedir(d);
      if (err != 0) throw IoError(MapErrno(err, true), name);
      return best;
    }
    std::string entry = e->d_name;
    if (EqualIgnoringAsciiCase(entry, part) && (!best || entry < *best)) {
      best = entry;
    }
  }
}

// A regular file, read up to the size it had when it was opened: a file that
// grows while it is read (a log, a copy in progress) still ends, and is then
// found changed.
class PosixFile final : public SequentialFile {
 public:
  PosixFile(int fd, std::string name, const struct stat& st)
      : fd_(fd),
        name_(std::move(name)),
        size_(static_cast<uint64_t>(st.st_size)),
        left_(size_),
        modified_(st.st_mtim) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  size_t Read(char* buf, size_t n) override {
    if (left_ < n) n = static_cast<size_t>(left_);
    if (left_ == 0) return AtEnd();
    if (n == 0) return 0;
    for (;;) {
      ssize_t got = ::read(fd_, buf, n);
      if (got == 0) return AtEnd();  // it shrank
      if (got > 0) {
        left_ -= static_cast<uint64_t>(got);
        return static_cast<size_t>(got);
      }
      if (errno != EINTR) throw IoError(MapErrno(errno, false), name_);
    }
  }

  uint64_t Size() const override { return size_; }

  void Close() override {
    int fd = fd_;
    fd_ = -1;
    // On Linux the descriptor is released even when close reports EINTR, so
    // that counts as closed; closing again could close another file's.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
      throw IoError(MapErrno(errno, false), name_);
    }
  }

 private:
  // 0, once the file has been found unchanged since the open.
  size_t AtEnd() {
    if (checked_) return 0;
    struct stat st;
    if (::fstat(fd_, &st) != 0) throw IoError(MapErrno(errno, false), name_);
    if (static_cast<uint64_t>(st.st_size) != size_ ||
        st.st_mtim.tv_sec != modified_.tv_sec ||
        st.st_mtim.tv_nsec != modified_.tv_nsec) {
      throw FileChangedError(name_);
    }
    checked_ = true;
    return 0;
  }

  int fd_;
  std::string name_;
  uint64_t size_;  // at the open
  uint64_t left_;  // bytes still to read of those there were at the open
  struct timespec modified_;  // at the open
  bool checked_ = false;
};

class DiskEnv final : public Env {
 public:
  explicit DiskEnv(std::string root) : root_(std::move(root)) {}

  std::unique_ptr<SequentialFile> OpenForRead(
      const std::string& name) override {
    struct stat st;
    const std::string path = Resolve(name, &st);
    // Only a regular file is a data file. A pipe or a device could block the
    // open or never end; they are refused before they are opened, and again
    // after (the name may have been replaced in between), and the open itself
    // does not wait.
    if (!S_ISREG(st.st_mode)) throw IoError(5, name);
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw IoError(MapErrno(errno, false), name);
    int code = 0;
    int flags;
    if (::fstat(fd, &st) != 0) {
      code = MapErrno(errno, false);
    } else if (!S_ISREG(st.st_mode)) {
      code = 5;
    } else if ((flags = ::fcntl(fd, F_GETFL)) == -1 ||
               ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
      code = MapErrno(errno, false);
    }
    if (code != 0) {
      ::close(fd);
      throw IoError(code, name);
    }
    return std::make_unique<PosixFile>(fd, name, st);
  }

  std::optional<FileStamp> StampOf(const std::string& name) override {
    struct stat st;
    try {
      Resolve(name, &st);
    } catch (const IoError&) {
      return std::nullopt;
    }
    return FileStamp{static_cast<uint64_t>(st.st_size),
                     int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
  }

  std::string DiskPath(const std::string& name) override {
    // Each part as found on disk; from the first that is not there on, the
    // parts as given.
    std::string path = root_;
    bool found = true;
    size_t start = 0;
    for (;;) {
      size_t sep = name.find('\\', start);
      std::string part = name.substr(start, sep - start);
      if (found) {
        struct stat st;
        if (::stat((path + "/" + part).c_str(), &st) != 0) {
          try {
            std::optional<std::string> other = FindIgnoringCase(path, part, name);
            found = other.has_value();
            if (found) part = *other;
          } catch (const IoError&) {
            found = false;
          }
        }
      }
      path += "/" + part;
      if (sep == std::string::npos) break;
      start = sep + 1;
    }
    return Shown(path);
  }

  std::optional<MissingPart> FindMissingPart(const std::string& name) override {
    struct stat st;
    if (::stat(root_.c_str(), &st) != 0) {
      if (errno != ENOENT) return std::nullopt;
      return MissingPart{root_, "", true, false};
    }
    if (!S_ISDIR(st.st_mode)) return MissingPart{root_, "", true, true};
    std::string path = root_;
    size_t start = 0;
    for (;;) {
      size_t sep = name.find('\\', start);
      const std::string part = name.substr(start, sep - start);
      const bool is_folder = sep != std::string::npos;
      std::string next = path + "/" + part;
      if (::stat(next.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::nullopt;
        std::optional<std::string> other;
        try {
          other = FindIgnoringCase(path, part, name);
        } catch (const IoError&) {
          return std::nullopt;
        }
        if (!other) return MissingPart{part, Shown(path), is_folder, false};
        next = path + "/" + *other;
        if (::stat(next.c_str(), &st) != 0) return std::nullopt;
      }
      if (is_folder && !S_ISDIR(st.st_mode)) {
        return MissingPart{part, Shown(path), true, true};
      }
      if (!is_folder) return std::nullopt;
      path = std::move(next);
      start = sep + 1;
    }
  }

  bool LeadsOutOfFolder(const std::string& name) override {
    auto real = [](const std::string& path) -> std::optional<std::string> {
      char* resolved = ::realpath(path.c_str(), nullptr);
      if (resolved == nullptr) return std::nullopt;
      std::string result(resolved);
      std::free(resolved);
      return result;
    };
    const std::optional<std::string> root = real(root_);
    if (!root) return false;
    // The deepest part of the path that is there, each part in the letter
    // case it has on disk.
    std::string path = DiskPath(name);
    std::optional<std::string> found;
    while (!(found = real(path))) {
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos || slash == 0) return false;
      path.resize(slash);
    }
    if (*root == "/") return false;
    return !(*found == *root || found->rfind(*root + "/", 0) == 0);
  }

 private:
  // Paths below the current folder read best without "./".
  std::string Shown(const std::string& path) const {
    return path.rfind("./", 0) == 0 && root_ == "." ? path.substr(2) : path;
  }

  // The path of `name` below root_, each part matched exactly or else
  // ignoring letter case, with what stat says of it in *st (when given).
  // Throws IoError for a part that is not there or cannot be looked at.
  std::string Resolve(const std::string& name, struct stat* st_out) const {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
      size_t sep = name.find('\\', start);
      parts.push_back(name.substr(start, sep - start));
      if (sep == std::string::npos) break;
      start = sep + 1;
    }

    std::string path = root_;
    struct stat st;
    for (size_t i = 0; i < parts.size(); ++i) {
      bool is_folder = i + 1 < parts.size();
      std::string exact = path + "/" + parts[i];
      if (::stat(exact.c_str(), &st) == 0) {
        path = exact;
        continue;
      }
      if (errno != ENOENT) throw IoError(MapErrno(errno, is_folder), name);
      std::optional<std::string> found = FindIgnoringCase(path, parts[i], name);
      if (!found) throw IoError(is_folder ? 3 : 2, name);
      path += "/" + *found;
      if (::stat(path.c_str(), &st) != 0) {
        throw IoError(MapErrno(errno, is_folder), name);
      }
    }
    if (st_out != nullptr) *st_out = st;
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
