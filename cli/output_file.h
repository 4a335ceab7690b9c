// A report file for --output: written whole or not at all.
//
// The bytes go to a new file in the folder of the one named, which takes
// its place only when everything is written and on disk. Until then, and
// whenever a write fails (a full disk, a file-size limit), the file named
// stays as it was; the new one is removed. Nothing is left behind when the
// program is killed: on Linux the new file has no name until it takes the
// file's place (O_TMPFILE); where the file system cannot make such a file,
// and on Windows, it has a short hidden name beside the file, removed when
// the program ends by SIGINT, SIGTERM or SIGHUP, or on Windows by the
// system when the program ends in any way. The temporary name is short, so
// that a file name of 250 bytes works.
//
// What is named:
// - a device or a pipe (/dev/stdout, a FIFO, NUL and CON on Windows)
//   cannot be replaced and is written straight;
// - a symbolic link keeps pointing where it did and its target is replaced;
//   a link to nothing is written through, as a shell's ">" does: the file
//   it points to is made;
// - a file that is replaced keeps its permissions, and its owner and group
//   as far as the user may give them (on Windows, ReplaceFile keeps its
//   security and attributes); a new one gets those the user's umask gives;
// - a file with other hard links is written in place, once the whole report
//   is ready, so that every name of it shows the report.
#ifndef VELKARO_CLI_OUTPUT_FILE_H_
#define VELKARO_CLI_OUTPUT_FILE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

class OutputFile {
 public:
  // How the new file is made: kUnnamed where the system can, else named;
  // kNamed always named (for tests of the named way).
  enum class Temporary { kUnnamed, kNamed };

  // Makes the file the report is written to before it takes the place of
  // `path` (UTF-8); null, with the system's words in *why, when that fails.
  static std::unique_ptr<OutputFile> Create(const std::string& path,
                                            std::string* why,
                                            Temporary temporary = Temporary::kUnnamed);

  // Removes the written file unless Commit succeeded.
  virtual ~OutputFile() = default;

  // Writes all of `bytes`; false with the system's words in *why.
  virtual bool Write(std::string_view bytes, std::string* why) = 0;

  // Puts the written file in the place of the one named; false with the
  // system's words in *why, and then the file named is as it was.
  virtual bool Commit(std::string* why) = 0;

  // The path of the temporary file while it has a name, else empty.
  virtual std::string TemporaryPath() const = 0;
};

// What tells one file from every other on its system: the device and inode
// on POSIX, the volume and file id on Windows.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (UTF-8), through links; nothing when
// there is none there or it cannot be looked at (a device may have none).
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace velkaro

#endif  // VELKARO_CLI_OUTPUT_FILE_H_
