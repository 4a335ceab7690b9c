// The file layer on the disk, as on both systems. What only one system does
// is tested beside it: env_posix_test.cc, env_windows_test.cc.

#include "checks/env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "checks/errors.h"
#include "tests/testing/fixture.h"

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
