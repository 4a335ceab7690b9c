// OutputFile on POSIX. The report goes to a file without a name made with
// O_TMPFILE in the target's folder; once it is written and synced it gets a
// short name with linkat, which rename moves over the target in one step,
// with the signals that end a program held back in between. Where the file
// system has no O_TMPFILE the file is made with that short name at once,
// and handlers of SIGINT, SIGTERM and SIGHUP remove it before the program
// ends.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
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

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The named temporary file that a signal handler removes. A handler can
// reach nothing but static storage, so this is the one piece of state of
// the program outside the objects that own it; it holds one name at a time,
// as a run writes one report.
char pending_name[PATH_MAX + 1];
volatile sig_atomic_t pending = 0;
struct sigaction previous_actions[3];
bool handled[3];

void RemovePendingAndEnd(int signal_number) {
  if (pending) ::unlink(pending_name);
  pending = 0;
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Arms the handlers for `name`; a signal ignored before stays ignored.
void RemoveOnSignal(const std::string& name) {
  if (name.size() > PATH_MAX) return;
  std::memcpy(pending_name, name.c_str(), name.size() + 1);
  pending = 1;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = RemovePendingAndEnd;
    sigemptyset(&action.sa_mask);
    handled[i] = ::sigaction(kEndingSignals[i], nullptr, &previous_actions[i]) == 0 &&
                 previous_actions[i].sa_handler != SIG_IGN &&
                 ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
  }
}

void KeepOnSignal() {
  pending = 0;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (handled[i]) ::sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
    handled[i] = false;
  }
}

// Holds back the signals that end a program while it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals) sigaddset(&set, s);
    sigaddset(&set, SIGQUIT);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where `path` leads through symbolic links: the file a shell's ">" would
// write. A link to nothing leads to the name it holds.
bool FollowLinks(std::string path, std::string* target, std::string* why) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = std::move(path);
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) {
      *why = SystemWords(errno);
      return false;
    }
    link.resize(static_cast<size_t>(n));
    path = !link.empty() && link[0] == '/' ? link : FolderOf(path) + link;
  }
  *why = SystemWords(ELOOP);
  return false;
}

bool WriteAll(int fd, std::string_view bytes, std::string* why) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      *why = SystemWords(errno);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

class PosixOutputFile final : public OutputFile {
 public:
  enum class Way {
    kStraight,  // fd_ is the device or pipe named
    kUnnamed,   // fd_ has no name yet
    kNamed,     // fd_ is temporary_
    kInPlace,   // fd_ has no name or is temporary_; copied into target_
  };

  PosixOutputFile(int fd, Way way, std::string target, std::string temporary)
      : fd_(fd), way_(way), target_(std::move(target)), temporary_(std::move(temporary)) {}

  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
    if ((!committed_ || way_ == Way::kInPlace) && !temporary_.empty()) {
      ::unlink(temporary_.c_str());
    }
    if (!temporary_.empty()) KeepOnSignal();
  }

  bool Write(std::string_view bytes, std::string* why) override {
    if (!WriteAll(fd_, bytes, why)) return false;
    size_ += bytes.size();
    return true;
  }

  bool Commit(std::string* why) override {
    switch (way_) {
      case Way::kStraight: return Close(why) && Done();
      case Way::kInPlace:
        // The written file was only a store: it goes, named or not.
        return CopyInPlace(why) && Close(why) && Done();
      case Way::kNamed:
        // On disk before it replaces the old one, or a crash could leave
        // neither.
        if (::fsync(fd_) != 0) return Fail(why);
        if (!Close(why)) return false;
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(why);
        KeepOnSignal();
        return Done();
      case Way::kUnnamed: return LinkInPlace(why);
    }
    return false;
  }

  std::string TemporaryPath() const override { return temporary_; }

 private:
  bool Fail(std::string* why) {
    *why = SystemWords(errno);
    return false;
  }

  bool Close(std::string* why) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return Fail(why);
    return true;
  }

  bool Done() {
    committed_ = true;
    return true;
  }

  // Gives the unnamed file a short name and moves it over the target, with
  // the ending signals held so that the name never outlives the program.
  bool LinkInPlace(std::string* why) {
    if (::fsync(fd_) != 0) return Fail(why);
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    SignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = FolderOf(target_) + ".velkaro-" +
                               std::to_string(::getpid()) + "-" +
                               std::to_string(attempt);
      // AT_EMPTY_PATH needs a privilege; /proc serves everyone else.
      if (::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) != 0 &&
          ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) != 0) {
        if (errno == EEXIST) continue;
        return Fail(why);
      }
      if (::rename(name.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        errno = error;
        return Fail(why);
      }
      return Close(why) && Done();
    }
    errno = EEXIST;
    return Fail(why);
  }

  // Writes the whole report over the target's bytes, then cuts it to the
  // report's length: the target keeps its inode, and with it its links.
  bool CopyInPlace(std::string* why) {
    const int out = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) return Fail(why);
    std::string block(64 * 1024, '\0');
    bool ok = ::lseek(fd_, 0, SEEK_SET) == 0;
    if (!ok) Fail(why);
    for (off_t done = 0; ok && done < static_cast<off_t>(size_);) {
      const ssize_t n = ::read(fd_, block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        ok = Fail(why);
        break;
      }
      ok = WriteAll(out, std::string_view(block.data(), static_cast<size_t>(n)), why);
      done += n;
    }
    if (ok && (::ftruncate(out, static_cast<off_t>(size_)) != 0 || ::fsync(out) != 0)) {
      ok = Fail(why);
    }
    if (::close(out) != 0 && ok && errno != EINTR) ok = Fail(why);
    return ok;
  }

  int fd_;
  Way way_;
  std::string target_;
  std::string temporary_;  // the named file's path, while it has one
  uint64_t size_ = 0;
  bool committed_ = false;
};

// Gives a new file the old one's owner, group and permissions, as far as
// the user may.
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  (void)::fchmod(fd, old.st_mode & 07777);  // after fchown, which may clear bits
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path,
                                               std::string* why,
                                               Temporary temporary) {
  if (path.empty()) {
    *why = SystemWords(ENOENT);
    return nullptr;
  }
  std::string target;
  if (!FollowLinks(path, &target, why)) return nullptr;
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    *why = SystemWords(EISDIR);
    return nullptr;
  }
  using Way = PosixOutputFile::Way;
  if (exists && !S_ISREG(st.st_mode)) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      *why = SystemWords(errno);
      return nullptr;
    }
    return std::make_unique<PosixOutputFile>(fd, Way::kStraight, target, std::string());
  }
  const bool in_place = exists && st.st_nlink > 1;
  const std::string folder = FolderOf(target);
  // The mode of a new file; a replaced one's is set below.
  constexpr mode_t kNewMode = 0666;
  if (temporary == Temporary::kUnnamed) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                          O_TMPFILE | O_RDWR | O_CLOEXEC, kNewMode);
    if (fd >= 0) {
      if (exists && !in_place) KeepOwnerAndMode(fd, st);
      return std::make_unique<PosixOutputFile>(fd, in_place ? Way::kInPlace : Way::kUnnamed,
                                               target, std::string());
    }
    // A file system or kernel without O_TMPFILE: a named file then.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      *why = SystemWords(errno);
      return nullptr;
    }
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = folder + ".velkaro-" + std::to_string(::getpid()) +
                             "-" + std::to_string(attempt);
    // The name is armed before the file is there, so that no signal can
    // come between.
    RemoveOnSignal(name);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewMode);
    if (fd < 0) {
      const int error = errno;
      KeepOnSignal();
      if (error == EEXIST) continue;
      *why = SystemWords(error);
      return nullptr;
    }
    if (exists && !in_place) KeepOwnerAndMode(fd, st);
    return std::make_unique<PosixOutputFile>(fd, in_place ? Way::kInPlace : Way::kNamed,
                                             target, name);
  }
  *why = SystemWords(EEXIST);
  return nullptr;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

}  // namespace velkaro
