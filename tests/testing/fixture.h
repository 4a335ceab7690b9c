// Throw-away data folders for tests: a fresh directory under the system's
// temporary folder, removed again when the fixture goes.
#ifndef VELKARO_TESTS_TESTING_FIXTURE_H_
#define VELKARO_TESTS_TESTING_FIXTURE_H_

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checks/env.h"

namespace velkaro::testing {

// Paths are UTF-8 in the tests, as in the program; on Windows std::filesystem
// would otherwise take a narrow string in the ANSI code page.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The path the programs write for `below` ('/' between its parts) in the
// folder `root` as it was given: on Windows the parts are joined with '\',
// elsewhere with '/'.
inline std::string PathBelow(const std::string& root, std::string below) {
#ifdef _WIN32
  std::replace(below.begin(), below.end(), '/', '\\');
  return root + '\\' + below;
#else
  return root + '/' + below;
#endif
}

// `path` as the programs show a path given to them: on Windows with '\'
// for each '/', elsewhere as it is.
inline std::string ShownPath(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

// `path` with every '\' turned into '/', as URIs write it.
inline std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, UTF-8.
  const std::string& path() const { return path_; }

  // Writes `bytes` to the file `name`, relative to the folder, with '/' or
  // '\' between parts; folders on the way are made. The file is dated a
  // minute back, as data saved earlier: a check waits for a file modified a
  // moment ago (checks/file_settle.h).
  void Write(const std::string& name, const std::string& bytes) const;

  // Makes the folder `name` (and those on its way).
  void MakeFolder(const std::string& name) const;

  // Removes the file or folder `name`, with everything in it.
  void Remove(const std::string& name) const;

 private:
  std::string path_;
};

// A file in memory that hands out at most `chunk` bytes a read, so that line
// ends and CR LF pairs fall across buffer boundaries.
class MemoryFile final : public SequentialFile {
 public:
  MemoryFile(std::string bytes, size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  size_t Read(char* buf, size_t n) override {
    size_t got = std::min({n, chunk_, bytes_.size() - pos_});
    bytes_.copy(buf, got, pos_);
    pos_ += got;
    return got;
  }
  void Close() override {}

 private:
  std::string bytes_;
  size_t chunk_;
  size_t pos_ = 0;
};

// Files of another Env, except that reading `failing_file` fails with an
// IoError of `code` once `good_bytes` of it have been delivered.
class FailingReadEnv final : public EnvWrapper {
 public:
  FailingReadEnv(Env& base, std::string failing_file, size_t good_bytes,
                 int code);
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override;

 private:
  Env& base_;
  std::string failing_file_;
  size_t good_bytes_;
  int code_;
};

// All bytes of the file at `path` (UTF-8), read straight from the disk;
// empty when it cannot be read.
std::string FileBytes(const std::string& path);

// All bytes of the data file `name` of `env`, read in small pieces.
std::string ReadAll(Env& env, const std::string& name);

// The code of the IoError that opening `name` throws, 0 when it opens.
// Also checks that the error names the file and has the code's text.
int OpenErrorCode(Env& env, const std::string& name);

// Files of another Env with every open, read and close counted from 1 in the
// order they are made. Reads hand out 1 to 7 bytes at a time (the sizes take
// turns), and operation `fail_at` (0 for none) fails instead with an IoError
// of code CodeOf(fail_at) for its file.
class FaultEnv final : public EnvWrapper {
 public:
  FaultEnv(Env& base, long fail_at);
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override;

  static int CodeOf(long operation) { return 1000 + static_cast<int>(operation); }

  // Counts an operation on `file`; throws when it is the one to fail.
  void Count(const std::string& file);
  long operations() const { return operations_; }
  const std::string& failed_file() const { return failed_file_; }

 private:
  Env& base_;
  long fail_at_;
  long operations_ = 0;
  std::string failed_file_;
};

// Runs `body` in a child process and returns what it returns (0 to 255). A
// child that is still running after `seconds` is ended by an alarm, so a
// test of something that might hang fails instead; that, and any other end
// by a signal, gives -1 and an uncaught exception gives 255.
// POSIX systems only.
int RunInChild(const std::function<int()>& body, unsigned seconds = 20);

// Writes into `folder` a data folder with findings in every one of the six
// lists; one script name is Russian, to be read back in Cyrillic.
void WriteSixListsFolder(const TempFolder& folder);

// A velkaro.toml with one further check, "skills", and its three files:
// one skill missing in the client, one missing in the script, two names
// that differ (one without a client record), and warnings in the client
// name file (a record with an empty id).
extern const char kSkillCheckToml[];
void WriteSkillCheck(const TempFolder& folder);

// Links in a data folder that lead out of it, for tests that a program
// refuses what lies outside. A folder outside holds "secret.txt" and
// "folder/skillgrp.txt", both with the bytes `secret`; the data folder gets
// "client/link.txt", a link to the file, "client/out", a link to the
// folder, and (but on Windows) a link at the end of 18 folders of 250
// bytes that climbs out to the file, made from the data folder's
// descriptor down, so that no one path to it fits the system's limit.
class LinksOut {
 public:
  LinksOut(const TempFolder& data, const std::string& secret);

  // False where the system gives no right to make links; then nothing is
  // made.
  bool made() const { return made_; }
  // The paths below the data folder, '/' between their parts, that end
  // outside it: through the link to the file, the link to the folder, and
  // the link past the limit where there is one.
  const std::vector<std::string>& paths() const { return paths_; }
  // The file outside, for a link a test makes itself.
  std::filesystem::path secret() const;

 private:
  TempFolder outside_;
  bool made_ = false;
  std::vector<std::string> paths_;
};

// `text` with its first `from` made `to`; throws std::out_of_range when
// it has none, so that a test cannot go on with the text unchanged.
std::string Replaced(std::string text, const std::string& from,
                     const std::string& to);

// The lines as a file's bytes, each followed by `line_end`.
std::string JoinLines(const std::vector<std::string>& lines,
                      const std::string& line_end);

// The bytes of a Windows-1251 line written with UTF-8 in the source:
// test expectations stay readable ("отсутсвует" rather than hex escapes).
std::string Cp1251(const std::string& utf8);

// The UTF-16 bytes of UTF-8 text (any character), with the byte order mark
// first: little endian, or big endian when `little_endian` is false.
std::string Utf16(const std::string& utf8, bool little_endian = true);

}  // namespace velkaro::testing

#endif  // VELKARO_TESTS_TESTING_FIXTURE_H_
