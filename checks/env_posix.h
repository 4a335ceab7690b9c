// What the POSIX file layer adds to env.h: how system failures (errno)
// become the Windows-style codes of IoError.
#ifndef VELKARO_CHECKS_ENV_POSIX_H_
#define VELKARO_CHECKS_ENV_POSIX_H_

namespace velkaro {

// The Windows-style code for a failure the system reports as `err`.
// `in_folder_part` tells that the failing part of the path is a folder.
//   ENOENT: 2 for the file, 3 for a folder; ENOTDIR: 3;
//   EMFILE, ENFILE: 4; EACCES, EPERM, EISDIR: 5; EIO: 30;
//   others: the Windows code of the same meaning, else 31.
int MapErrno(int err, bool in_folder_part);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ENV_POSIX_H_
