// The file layer: everything the checks need from the operating system.
//
// An Env opens the program's data files by the names the checks give them,
// relative paths with '\' between folder and file ("client\npcgrp.txt").
// Files are opened for reading only and never created. Every failure is
// thrown as IoError with a Windows-style code (see MapErrno). Tests supply
// their own Env to inject failures.
#ifndef VELKARO_CHECKS_ENV_H_
#define VELKARO_CHECKS_ENV_H_

#include <cstddef>
#include <memory>
#include <string>

namespace velkaro {

class SequentialFile {
 public:
  virtual ~SequentialFile() = default;

  // Reads up to n bytes into buf and returns how many; 0 at the end of the
  // file. Throws IoError.
  virtual size_t Read(char* buf, size_t n) = 0;

  // Throws IoError. A file that is destroyed without Close is closed quietly.
  virtual void Close() = 0;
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

  // Data files relative to the current directory.
  static Env* Default();
};

// Data files relative to `root`. Each part of a name is matched exactly
// first, then ignoring ASCII letter case (the first such entry in byte order),
// so a data folder made on Windows works unchanged.
std::unique_ptr<Env> NewDiskEnv(const std::string& root);

// The Windows-style code for a failure the system reports as `err`.
// `in_folder_part` tells that the failing part of the path is a folder.
//   ENOENT: 2 for the file, 3 for a folder; ENOTDIR: 3;
//   EMFILE, ENFILE: 4; EACCES, EPERM, EISDIR: 5; EIO: 30;
//   others: the Windows code of the same meaning, else 31.
int MapErrno(int err, bool in_folder_part);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ENV_H_
