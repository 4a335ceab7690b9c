/*
 * POSIX runners for a program under test. Start forks and execs it with standard input on
 * /dev/null, standard output on a given descriptor and standard error in a file, and WaitFor reaps
 * it. RunProgram sends standard output to a file in a TempFolder and reads both files once the
 * child has ended. RunProgramHeldAtOutput reads standard output from a pipe and runs its callback
 * after the first bytes.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro::testing {

namespace {
// Starts `program` with standard output on `out` and standard error on the
// file `err`, in `cwd`; gives its process id.
pid_t Start(const std::string& program, const std::vector<std::string>& args,
            const std::string& cwd, int out, const std::string& err,
            int close_in_child = -1) {
  // argv points into the strings of words, so words must live until execv; the first word is the
  // program path itself.
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start " + program);
  if (child == 0) {
    if (close_in_child >= 0) close(close_in_child);
    int in = open("/dev/null", O_RDONLY);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed open, dup2 or chdir, an output file the parent could not open (out < 0), or an
    // execv that returns all end the child with 127.
    if (in < 0 || out < 0 || e < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(e, 2) < 0 || chdir(cwd.c_str()) != 0) {
      _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

int WaitFor(pid_t child, const std::string& program) {
  int status = 0;
  // waitpid is retried when a signal interrupts it; any end other than a normal exit gives -1.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + program);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

ProgramResult RunProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::string& cwd) {
  TempFolder io;
  const std::string out = io.path() + "/out", err = io.path() + "/err";
  const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t child = Start(program, args, cwd, o, err);
  if (o >= 0) close(o);
  const int status = WaitFor(child, program);
  return {status, FileBytes(out), FileBytes(err)};
}

ProgramResult RunProgramHeldAtOutput(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::string& cwd,
                                     const std::function<void()>& while_held) {
  TempFolder io;
  const std::string err = io.path() + "/err";
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t child = Start(program, args, cwd, pipe_ends[1], err, pipe_ends[0]);
  // The parent drops its write end, so read returns 0 once the child's standard output closes;
  // kept open, the loop would never end.
  close(pipe_ends[1]);
  std::string out;
  bool held = false;
  char block[4096];
  for (;;) {
    const ssize_t got = read(pipe_ends[0], block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out.append(block, static_cast<size_t>(got));
    // Only the first block runs the callback; while it runs nothing is read, so a child that fills
    // the pipe waits inside its write.
    if (!held) {
      held = true;
      while_held();
    }
  }
  close(pipe_ends[0]);
  const int status = WaitFor(child, program);
  return {status, out, FileBytes(err)};
}

}  // namespace velkaro::testing
