// Starting a program of the project as its users do and collecting what it
// writes. Arguments and paths are UTF-8; on Windows they reach the program
// through the wide-character command line.
#ifndef VELKARO_TESTS_TESTING_RUN_PROGRAM_H_
#define VELKARO_TESTS_TESTING_RUN_PROGRAM_H_

#include <functional>
#include <string>
#include <vector>

namespace velkaro::testing {

struct ProgramResult {
  int status;  // the exit status; -1 when the program did not end normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` in the folder `cwd`, standard input empty, and
// waits for it.
ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd = ".");

#ifndef _WIN32
// The same with standard output a pipe: once the program's first bytes
// have come through it, `while_held` runs before more is read. A program
// that writes more than a pipe holds in one go is held inside that write
// meanwhile, so a test can change what it reads between its first look and
// what it does after the write.
ProgramResult RunProgramHeldAtOutput(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::string& cwd,
                                     const std::function<void()>& while_held);
#endif

#ifdef _WIN32
// Runs `program` with the command line `arguments` written after its quoted
// name exactly as they stand (with a leading space), as a shell would pass
// them.
ProgramResult RunCommandLine(const std::string& program,
                             const std::wstring& arguments,
                             const std::string& cwd = ".");
#endif

}  // namespace velkaro::testing

#endif  // VELKARO_TESTS_TESTING_RUN_PROGRAM_H_
