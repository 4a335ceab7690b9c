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

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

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

class Env {
 public:
  virtual ~Env() = default;

  // Opens the data file `name` for reading. Throws IoError.
  virtual std::unique_ptr<SequentialFile> OpenForRead(
      const std::string& name) = 0;

  // The path on disk of the data file `name`, as an editor or a shell would
  // open it: the folder joined with the names that OpenForRead finds. Where
  // a part is not found, it stands as given.
  virtual std::string DiskPath(const std::string& name) { return name; }

  // The first part of the path of `name` (the data folder, a folder, the
  // file) that is missing, or a folder part that is no folder; nothing when
  // all are there or this Env cannot tell. Never throws IoError.
  virtual std::optional<MissingPart> FindMissingPart(const std::string& name) {
    (void)name;
    return std::nullopt;
  }

  // Whether the path of `name`, its links followed, leads out of the data
  // folder; of a name that is not there, the part that is. False where this
  // Env cannot tell. Never throws.
  virtual bool LeadsOutOfFolder(const std::string& name) {
    (void)name;
    return false;
  }

  // The size and modification time of the data file `name` now; nothing
  // when it cannot be looked at (opening it then says why). Never throws
  // IoError.
  virtual std::optional<FileStamp> StampOf(const std::string& name) {
    (void)name;
    return std::nullopt;
  }

  // The time now, on the clock of FileStamp::modified.
  virtual int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  // Waits `nanoseconds`.
  virtual void SleepFor(int64_t nanoseconds) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
  }

  // Data files relative to the current directory.
  static Env* Default();
};

// Data files relative to `root` (UTF-8 on Windows). Letter case is ignored:
// on Windows by the file system; elsewhere each part of a name is matched
// exactly first, then ignoring ASCII letter case (the first such entry in
// byte order), so a data folder made on Windows works unchanged. A folder
// that cannot be listed during that search fails with the code of the cause.
std::unique_ptr<Env> NewDiskEnv(const std::string& root);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ENV_H_
