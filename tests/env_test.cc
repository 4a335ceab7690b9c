// The file layer on the disk, as on both systems. What only one system does
// is tested beside it: env_posix_test.cc, env_windows_test.cc.

#include "checks/env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "checks/errors.h"
#include "checks/file_settle.h"
#include "tests/testing/fixture.h"
#include "tests/testing/probe_env.h"

namespace velkaro {
namespace {

using testing::OpenErrorCode;
using testing::ReadAll;
using testing::PathBelow;
using testing::TempFolder;

TEST(DiskEnvTest, ResolvesNamesIgnoringLetterCase) {
  TempFolder dir;
  dir.Write("script/ITEMDATA.TXT", "upper");
  dir.Write("CLIENT/NpcGrp.TXT", "other case");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(ReadAll(*env, "Script\\Itemdata.txt"), "upper");
  EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "other case");
}

TEST(DiskEnvTest, DiskPathHasTheNamesAsOnDisk) {
  TempFolder dir;
  dir.Write("data/SCRIPT/ITEMDATA.TXT", "x");
  dir.MakeFolder("data/Client");
  const std::string root = dir.path() + "/data";
  auto env = NewDiskEnv(root);
  EXPECT_EQ(env->DiskPath("Script\\Itemdata.txt"), PathBelow(root, "SCRIPT/ITEMDATA.TXT"));
  // Parts that are not there stand as given.
  EXPECT_EQ(env->DiskPath("client\\npcgrp.txt"), PathBelow(root, "Client/npcgrp.txt"));
  EXPECT_EQ(env->DiskPath("nowhere\\npcgrp.txt"), PathBelow(root, "nowhere/npcgrp.txt"));
}

TEST(DiskEnvTest, MapsFailuresToTheirCodes) {
  TempFolder dir;
  dir.Write("client/armorgrp.txt", "x");
  dir.MakeFolder("client/npcgrp.txt");
  dir.Write("Script", "a file where the folder should be");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(OpenErrorCode(*env, "client\\weapongrp.txt"), 2);
  EXPECT_EQ(OpenErrorCode(*env, "nowhere\\npcgrp.txt"), 3);
  EXPECT_EQ(OpenErrorCode(*env, "Script\\npcdata.txt"), 3);
  EXPECT_EQ(OpenErrorCode(*env, "client\\npcgrp.txt"), 5);
  EXPECT_EQ(OpenErrorCode(*env, "client\\armorgrp.txt"), 0);
}

TEST(DiskEnvTest, MissingDataFolderIsInvalidFilename) {
  TempFolder dir;
  auto env = NewDiskEnv(dir.path() + "/gone");
  EXPECT_EQ(OpenErrorCode(*env, "client\\npcgrp.txt"), 3);
}

TEST(DiskEnvTest, NeverCreatesAFile) {
  TempFolder dir;
  dir.MakeFolder("client");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(OpenErrorCode(*env, "client\\npcgrp.txt"), 2);
  EXPECT_TRUE(std::filesystem::is_empty(testing::PathFromUtf8(dir.path() + "/client")));
}

// Folder names are UTF-8; Windows must not read them in its ANSI code page.
TEST(DiskEnvTest, OpensUnderAFolderWithCyrillicLetters) {
  TempFolder dir;
  dir.Write("Данные/client/npcgrp.txt", "npc");
  auto env = NewDiskEnv(dir.path() + "/Данные");
  EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "npc");
  EXPECT_EQ(OpenErrorCode(*env, "Script\\npcdata.txt"), 3);
  auto missing = NewDiskEnv(dir.path() + "/Данных");
  EXPECT_EQ(OpenErrorCode(*missing, "client\\npcgrp.txt"), 3);
}

TEST(DiskEnvTest, ReadsInPiecesToTheEnd) {
  TempFolder dir;
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7);
  dir.Write("client/npcgrp.txt", bytes);
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), bytes);
}

// Every wrapping Env answers each query as the Env it wraps, but for what
// it is there to change (none of these changes anything for a file that is
// not failing and has long settled).
TEST(EnvWrapperTest, EveryWrapperAnswersAsItsBase) {
  testing::ProbeEnv probe;
  {
    SCOPED_TRACE("lent");
    EnvWrapper wrapper(probe);
    testing::ExpectAnswersAsBase(wrapper, probe);
  }
  {
    SCOPED_TRACE("owned");
    auto owned = std::make_unique<testing::ProbeEnv>();
    testing::ProbeEnv& base = *owned;
    EnvWrapper wrapper(std::move(owned));
    testing::ExpectAnswersAsBase(wrapper, base);
  }
  {
    SCOPED_TRACE("settling");
    SettlingEnv wrapper(probe);
    testing::ExpectAnswersAsBase(wrapper, probe);
  }
  {
    SCOPED_TRACE("failing reads");
    testing::FailingReadEnv wrapper(probe, "client\\other.txt", 0, 30);
    testing::ExpectAnswersAsBase(wrapper, probe);
  }
  {
    SCOPED_TRACE("faults");
    testing::FaultEnv wrapper(probe, 0);
    testing::ExpectAnswersAsBase(wrapper, probe);
  }
}

// Makes a link at `link` in `dir` to `target` (a folder when `folder`);
// false where this system gives no right to make links.
bool MakeLink(const TempFolder& dir, const std::string& link,
              const std::filesystem::path& target, bool folder = false) {
  const std::filesystem::path at = testing::PathFromUtf8(dir.path() + "/" + link);
  std::error_code error;
  if (folder) {
    std::filesystem::create_directory_symlink(target, at, error);
  } else {
    std::filesystem::create_symlink(target, at, error);
  }
  return !error;
}

// What opening `name` gives: its bytes, "out" when it leads out of the
// folder, else "error N".
std::string Opened(Env& env, const std::string& name) {
  try {
    return ReadAll(env, name);
  } catch (const OutOfFolderError& e) {
    EXPECT_EQ(e.code(), 5);
    EXPECT_EQ(e.file(), name);
    return "out";
  } catch (const IoError& e) {
    return "error " + std::to_string(e.code());
  }
}

// Links are followed only while they stay inside the data folder, judged on
// the file opened; its stamp is given only where it would be opened.
TEST(DiskEnvTest, OpensNoFileALinkLeadsOutOfTheFolderTo) {
  namespace fs = std::filesystem;
  TempFolder outside, dir;
  outside.Write("secret.txt", "secret");
  outside.Write("folder/secret.txt", "secret");
  dir.Write("client/npcgrp.txt", "inside");
  const fs::path out = testing::PathFromUtf8(outside.path());
  const fs::path in = testing::PathFromUtf8(dir.path());
  const fs::path out_from_client =
      fs::path("..") / ".." / out.filename() / "secret.txt";
  if (!MakeLink(dir, "client/file.txt", out / "secret.txt") ||
      !MakeLink(dir, "client/folder", out / "folder", true) ||
      !MakeLink(dir, "client/up.txt", out_from_client) ||
      !MakeLink(dir, "client/absolute-in.txt", in / "client" / "npcgrp.txt") ||
      !MakeLink(dir, "client/relative-in.txt", fs::path("..") / "client" / "npcgrp.txt") ||
      !MakeLink(dir, "client/chain.txt", "relative-in.txt") ||
      !MakeLink(dir, "again", "client", true) ||
      !MakeLink(dir, "client/loop.txt", "loop.txt") ||
      !MakeLink(dir, "client/dangling.txt", fs::path("..") / "none.txt")) {
    GTEST_SKIP() << "no right to make links";
  }
  std::string through;
  std::ifstream(testing::PathFromUtf8(dir.path() + "/client/up.txt")) >> through;
  ASSERT_EQ(through, "secret") << "the link leads to the outside file";
  auto env = NewDiskEnv(dir.path());
  struct Case {
    const char* name;
    const char* opened;  // "inside", "out" or "error"
  } cases[] = {
      {"client\\file.txt", "out"},          {"client\\folder\\secret.txt", "out"},
      {"client\\up.txt", "out"},            {"client\\absolute-in.txt", "inside"},
      {"client\\relative-in.txt", "inside"}, {"client\\CHAIN.TXT", "inside"},
      {"again\\npcgrp.txt", "inside"},      {"client\\loop.txt", "error"},
      {"client\\dangling.txt", "error"},    {"client\\..\\..\\secret.txt", "out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string got = Opened(*env, c.name);
    if (std::string(c.opened) == "error") {
      EXPECT_EQ(got.rfind("error ", 0), 0u) << got;
    } else {
      EXPECT_EQ(got, c.opened);
    }
    EXPECT_EQ(env->StampOf(c.name).has_value(), got == "inside");
  }
}

// The built-in checks' files are read wherever their folders' links lead,
// as a data folder made of links to the server's and the client's own
// folders needs; any other file there is still outside.
TEST(DiskEnvTest, TheBuiltInFilesFollowLinksOutOfTheFolder) {
  namespace fs = std::filesystem;
  TempFolder server, dir;
  server.Write("npcdata.txt", "npc");
  server.Write("skilldata.txt", "skill");
  if (!MakeLink(dir, "Script", testing::PathFromUtf8(server.path()), true)) {
    GTEST_SKIP() << "no right to make links";
  }
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(Opened(*env, "Script\\npcdata.txt"), "npc");
  EXPECT_TRUE(env->StampOf("Script\\npcdata.txt").has_value());
  EXPECT_EQ(Opened(*env, "Script\\skilldata.txt"), "out");
  EXPECT_FALSE(env->StampOf("Script\\skilldata.txt").has_value());
}

TEST(ErrorTextTest, CodesAndFullStops) {
  EXPECT_EQ(IoErrorText(2), "File not found");
  EXPECT_EQ(IoErrorText(3), "Invalid filename");
  EXPECT_EQ(IoErrorText(4), "Too many open files");
  EXPECT_EQ(IoErrorText(5), "File access denied");
  EXPECT_EQ(IoErrorText(100), "Read beyond end of file");
  EXPECT_EQ(IoErrorText(101), "Disk full");
  EXPECT_EQ(IoErrorText(106), "Invalid numeric input");
  EXPECT_EQ(IoErrorText(32), "I/O error 32");

  EXPECT_EQ(WithFullStop("File not found"), "File not found.");
  EXPECT_EQ(WithFullStop("I/O error 32"), "I/O error 32.");
  for (const char* kept : {"Done.", "(x)", "Oops!", "a,", "trailing ", ""}) {
    EXPECT_EQ(WithFullStop(kept), kept);
  }
  EXPECT_EQ(WithFullStop("slash/"), "slash/.");
}

}  // namespace
}  // namespace velkaro
