// The one runner: the checks in use and their list names, a run of them all
// (in turn and beside each other) against each check run alone, tables kept
// from run to run, a client file read by two rules, and velkaro.toml read as
// a data file, settled and looked at again after the run.

#include "checks/check_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "checks/check_run.h"
#include "checks/errors.h"
#include "checks/warnings.h"
#include "tests/testing/changing_files_env.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"

namespace velkaro {
namespace {

using testing::kMs;
using testing::TempFolder;

// The lines of every list of a run, by list number, and its warnings.
struct RunLines {
  std::vector<LineList> lists;
  std::vector<std::vector<Warning>> warnings;
  std::vector<std::exception_ptr> errors;
};

RunLines RunAll(CheckRun& run, RunTables& tables, Env* beside = nullptr) {
  const size_t n = run.checks().size();
  RunLines out;
  out.lists.resize(3 * n);
  out.warnings.resize(n);
  std::vector<size_t> which;
  std::vector<CheckOutput> outputs(n);
  for (size_t i = 0; i < n; ++i) {
    which.push_back(i);
    for (size_t k = 0; k < 3; ++k) outputs[i].lists[k] = &out.lists[3 * i + k];
    outputs[i].warnings = &out.warnings[i];
    outputs[i].discard = [&out, i] {
      for (size_t k = 0; k < 3; ++k) out.lists[3 * i + k].lines.clear();
    };
  }
  out.errors = run.Run(which, tables, outputs, nullptr, beside);
  return out;
}

std::string Words(const std::vector<Warning>& warnings) {
  std::string text;
  for (const Warning& w : warnings) {
    text += w.file + ":" + std::to_string(w.line) + ": " + w.text + "\n";
  }
  return text;
}

TEST(ChecksInUseTest, NumbersAndNamesEveryList) {
  TempFolder folder;
  testing::WriteSkillCheck(folder);
  const std::unique_ptr<Env> env = NewDiskEnv(folder.path());
  CheckRun run(*env);
  EXPECT_EQ(run.checks().size(), 2u);  // before the file is read
  run.ReadCheckFile();
  const ChecksInUse& checks = run.checks();
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[2].first_list, 7);
  EXPECT_FALSE(checks[2].built_in);
  EXPECT_EQ(checks.Find("skills"), &checks[2]);
  EXPECT_EQ(checks.Find("spells"), nullptr);
  ASSERT_EQ(checks.lists().size(), 9u);
  const std::vector<std::string> keys = {"1", "2", "3", "4", "5", "6",
                                         "skills.1", "skills.2", "skills.3"};
  for (int number = 1; number <= 9; ++number) {
    const ListName* list = checks.List(number);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->key, keys[size_t(number - 1)]);
    EXPECT_EQ(checks.ListKey(number), list->key);
    EXPECT_EQ(list->place, (number - 1) % 3 + 1);
    EXPECT_EQ(list->check_place, size_t(number - 1) / 3);
    EXPECT_EQ(list->caption,
              checks[list->check_place].check->lists[size_t(list->place - 1)].caption);
  }
  EXPECT_EQ(checks.List(10), nullptr);
  EXPECT_EQ(checks.ListKey(10), "10");
}

// Every check in use, run together in turn or beside each other and run
// again in the same tables, gives what it gives run alone: its lines and,
// from the same read, the warnings the lint gives.
TEST(CheckRunTest, ARunGivesWhatEachCheckGivesAlone) {
  TempFolder folder;
  testing::WriteSixListsFolder(folder);
  testing::WriteSkillCheck(folder);
  const std::unique_ptr<Env> env = NewDiskEnv(folder.path());
  const std::unique_ptr<Env> beside = NewDiskEnv(folder.path());
  CheckRun run(*env);
  run.ReadCheckFile();
  ASSERT_EQ(run.checks().size(), 3u);
  ASSERT_TRUE(run.CheckFileErrors().empty());

  std::vector<LineList> alone(9);
  std::vector<std::string> lint(3);
  for (size_t i = 0; i < 3; ++i) {
    const CheckInUse& c = run.checks()[i];
    OneCheckTables tables;
    RunDescribedCheck(*c.check, c.first_list, *env, tables, alone[3 * i],
                      alone[3 * i + 1], alone[3 * i + 2]);
    lint[i] = Words(LintCheckFiles(*env, *c.check));
  }
  RunTables tables;
  for (Env* other : {static_cast<Env*>(nullptr), beside.get(),
                     static_cast<Env*>(nullptr)}) {
    SCOPED_TRACE(other != nullptr ? "beside" : "in turn");
    const RunLines lines = RunAll(run, tables, other);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FALSE(lines.errors[i]) << i;
      EXPECT_EQ(Words(lines.warnings[i]), lint[i]) << i;
    }
    for (size_t n = 0; n < 9; ++n) {
      EXPECT_EQ(lines.lists[n].lines, alone[n].lines) << "list " << n + 1;
    }
  }
  EXPECT_FALSE(lint[2].empty());  // the skill files have warnings
}

// An error stops its own check, whose lists and warnings are emptied, and
// no other.
TEST(CheckRunTest, AnErrorStopsOnlyItsCheck) {
  TempFolder folder;
  testing::WriteSixListsFolder(folder);
  folder.Remove("client\\npcgrp.txt");
  const std::unique_ptr<Env> env = NewDiskEnv(folder.path());
  CheckRun run(*env);
  RunTables tables;
  const RunLines lines = RunAll(run, tables);
  ASSERT_EQ(lines.errors.size(), 2u);
  EXPECT_FALSE(lines.errors[0]);
  ASSERT_TRUE(lines.errors[1]);
  EXPECT_THROW(std::rethrow_exception(lines.errors[1]), IoError);
  EXPECT_FALSE(lines.lists[0].lines.empty());
  for (size_t n = 3; n < 6; ++n) EXPECT_TRUE(lines.lists[n].lines.empty()) << n;
  EXPECT_TRUE(lines.warnings[1].empty());
}

// A file that changed after its check had read it, while a later check of
// the run read its own, stops its check too: its lines may no longer be the
// file's.
TEST(CheckRunTest, AFileChangedAfterItsCheckStopsThatCheck) {
  TempFolder folder;
  testing::WriteSixListsFolder(folder);
  const std::unique_ptr<Env> disk = NewDiskEnv(folder.path());
  const int64_t start = disk->Now();
  testing::ChangingFilesEnv env(start, disk.get());
  const char kGroups[] = "client\\armorgrp.txt";
  const char kNpcs[] = "Script\\npcdata.txt";
  for (const char* name : {kGroups, kNpcs}) {
    std::unique_ptr<SequentialFile> file = disk->OpenForRead(name);
    std::string bytes;
    char buf[4096];
    for (size_t n; (n = file->Read(buf, sizeof buf)) > 0;) bytes.append(buf, n);
    env.Write(name, bytes);
    env.SetModified(name, start - 60'000 * kMs);
  }
  bool saved = false;
  env.writer = [&](int64_t) {
    if (!saved && env.opens[kNpcs] >= 1) {
      saved = true;
      env.Append(kGroups, "armor_begin\tobject_id=77\tobject_name=[new]\n");
    }
  };
  CheckRun run(env);
  RunTables tables;
  const RunLines lines = RunAll(run, tables);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(lines.errors[0]);
  try {
    std::rethrow_exception(lines.errors[0]);
  } catch (const FileChangedError& e) {
    EXPECT_NE(std::string(e.what()).find("client\\armorgrp.txt"), std::string::npos)
        << e.what();
  }
  for (size_t n = 0; n < 3; ++n) EXPECT_TRUE(lines.lists[n].lines.empty()) << n;
  EXPECT_TRUE(lines.warnings[0].empty());
  EXPECT_FALSE(lines.errors[1]);
  EXPECT_FALSE(lines.lists[3].lines.empty());
}

// A file that both client parts name, each by its own id rule, fills two
// tables: the ids by the ids' rule, the names by the names' rule.
TEST(CheckRunTest, OneClientFileReadByTwoRules) {
  TempFolder folder;
  folder.Write("velkaro.toml",
               "[[check]]\n"
               "name = \"quests\"\n"
               "[check.script]\n"
               "file = \"Script/quests.txt\"\n"
               "id = \"field 1\"\n"
               "name = \"field 2\"\n"
               "[check.client_ids]\n"
               "files = [\"client/quests.txt\"]\n"
               "id = \"key quest_id=\"\n"
               "[check.client_names]\n"
               "files = [\"client/quests.txt\"]\n"
               "id = \"key name_of=\"\n"
               "name = \"key name=\"\n");
  folder.Write("Script\\quests.txt", "1\tone\t\n2\ttwo\t\n");
  // Ids 1 and 2; the names are given for 1 (right) and 3 (no such quest).
  folder.Write("client\\quests.txt",
               "quest_id=1\tname_of=3\tname=three\t\n"
               "quest_id=2\tname_of=1\tname=one\t\n");
  const std::unique_ptr<Env> env = NewDiskEnv(folder.path());
  CheckRun run(*env);
  run.ReadCheckFile();
  ASSERT_TRUE(run.CheckFileErrors().empty()) << run.CheckFileErrors()[0].Text();
  ASSERT_EQ(run.checks().size(), 3u);
  EXPECT_FALSE(run.checks()[2].check->names_from_id_files());
  RunTables tables;
  const RunLines lines = RunAll(run, tables);
  ASSERT_FALSE(lines.errors[2]);
  EXPECT_TRUE(lines.lists[6].lines.empty());  // both ids are in the client
  EXPECT_TRUE(lines.lists[7].lines.empty());
  ASSERT_EQ(lines.lists[8].lines.size(), 1u);  // 2 has no name record
  EXPECT_NE(lines.lists[8].lines[0].find("id= 2,"), std::string::npos)
      << lines.lists[8].lines[0];
}

// A check of the skill files by the name `name`.
std::string SkillCheck(const std::string& name) {
  return "[[check]]\n"
         "name = \"" + name + "\"\n"
         "[check.script]\n"
         "file = \"Script/skilldata.txt\"\n"
         "id = \"field 3\"\n"
         "name = \"brackets\"\n"
         "[check.client_ids]\n"
         "files = [\"client/skillname-e.txt\"]\n"
         "id = \"key skill_id=\"\n"
         "name = \"key skill_name= without ends\"\n";
}

// velkaro.toml rewritten in place, a piece at a time, never gives fewer
// checks: a run waits for it to settle, reads it again when it changed
// under the read, and says so when it changed during the run or went on
// changing past the bound.
TEST(CheckRunTest, ACheckFileRewrittenInPlace) {
  const std::string first_check = SkillCheck("skills");
  const std::string whole = first_check + "\n" + SkillCheck("spells");
  TempFolder folder;
  testing::WriteSixListsFolder(folder);
  folder.Write("Script\\skilldata.txt", "s\ta\t1\t[x]\n");
  folder.Write("client\\skillname-e.txt", "skill_id=1\tskill_name=[x]\t\n");
  const std::unique_ptr<Env> disk = NewDiskEnv(folder.path());
  const int64_t start = disk->Now();
  struct Case {
    const char* what;
    // The writer, given the Env and the time since the start.
    std::function<void(testing::ChangingFilesEnv&, int64_t)> write;
    size_t checks;  // further ones
    const char* error;
  } cases[] = {
      {"half written at the start, the rest 200 ms later",
       [&](testing::ChangingFilesEnv& env, int64_t t) {
         if (t == 0) env.Write(kCheckFileName, first_check);
         if (t >= 200 * kMs && env.opens[kCheckFileName] == 0 &&
             env.StampOf(kCheckFileName)->size != whole.size()) {
           env.Write(kCheckFileName, whole);
         }
       },
       2, nullptr},
      {"rewritten while it is read",
       [&](testing::ChangingFilesEnv& env, int64_t t) {
         if (t == 0) {
           env.Write(kCheckFileName, first_check);
           env.SetModified(kCheckFileName, start - 60'000 * kMs);
         }
         // Its first read takes what it held; the rest comes meanwhile.
         if (env.opens[kCheckFileName] == 1 &&
             env.StampOf(kCheckFileName)->size != whole.size()) {
           env.Write(kCheckFileName, whole);
         }
       },
       2, nullptr},
      {"rewritten for ever",
       [&](testing::ChangingFilesEnv& env, int64_t) {
         env.Write(kCheckFileName, whole);
       },
       0, "velkaro.toml: changed while it was read; check again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ChangingFilesEnv env(start, disk.get());
    c.write(env, 0);
    env.writer = [&](int64_t now) { c.write(env, now - start); };
    CheckRun run(env);
    run.ReadCheckFile();
    EXPECT_EQ(run.checks().size(), 2 + c.checks);
    if (c.error == nullptr) {
      EXPECT_TRUE(run.CheckFileErrors().empty()) << run.CheckFileErrors()[0].Text();
    } else {
      ASSERT_EQ(run.CheckFileErrors().size(), 1u);
      EXPECT_NE(run.CheckFileErrors()[0].Text().find(c.error), std::string::npos)
          << run.CheckFileErrors()[0].Text();
    }
  }

  // Rewritten once it was read, while the checks ran: the run says so.
  testing::ChangingFilesEnv env(start, disk.get());
  env.Write(kCheckFileName, whole);
  env.SetModified(kCheckFileName, start - 60'000 * kMs);
  CheckRun run(env);
  run.ReadCheckFile();
  ASSERT_EQ(run.checks().size(), 4u);
  env.Write(kCheckFileName, first_check);
  RunTables tables;
  const RunLines lines = RunAll(run, tables);
  ASSERT_EQ(run.CheckFileErrors().size(), 1u);
  EXPECT_NE(run.CheckFileErrors()[0].Text().find(
                "velkaro.toml: changed while the checks ran; check again"),
            std::string::npos)
      << run.CheckFileErrors()[0].Text();
  for (const std::exception_ptr& error : lines.errors) EXPECT_FALSE(error);
}

}  // namespace
}  // namespace velkaro
