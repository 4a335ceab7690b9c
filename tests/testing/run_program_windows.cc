/*
 * Windows runners: arguments go from UTF-8 to UTF-16 and are quoted for CommandLineToArgvW, and
 * RunCommandLine starts the program with inherited handles for NUL, an output file and an error
 * file in a TempFolder, waits for it and reads both files back.
 */
#include <windows.h>

#include <stdexcept>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro::testing {

namespace {

// `arg` quoted so that CommandLineToArgvW gives it back unchanged.
std::wstring Quoted(const std::wstring& arg) {
  // An empty argument is quoted too, as "", so that it is not lost from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
    return arg;
  }
  // Backslashes are held back until the next character shows whether they stand before a quote:
  // a\"b becomes "a\\\"b".
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

HANDLE OpenInherited(const std::string& path, bool write) {
  // Inheritable, since CreateProcessW with bInheritHandles TRUE hands the child only inheritable
  // handles; an output file is made anew or emptied, NUL is opened as it exists.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(PathFromUtf8(path).c_str(),
                     write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd) {
  std::wstring arguments;
  for (const std::string& arg : args) {
    arguments += L" " + Quoted(PathFromUtf8(arg).wstring());
  }
  return RunCommandLine(program, arguments, cwd);
}

ProgramResult RunCommandLine(const std::string& program,
                             const std::wstring& arguments,
                             const std::string& cwd) {
  TempFolder io;
  std::string out = io.path() + "\\out", err = io.path() + "\\err";
  std::wstring command = Quoted(PathFromUtf8(program).wstring()) + arguments;

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = OpenInherited("NUL", false);
  startup.hStdOutput = OpenInherited(out, true);
  startup.hStdError = OpenInherited(err, true);
  std::wstring folder = PathFromUtf8(cwd).wstring();
  PROCESS_INFORMATION process{};
  // The && chain calls CreateProcessW only when all three handles opened.
  bool started = startup.hStdInput != INVALID_HANDLE_VALUE &&
                 startup.hStdOutput != INVALID_HANDLE_VALUE &&
                 startup.hStdError != INVALID_HANDLE_VALUE &&
                 CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                                0, nullptr, folder.c_str(), &startup,
                                &process);
  // The parent closes its copies whether or not the child started; the child holds its own
  // inherited ones.
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  if (!started) throw std::runtime_error("cannot start " + program);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  bool ended = GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // -1 when the exit code cannot be read; otherwise the DWORD code is cast to int.
  return {ended ? static_cast<int>(code) : -1, FileBytes(out), FileBytes(err)};
}

}  // namespace velkaro::testing
