// --output as it meets the files of a real folder: never over what the run
// reads, whole or not at all over everything else (links, hard links,
// modes and owners, long names, devices), and nothing left behind by a
// signal at any moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "cli/output_file.h"
#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::ProgramResult;
using testing::TempFolder;

const std::string kProgram = VELKARO_CHECK_BIN;
const std::string kSample = VELKARO_SAMPLE_DIR;

ProgramResult Check(const std::vector<std::string>& args, const std::string& cwd = ".") {
  return testing::RunProgram(kProgram, args, cwd);
}

// Every entry below `root`: a file's bytes, a link's target, "(folder)".
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  const fs::path base = testing::PathFromUtf8(root);
  for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string name = testing::PathToUtf8(fs::relative(it->path(), base));
    if (it->is_symlink()) {
      entries[name] = "-> " + testing::PathToUtf8(fs::read_symlink(it->path()));
    } else if (it->is_directory()) {
      entries[name] = "(folder)";
    } else {
      entries[name] = FileBytes(testing::PathToUtf8(it->path()));
    }
  }
  return entries;
}

// A copy of the sample (with its velkaro.toml) in `dir`/data.
void CopySample(const TempFolder& dir) {
  fs::copy(testing::PathFromUtf8(kSample), testing::PathFromUtf8(dir.path() + "/data"),
           fs::copy_options::recursive);
  // Dated back, so the checks need not wait for files written a moment ago.
  for (const auto& e : fs::recursive_directory_iterator(testing::PathFromUtf8(dir.path()))) {
    if (e.is_regular_file()) {
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    }
  }
}

// A report never takes the place of a file the run reads, however it is
// named: the run stops before it reads anything, and every file stays.
TEST(OutputFileTest, NeverOverWhatTheRunReads) {
  TempFolder dir;
  CopySample(dir);
  dir.Write("known.json", Check({"--format", "json", "all", kSample}).out);
  dir.Write("checks.toml", FileBytes(kSample + "/velkaro.toml"));
  bool links = true;
  try {
    fs::create_symlink("data/client/npcgrp.txt", testing::PathFromUtf8(dir.path() + "/link"));
  } catch (const fs::filesystem_error&) {
    links = false;  // Windows without the right to make links
  }
  fs::create_hard_link(testing::PathFromUtf8(dir.path() + "/data/Script/Itemdata.txt"),
                       testing::PathFromUtf8(dir.path() + "/hard"));
  struct Case {
    std::vector<std::string> args;  // before CHECK
    std::string output;
    std::string input;  // as the message names it
  } cases[] = {
      {{}, "data/Script/npcdata.txt", testing::PathBelow("data", "Script/npcdata.txt")},
      {{}, "data/client/../Script/Itemdata.txt", testing::PathBelow("data", "Script/Itemdata.txt")},
      {{}, "data/velkaro.toml", testing::PathBelow("data", "velkaro.toml")},
      {{}, "hard", testing::PathBelow("data", "Script/Itemdata.txt")},
      {{"--baseline", "known.json"}, "known.json", "known.json"},
      {{"--checks", "checks.toml"}, "checks.toml", "checks.toml"},
      {{}, "link", testing::PathBelow("data", "client/npcgrp.txt")},
  };
  const auto before = Snapshot(dir.path());
  for (const Case& c : cases) {
    if (c.output == "link" && !links) continue;
    for (const char* check : {"all", "npcs", "lint"}) {
      SCOPED_TRACE(c.output + " " + check);
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--format", "json", "--output", c.output, check, "data"});
      ProgramResult r = Check(args, dir.path());
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      std::string output = c.output;
#ifdef _WIN32
      std::replace(output.begin(), output.end(), '/', '\\');
#endif
      EXPECT_EQ(r.err, "velkaro-check: cannot write the report to " + output + ": it is " +
                           c.input + ", which the run reads\n");
      EXPECT_EQ(Snapshot(dir.path()), before);
    }
  }
}

#ifndef _WIN32
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Where the report goes for each kind of target, and what becomes of it.
TEST(OutputFileTest, EachKindOfTargetGetsTheWholeReport) {
  const std::string report = Check({"--format", "tsv", "npcs", kSample}).out;
  const mode_t umask_now = ::umask(0);
  ::umask(umask_now);
  struct Case {
    std::string name;
    std::function<void(const TempFolder&)> make;  // before the run
    std::string output;                           // the --output value
    std::function<void(const TempFolder&)> expect;
  } cases[] = {
      {"a new file",
       [](const TempFolder&) {}, "report.tsv",
       [&](const TempFolder& d) {
         EXPECT_EQ(FileBytes(d.path() + "/report.tsv"), report);
         EXPECT_EQ(ModeOf(d.path() + "/report.tsv"), 0666 & ~umask_now);
       }},
      {"a file replaced keeps its mode",
       [](const TempFolder& d) {
         d.Write("report.tsv", "old\n");
         ::chmod((d.path() + "/report.tsv").c_str(), 0604);
       },
       "report.tsv",
       [&](const TempFolder& d) {
         EXPECT_EQ(FileBytes(d.path() + "/report.tsv"), report);
         EXPECT_EQ(ModeOf(d.path() + "/report.tsv"), 0604u);
       }},
      {"a dangling link is written through",
       [](const TempFolder& d) {
         fs::create_symlink("made.tsv", d.path() + "/link.tsv");
       },
       "link.tsv",
       [&](const TempFolder& d) {
         EXPECT_EQ(fs::read_symlink(d.path() + "/link.tsv"), "made.tsv");
         EXPECT_EQ(FileBytes(d.path() + "/made.tsv"), report);
       }},
      {"links to links to a file",
       [](const TempFolder& d) {
         d.Write("sub/real.tsv", "old\n");
         fs::create_symlink("sub/real.tsv", d.path() + "/one");
         fs::create_symlink(d.path() + "/one", d.path() + "/two");
       },
       "two",
       [&](const TempFolder& d) {
         EXPECT_TRUE(fs::is_symlink(d.path() + "/two"));
         EXPECT_TRUE(fs::is_symlink(d.path() + "/one"));
         EXPECT_EQ(FileBytes(d.path() + "/sub/real.tsv"), report);
       }},
      {"a hard-linked file is written in place",
       [](const TempFolder& d) {
         d.Write("report.tsv", "an old report, longer than the new one will be: " +
                                   std::string(4000, 'x') + "\n");
         fs::create_hard_link(d.path() + "/report.tsv", d.path() + "/other-name.tsv");
       },
       "report.tsv",
       [&](const TempFolder& d) {
         EXPECT_EQ(FileBytes(d.path() + "/report.tsv"), report);
         EXPECT_EQ(FileBytes(d.path() + "/other-name.tsv"), report);
         EXPECT_EQ(fs::hard_link_count(d.path() + "/report.tsv"), 2u);
       }},
      {"a name of 250 bytes",
       [](const TempFolder&) {}, std::string(246, 'r') + ".tsv",
       [&](const TempFolder& d) {
         EXPECT_EQ(FileBytes(d.path() + "/" + std::string(246, 'r') + ".tsv"), report);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    c.make(dir);
    auto before = Snapshot(dir.path());
    ProgramResult r = Check({"--format", "tsv", "--output", c.output, "npcs", kSample},
                            dir.path());
    EXPECT_EQ(r.status, 1) << r.err;
    c.expect(dir);
    // Nothing beside what was there and what the report made.
    for (const auto& [name, bytes] : Snapshot(dir.path())) {
      if (before.count(name) == 0) {
        EXPECT_EQ(bytes, report) << name << " is new";
      }
    }
  }
}

// A replaced file keeps its owner and group; only root may give a file
// to another user, so only root sees this.
TEST(OutputFileTest, AReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to own a file of another user";
  TempFolder dir;
  dir.Write("report.tsv", "old\n");
  const std::string path = dir.path() + "/report.tsv";
  ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  ProgramResult r = Check({"--format", "tsv", "--output", path, "npcs", kSample});
  EXPECT_EQ(r.status, 1) << r.err;
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(FileBytes(path), Check({"--format", "tsv", "npcs", kSample}).out);
}

// A dangling link into a folder that is not there fails as a shell's ">"
// does, and makes nothing.
TEST(OutputFileTest, ALinkIntoNowhereFails) {
  TempFolder dir;
  fs::create_symlink("no/such/folder/x.tsv", dir.path() + "/link.tsv");
  const auto before = Snapshot(dir.path());
  ProgramResult r = Check({"--output", "link.tsv", "npcs", kSample}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velkaro-check: cannot write the report to link.tsv: " +
                       std::string(std::strerror(ENOENT)) + "\n");
  EXPECT_EQ(Snapshot(dir.path()), before);
}

// Killed at any moment, by any signal, a run leaves the old report or the
// whole new one, and no other file.
TEST(OutputFileTest, ASignalAtAnyMomentLeavesNothingBehind) {
  TempFolder data;
  std::string npcs;
  for (int i = 1; i <= 120000; ++i) {
    npcs += "npc_begin\twarrior\t" + std::to_string(i) + "\t[monster]\tnpc_end\n";
  }
  data.Write("Script/npcdata.txt", npcs);
  data.Write("client/npcgrp.txt", "");
  const std::vector<std::string> run = {"--max-records", "300000", "--format", "tsv", "npcs",
                                        data.path()};
  ProgramResult whole = Check(run);
  ASSERT_EQ(whole.status, 1) << whole.err;
  for (const char* signal : {"INT", "TERM", "HUP", "KILL"}) {
    for (const char* delay : {"0.05", "0.2", "0.45"}) {
      SCOPED_TRACE(std::string(signal) + " after " + delay + " s");
      TempFolder dir;
      dir.Write("report.tsv", "old\n");
      // A shell starts a program in the background with SIGINT ignored;
      // env gives it back its default, as a terminal's program has it.
      std::string command = "env --default-signal=INT '" + kProgram + "' --output '" +
                            dir.path() + "/report.tsv'";
      for (const std::string& arg : run) command += " '" + arg + "'";
      ProgramResult r = testing::RunProgram(
          "/bin/sh", {"-c", command + " 2>/dev/null & sleep " + delay + "; kill -" + signal +
                                " $! 2>/dev/null; wait $!; exit 0"});
      EXPECT_EQ(r.status, 0) << r.err;
      const auto after = Snapshot(dir.path());
      ASSERT_EQ(after.size(), 1u) << after.rbegin()->first;
      const std::string& report = after.at("report.tsv");
      EXPECT_TRUE(report == "old\n" || report == whole.out) << report.size() << " bytes";
    }
  }
}

// Where no unnamed file can be had, the named one goes when a signal ends
// the program, and stays away when the run ends normally; a signal that was
// ignored stays ignored.
TEST(OutputFileTest, ANamedTemporaryFileGoesWithASignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempFolder dir;
    dir.Write("report.txt", "old\n");
    const std::string target = dir.path() + "/report.txt";
    const int status = testing::RunInChild([&] {
      std::string why;
      auto file = OutputFile::Create(target, &why, OutputFile::Temporary::kNamed);
      if (file == nullptr || !file->Write("half a report", &why)) return 3;
      const std::string temporary = file->TemporaryPath();
      // Short beside the target, whatever its name's length.
      if (temporary.size() > target.size() + 24 || !fs::exists(temporary)) return 4;
      ::raise(signal);
      return 5;
    });
    EXPECT_EQ(status, -1);  // ended by the signal
    EXPECT_EQ(Snapshot(dir.path()), (std::map<std::string, std::string>{{"report.txt", "old\n"}}));
  }
  TempFolder dir;
  const std::string target = dir.path() + "/report.txt";
  const int status = testing::RunInChild([&] {
    ::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
    std::string why;
    auto file = OutputFile::Create(target, &why, OutputFile::Temporary::kNamed);
    if (file == nullptr || !file->Write("a whole report\n", &why)) return 3;
    ::raise(SIGHUP);
    return file->Commit(&why) ? 0 : 4;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Snapshot(dir.path()),
            (std::map<std::string, std::string>{{"report.txt", "a whole report\n"}}));
}

// The unnamed file has no name while the report is written.
TEST(OutputFileTest, TheUnnamedFileHasNoName) {
  TempFolder dir;
  std::string why;
  auto file = OutputFile::Create(dir.path() + "/report.txt", &why);
  ASSERT_NE(file, nullptr) << why;
  ASSERT_TRUE(file->Write("a report\n", &why)) << why;
  if (!file->TemporaryPath().empty()) GTEST_SKIP() << "no O_TMPFILE on this file system";
  EXPECT_TRUE(Snapshot(dir.path()).empty());
  ASSERT_TRUE(file->Commit(&why)) << why;
  EXPECT_EQ(Snapshot(dir.path()),
            (std::map<std::string, std::string>{{"report.txt", "a report\n"}}));
}
#endif

#ifdef _WIN32
// The devices of Windows are written straight, in any folder and with any
// extension: NUL swallows the report, CON shows it on the console, or
// where the program has none, on standard output.
TEST(OutputFileTest, NulAndConTakeTheReport) {
  TempFolder dir;
  const std::string report = Check({"--format", "tsv", "npcs", kSample}).out;
  const std::string in = dir.path() + "\\";
  for (const std::string& device : std::vector<std::string>{
           "NUL", "nul", in + "NUL.txt", in + "sub\\nul", "CON", in + "con.txt"}) {
    ProgramResult r = Check({"--format", "tsv", "--output", device, "npcs", kSample});
    EXPECT_EQ(r.status, 1) << device << ": " << r.err;
    const bool console = device.find("CON") != std::string::npos ||
                         device.find("con.") != std::string::npos;
    EXPECT_TRUE(r.out.empty() || (console && r.out == report)) << device << ": " << r.out;
  }
  EXPECT_TRUE(Snapshot(dir.path()).empty());
}
#endif

}  // namespace
}  // namespace velkaro
