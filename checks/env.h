// The file layer: everything the checks need from the operating system.
//
// An Env opens the program's data files by the names the checks give them,
// relative paths with '\' between folder and file ("client\npcgrp.txt").
// Files are opened for reading only and never created; others may read them
// meanwhile but not write them (where the system can refuse writers). Only
// regular files are data files: a pipe, device, socket or folder in a file's
// place is refused at once (code 5) without waiting, and a file is read up to
// the size it had when it was opened, so every read ends; at the end, a file
// whose size or modification time differ from those at the open is reported
// as FileChangedError (on Windows no other program may write it while it is
// open, so it cannot change). Every other failure is
// thrown as IoError with a Windows code: on Windows the one the system
// reports, elsewhere the one of the same meaning; an open or read interrupted
// by a signal is retried. An Env also tells a file's size and modification
// time by its name, and gives the clock those times are kept on and a way to
// wait, so that files still being written can be told (checks/file_settle.h).
// Tests supply their own Env to inject failures, a clock and changing files.
#ifndef VELKARO_CHECKS_ENV_H_
#define VELKARO_CHECKS_ENV_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velkaro {

class SequentialFile {
 public:
  virtual ~SequentialFile() = default;

  // Reads up to n bytes into buf and returns how many; 0 at the end of the
  // file. Throws IoError, and FileChangedError at the end of a file that
  // changed since it was opened.
  virtual size_t Read(char* buf, size_t n) = 0;

  // The file's size when it was opened, in bytes; 0 where it is not known.
  virtual uint64_t Size() const { return 0; }

  // Throws IoError. A file that is destroyed without Close is closed quietly.
  virtual void Close() = 0;
};

// A file's size and modification time, to tell whether it has changed.
struct FileStamp {
  uint64_t size = 0;
  int64_t modified = 0;  // nanoseconds since 1970-01-01 UTC
  bool operator==(const FileStamp&) const = default;
};

// The first part of a data file's path that is not there as the name needs
// it, for telling the user what to mend.
struct MissingPart {
  std::string part;    // as the check names it ("client", "npcdata.txt"), or
                       // the data folder itself when `folder` is empty
  std::string folder;  // the folder that lacks it, as DiskPath writes paths
  bool is_folder = false;     // the part should be a folder
  bool not_a_folder = false;  // it is there, but is no folder
};

// Every query is pure, so that a wrapping Env (EnvWrapper below) and each
// test's stand-in must answer all of them: a query added here cannot be
// forgotten by one of them without the build saying so.
class Env {
 public:
  virtual ~Env() = default;

  // Opens the data file `name` for reading. Throws IoError; a file whose
  // path leads out of the data folder is refused with OutOfFolderError.
  virtual std::unique_ptr<SequentialFile> OpenForRead(
      const std::string& name) = 0;

  // The path on disk of the data file `name`, as an editor or a shell would
  // open it: the folder joined with the names that OpenForRead finds. Where
  // a part is not found, it stands as given.
  virtual std::string DiskPath(const std::string& name) = 0;

  // The first part of the path of `name` (the data folder, a folder, the
  // file) that is missing, or a folder part that is no folder; nothing when
  // all are there or this Env cannot tell. Never throws IoError.
  virtual std::optional<MissingPart> FindMissingPart(const std::string& name) = 0;

  // The size and modification time of the data file `name` now, the file
  // OpenForRead would open; nothing when it cannot be looked at (opening it
  // then says why). Never throws IoError.
  virtual std::optional<FileStamp> StampOf(const std::string& name) = 0;

  // The time now, on the clock of FileStamp::modified.
  virtual int64_t Now() = 0;

  // Waits `nanoseconds`.
  virtual void SleepFor(int64_t nanoseconds) = 0;
};

// The system's clock and wait, for an Env on the disk.
int64_t SystemNow();
void SystemSleepFor(int64_t nanoseconds);

// An Env that passes every query to another, its target. A wrapping Env
// (settling, cancelling, a test's faults) derives from it and overrides
// only the queries it changes.
class EnvWrapper : public Env {
 public:
  // `target` must outlive this Env.
  explicit EnvWrapper(Env& target) : target_(target) {}
  // This Env owns `target`.
  explicit EnvWrapper(std::unique_ptr<Env> target)
      : owned_(std::move(target)), target_(*owned_) {}

  Env& target() const { return target_; }

  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    return target_.OpenForRead(name);
  }
  std::string DiskPath(const std::string& name) override {
    return target_.DiskPath(name);
  }
  std::optional<MissingPart> FindMissingPart(const std::string& name) override {
    return target_.FindMissingPart(name);
  }
  std::optional<FileStamp> StampOf(const std::string& name) override {
    return target_.StampOf(name);
  }
  int64_t Now() override { return target_.Now(); }
  void SleepFor(int64_t nanoseconds) override { target_.SleepFor(nanoseconds); }

 private:
  std::unique_ptr<Env> owned_;  // null when the target is lent
  Env& target_;
};

// Data files relative to `root` (UTF-8 on Windows). Letter case is ignored:
// on Windows by the file system; elsewhere each part of a name is matched
// exactly first, then ignoring ASCII letter case (the first such entry in
// byte order), so a data folder made on Windows works unchanged. A folder
// that cannot be listed during that search fails with the code of the cause.
//
// Only files beneath `root` are opened (or stamped), judged on the file
// itself as it is opened, so that a link swapped in at any moment is seen.
// On POSIX systems the path is walked part by part from the folder's own
// descriptor, no part followed as a link by the system; a link met on the
// way is read and its target walked in its turn, and leads out where it
// climbs above the folder (an absolute target counts as inside only where
// it names, without "." or "..", a place beneath the folder's real path).
// On Windows the file is opened, then its final path, all links and
// junctions followed, must lie beneath the folder's. A path that cannot be
// resolved so, however long, is outside. `root` itself may be a link. The
// built-in checks' own files (IsBuiltInFile) are opened as the system finds
// them, links followed wherever they lead: a Script or client folder that
// is a link to where the server or the client keeps its data works as it
// always has.
std::unique_ptr<Env> NewDiskEnv(const std::string& root);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ENV_H_
