// Throw-away data folders for tests: a fresh directory under the system's
// temporary folder, removed again when the fixture goes.
#ifndef VELKARO_TESTS_TESTING_FIXTURE_H_
#define VELKARO_TESTS_TESTING_FIXTURE_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "checks/env.h"

namespace velkaro::testing {

// Paths are UTF-8 in the tests, as in the program; on Windows std::filesystem
// would otherwise take a narrow string in the ANSI code page.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, UTF-8.
  const std::string& path() const { return path_; }

  // Writes `bytes` to the file `name`, relative to the folder, with '/' or
  // '\' between parts; folders on the way are made.
  void Write(const std::string& name, const std::string& bytes) const;

  // Makes the folder `name` (and those on its way).
  void MakeFolder(const std::string& name) const;

  // Removes the file or folder `name`, with everything in it.
  void Remove(const std::string& name) const;

 private:
  std::string path_;
};

// Files of another Env, except that reading `failing_file` fails with an
// IoError of `code` once `good_bytes` of it have been delivered.
class FailingReadEnv final : public Env {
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

// All bytes of the data file `name` of `env`, read in small pieces.
std::string ReadAll(Env& env, const std::string& name);

// The code of the IoError that opening `name` throws, 0 when it opens.
// Also checks that the error names the file and has the code's text.
int OpenErrorCode(Env& env, const std::string& name);

// The lines as a file's bytes, each followed by `line_end`.
std::string JoinLines(const std::vector<std::string>& lines,
                      const std::string& line_end);

// The bytes of a Windows-1251 line written with UTF-8 in the source:
// test expectations stay readable ("отсутсвует" rather than hex escapes).
std::string Cp1251(const std::string& utf8);

}  // namespace velkaro::testing

#endif  // VELKARO_TESTS_TESTING_FIXTURE_H_
