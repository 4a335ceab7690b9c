// The Env on a POSIX file system.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/check_description.h"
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

#ifdef O_PATH
// Looks at an entry without opening what it is: no device wakes, no pipe
// waits, and a link is the link itself.
constexpr int kLookFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kLookFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
#endif

// Links followed in one path at most, as the system's own limit.
constexpr int kMaxLinks = 40;

// A descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

int OpenAt(int dir, const std::string& path, int flags) {
  int fd;
  do {
    fd = ::openat(dir, path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) {
                      auto lower = [](unsigned char c) {
                        return c >= 'A' && c <= 'Z' ? c + 32 : c;
                      };
                      return lower(x) == lower(y);
                    });
}

// The entry of the folder at `path` (below `dir`) that equals `part`
// ignoring letter case, first in byte order; nothing when the folder has
// none. A folder that cannot be listed throws IoError for `name` with the
// code of the cause (too many open files, no permission, ...).
std::optional<std::string> FindIgnoringCase(int dir, const std::string& path,
                                            const std::string& part,
                                            const std::string& name) {
  const int fd = OpenAt(dir, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw IoError(MapErrno(errno, true), name);
  DIR* d = ::fdopendir(fd);
  if (d == nullptr) {
    const int err = errno;
    ::close(fd);
    throw IoError(MapErrno(err, true), name);
  }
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

std::optional<std::string> FindIgnoringCase(const std::string& dir,
                                            const std::string& part,
                                            const std::string& name) {
  return FindIgnoringCase(AT_FDCWD, dir, part, name);
}

// The target of the link `part` of `dir`; nothing when it cannot be read.
std::optional<std::string> LinkTarget(int dir, const std::string& part) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(dir, part.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    if (target.size() >= (size_t{1} << 20)) return std::nullopt;
    target.resize(target.size() * 2);
  }
}

std::vector<std::string> SplitAt(const std::string& text, char sep) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    const size_t at = text.find(sep, from);
    parts.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// A file found beneath the data folder: what fstat says of it, and, when it
// was opened for reading, its descriptor.
struct Found {
  struct stat st;
  Descriptor file;
};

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
    Found found = Walk(name, true);
    return std::make_unique<PosixFile>(found.file.release(), name, found.st);
  }

  std::optional<FileStamp> StampOf(const std::string& name) override {
    struct stat st;
    try {
      st = Walk(name, false).st;
    } catch (const IoError&) {
      return std::nullopt;
    }
    return FileStamp{static_cast<uint64_t>(st.st_size),
                     int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
  }

  int64_t Now() override { return SystemNow(); }
  void SleepFor(int64_t nanoseconds) override { SystemSleepFor(nanoseconds); }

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
        if (::lstat((path + "/" + part).c_str(), &st) != 0) {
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

 private:
  // Paths below the current folder read best without "./".
  std::string Shown(const std::string& path) const {
    return path.rfind("./", 0) == 0 && root_ == "." ? path.substr(2) : path;
  }

  // The parts of the absolute path `parts` below root_'s real path. Names
  // with "." or ".." in them, or that do not begin with that path, lead
  // out.
  std::vector<std::string> BelowRoot(const std::vector<std::string>& parts,
                                     const std::string& name) const {
    char* resolved = ::realpath(root_.c_str(), nullptr);
    if (resolved == nullptr) throw OutOfFolderError(name);
    const std::string real(resolved);
    std::free(resolved);
    auto plain = [](const std::vector<std::string>& all) {
      std::vector<std::string> kept;
      for (const std::string& part : all) {
        if (part == "..") return std::optional<std::vector<std::string>>();
        if (!part.empty() && part != ".") kept.push_back(part);
      }
      return std::optional(kept);
    };
    const auto path = plain(parts);
    const auto at = plain(SplitAt(real, '/'));
    if (!path || !at || path->size() < at->size() ||
        !std::equal(at->begin(), at->end(), path->begin())) {
      throw OutOfFolderError(name);
    }
    return {path->begin() + static_cast<std::ptrdiff_t>(at->size()), path->end()};
  }

  // The folder beneath root_ reached by `parts`, each a folder that is no
  // link. Something on the way that has become a link since it was walked
  // leads out.
  Descriptor FolderAt(int root, const std::vector<std::string>& parts,
                      const std::string& name) const {
    Descriptor dir(OpenAt(root, ".", kLookFlags | O_DIRECTORY));
    for (size_t i = 0; dir.get() >= 0 && i < parts.size(); ++i) {
      const int next = OpenAt(dir.get(), parts[i], kLookFlags | O_DIRECTORY);
      const int err = errno;
      dir = Descriptor(next);
      errno = err;
    }
    if (dir.get() < 0) {
      if (errno == ELOOP || errno == ENOTDIR) throw OutOfFolderError(name);
      throw IoError(MapErrno(errno, true), name);
    }
    return dir;
  }

  // The file `name` beneath root_, found part by part from the folder's own
  // descriptor, each part matched exactly or else ignoring letter case, and
  // opened for reading when `open` says so. No part is followed by the
  // system: a link met is read and its target walked here in its turn, so
  // that the walk can never leave the folder, whatever is renamed or
  // swapped meanwhile. Throws IoError for a part that is not there or
  // cannot be looked at, OutOfFolderError for a path that leads out.
  //
  // The built-in checks' files are the exception: a data folder whose
  // Script or client is a link to the server's or the client's own folder
  // is a common way to keep the two side by side, so their links are
  // followed by the system, wherever they lead.
  Found Walk(const std::string& name, bool open) const {
    const bool confined = !IsBuiltInFile(name);
    const int look = confined ? kLookFlags : kLookFlags & ~O_NOFOLLOW;
    Descriptor root(OpenAt(AT_FDCWD, root_, (kLookFlags & ~O_NOFOLLOW) | O_DIRECTORY));
    if (root.get() < 0) throw IoError(MapErrno(errno, true), name);

    const std::vector<std::string> parts = SplitAt(name, '\\');
    std::deque<std::string> left(parts.begin(), parts.end());  // still to walk
    std::vector<std::string> walked;  // the folders from root_ to `dir`
    Descriptor dir = FolderAt(root.get(), walked, name);
    int links = 0;
    Found found;
    while (!left.empty()) {
      std::string part = std::move(left.front());
      left.pop_front();
      const bool is_folder = !left.empty();
      if (part.empty() || part == ".") {
        if (!is_folder) throw IoError(5, name);  // the folder itself
        continue;
      }
      if (part == "..") {
        if (walked.empty()) throw OutOfFolderError(name);
        walked.pop_back();
        dir = FolderAt(root.get(), walked, name);
        if (!is_folder) throw IoError(5, name);
        continue;
      }
      Descriptor entry(OpenAt(dir.get(), part, look));
      if (entry.get() < 0 && errno == ENOENT) {
        std::optional<std::string> other = FindIgnoringCase(dir.get(), ".", part, name);
        if (!other) throw IoError(is_folder ? 3 : 2, name);
        part = std::move(*other);
        entry = Descriptor(OpenAt(dir.get(), part, look));
      }
      bool link = confined && entry.get() < 0 && errno == ELOOP;
      if (entry.get() < 0 && !link) throw IoError(MapErrno(errno, is_folder), name);
      if (!link) {
        if (::fstat(entry.get(), &found.st) != 0) {
          throw IoError(MapErrno(errno, is_folder), name);
        }
        link = S_ISLNK(found.st.st_mode);
      }
      if (link) {
        if (++links > kMaxLinks) throw IoError(MapErrno(ELOOP, is_folder), name);
        const std::optional<std::string> target = LinkTarget(dir.get(), part);
        if (!target || target->empty()) throw OutOfFolderError(name);
        // The target's parts take the link's place.
        std::vector<std::string> parts = SplitAt(*target, '/');
        if (target->front() == '/') {
          // An absolute target is walked from the folder on, if it names a
          // place beneath the folder as it is on disk now.
          parts = BelowRoot(parts, name);
          walked.clear();
          dir = FolderAt(root.get(), walked, name);
        }
        left.insert(left.begin(), parts.begin(), parts.end());
        continue;
      }
      if (is_folder) {
        if (!S_ISDIR(found.st.st_mode)) throw IoError(3, name);
        dir = std::move(entry);
        walked.push_back(std::move(part));
        continue;
      }
      if (!open) return found;
      // Only a regular file is a data file. A pipe or a device could block
      // the open or never end; they are refused before they are opened,
      // and again after (the entry may have been replaced in between), and
      // the open itself neither waits nor follows a link.
      if (!S_ISREG(found.st.st_mode)) throw IoError(5, name);
      found.file = Descriptor(OpenAt(
          dir.get(), part,
          O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (confined ? O_NOFOLLOW : 0)));
      if (confined && found.file.get() < 0 && errno == ELOOP) {
        left.push_front(std::move(part));  // a link swapped in: walk it
        if (++links > kMaxLinks) throw IoError(MapErrno(ELOOP, false), name);
        continue;
      }
      if (found.file.get() < 0) throw IoError(MapErrno(errno, false), name);
      int flags;
      if (::fstat(found.file.get(), &found.st) != 0) {
        throw IoError(MapErrno(errno, false), name);
      }
      if (!S_ISREG(found.st.st_mode)) throw IoError(5, name);
      if ((flags = ::fcntl(found.file.get(), F_GETFL)) == -1 ||
          ::fcntl(found.file.get(), F_SETFL, flags & ~O_NONBLOCK) == -1) {
        throw IoError(MapErrno(errno, false), name);
      }
      return found;
    }
    // The name ended in a folder: "." or ".." last.
    throw IoError(5, name);
  }

  std::string root_;
};

}  // namespace

std::unique_ptr<Env> NewDiskEnv(const std::string& root) {
  return std::make_unique<DiskEnv>(root.empty() ? "." : root);
}

}  // namespace velkaro
