// The window's controller against a fake view: the flow both windows share,
// run as a test on Linux and, cross-built, under Wine.
#include "ui/window_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <set>

#include "checks/check_file.h"
#include "checks/check_run.h"
#include "checks/check_tables.h"
#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"

namespace velkaro {
namespace {

using testing::TempFolder;

// Stands in for a front end: keeps what it was asked to show, answers the
// dialogs as a test says, and lets the test be the window's thread.
class FakeView final : public WindowView {
 public:
  std::vector<std::vector<std::u16string>> lists{6};
  std::string status;
  std::vector<std::string> tooltips{2};
  std::vector<ErrorBox> errors;
  std::vector<std::string> messages;  // text, then " | " and the detail
  std::vector<std::string> asked_replace;
  std::optional<std::string> folder_to_choose;
  std::optional<std::string> save_to;
  bool replace = true;
  std::vector<std::string> clipboard;
  std::vector<std::vector<std::string>> started;
  bool program_starts = true;
  std::vector<std::string> opened;
  bool desktop_opens = true;
  std::map<std::string, std::string> written;
  std::string write_error;
  LocalTime now{2026, 12, 16, 12, 3, 4};
  std::map<WindowTimer, int> timers;  // the timers that run, by delay
  std::vector<std::string> watched;
  bool progress_shown = false;
  bool closed = false;
  int warnings_changed = 0;
  int more_checks_shown = 0, more_checks_changed = 0;
  std::vector<std::string> events;  // in order: "message", "start", "open"

  void AppendLines(int list, const std::vector<HeldFinding>& lines,
                   size_t first) override {
    auto& box = this->lists[size_t(list - 1)];
    for (size_t i = first; i < lines.size(); ++i) box.push_back(ShownLine(lines[i].text));
  }
  void ClearList(int list) override { lists[size_t(list - 1)].clear(); }
  void ShowStatus(const std::string& text) override { status = text; }
  void SetButtonToolTip(size_t button, const std::string& text) override {
    tooltips[button] = text;
  }
  void ShowProgress(const std::string&, int) override { progress_shown = true; }
  void HideProgress() override { progress_shown = false; }
  void WarningsChanged() override { ++warnings_changed; }
  void ShowMoreChecks() override { ++more_checks_shown; }
  void MoreChecksChanged() override { ++more_checks_changed; }
  void ShowError(const ErrorBox& box) override { errors.push_back(box); }
  void ShowMessage(const std::string& text, const std::string& detail) override {
    messages.push_back(detail.empty() ? text : text + " | " + detail);
    events.push_back("message");
  }
  bool AskReplace(const std::string& path) override {
    asked_replace.push_back(path);
    return replace;
  }
  std::optional<std::string> ChooseFolder(const std::string&) override {
    return folder_to_choose;
  }
  std::optional<std::string> ChooseSaveFile(const std::string&) override {
    return save_to;
  }
  std::optional<std::string> AskEditorCommand(const std::string&) override {
    return std::nullopt;
  }
  void PutOnClipboard(const std::string& text) override { clipboard.push_back(text); }
  bool StartProgram(const std::vector<std::string>& words) override {
    started.push_back(words);
    events.push_back("start");
    return program_starts;
  }
  bool OpenWithDesktop(const std::string& path) override {
    opened.push_back(path);
    events.push_back("open");
    return desktop_opens;
  }
  std::string WriteFileSafely(const std::string& path,
                              const std::string& bytes) override {
    if (!write_error.empty()) return write_error;
    written[path] = bytes;
    return {};
  }
  LocalTime Now() override { return now; }
  void StartTimer(WindowTimer timer, int milliseconds) override {
    timers[timer] = milliseconds;
  }
  void StopTimer(WindowTimer timer) override { timers.erase(timer); }
  void WatchPaths(const std::string&, const std::vector<std::string>& paths) override {
    watched = paths;
  }
  void WakeFromWorker() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wakes_;
    woken_.notify_all();
  }
  void CloseWindow() override { closed = true; }

  // Waits for the worker's call, as the window's message loop would, then
  // hands it to the controller.
  void EndRun(WindowController& controller) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ASSERT_TRUE(woken_.wait_for(lock, std::chrono::seconds(20),
                                  [this] { return wakes_ > 0; }));
      --wakes_;
    }
    controller.OnRunEnded();
  }

  std::vector<std::u16string> List(int list) const { return lists[size_t(list - 1)]; }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int wakes_ = 0;
};

class MemorySettings final : public SettingsStore {
 public:
  std::map<std::string, std::string, std::less<>> values;
  std::optional<std::string> Text(std::string_view key) override {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void SetText(std::string_view key, const std::string& value) override {
    values[std::string(key)] = value;
  }
};

// Holds a check at the open of a file until the test lets it go, and keeps
// which files were opened and for what.
class Gate {
 public:
  void Close(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_file_ = file;
    open_ = false;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until a check is held at the gate.
  bool WaitHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return held_; });
  }
  void Pass(const std::string& file, EnvUse use) {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.insert(file + (use == EnvUse::kCheck ? "" : " (warnings)"));
    if (use != EnvUse::kCheck || file != held_file_) return;
    held_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    held_ = false;
  }
  bool Opened(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_.count(file) > 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string held_file_;
  bool open_ = true, held_ = false;
  std::set<std::string> opened_;
};

class GatedEnv final : public Env {
 public:
  GatedEnv(std::unique_ptr<Env> base, Gate& gate, EnvUse use, bool fail)
      : base_(std::move(base)), gate_(gate), use_(use), fail_(fail) {}
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    gate_.Pass(name, use_);
    if (fail_) throw IoError(30, name);
    return base_->OpenForRead(name);
  }
  std::string DiskPath(const std::string& name) override { return base_->DiskPath(name); }
  std::optional<MissingPart> FindMissingPart(const std::string& name) override {
    return base_->FindMissingPart(name);
  }

 private:
  std::unique_ptr<Env> base_;
  Gate& gate_;
  EnvUse use_;
  bool fail_;
};

std::u16string U16(const std::string& bytes) { return ShownLine(bytes); }

// The six lists the checks give on `folder` when run on their own.
std::vector<std::vector<std::u16string>> ListsOf(const std::string& folder) {
  const std::unique_ptr<Env> env = NewDiskEnv(folder);
  LineList list[6];
  CheckTables tables;
  RunItemCheck(*env, tables, list[0], list[1], list[2]);
  RunNpcCheck(*env, tables, list[3], list[4], list[5]);
  std::vector<std::vector<std::u16string>> lines(6);
  for (size_t i = 0; i < 6; ++i) {
    for (const std::string& line : list[i].lines) lines[i].push_back(U16(line));
  }
  return lines;
}

std::string Path(const TempFolder& folder, const std::string& name) {
  return testing::PathToUtf8(testing::PathFromUtf8(folder.path()) / name);
}

class ControllerTest : public ::testing::Test {
 protected:
  ControllerTest() { testing::WriteSixListsFolder(data_); }

  // A controller whose runs read through the gate; `failing_warnings`
  // makes every read of the warnings fail.
  std::unique_ptr<WindowController> Make(bool failing_warnings = false,
                                         bool windows_text = false) {
    ControllerOptions options;
    options.windows_text = windows_text;
    options.make_env = [this, failing_warnings](const std::string& root, EnvUse use) {
      return std::make_unique<GatedEnv>(NewDiskEnv(root), gate_, use,
                                        failing_warnings && use == EnvUse::kWarnings);
    };
    return std::make_unique<WindowController>(view_, settings_, std::move(options));
  }

  std::string Folder() { return testing::PathToUtf8(std::filesystem::canonical(
                                    testing::PathFromUtf8(data_.path()))); }

  TempFolder data_;
  FakeView view_;
  MemorySettings settings_;
  Gate gate_;
};

TEST_F(ControllerTest, ButtonsAppendAndCheckAllReplaces) {
  auto controller = Make();
  controller->SetFolder(Folder());
  const auto expected = ListsOf(Folder());
  controller->ClickButton(0);
  view_.EndRun(*controller);
  controller->ClickButton(0);
  view_.EndRun(*controller);
  for (int list = 1; list <= 3; ++list) {
    std::vector<std::u16string> twice = expected[size_t(list - 1)];
    twice.insert(twice.end(), expected[size_t(list - 1)].begin(),
                 expected[size_t(list - 1)].end());
    EXPECT_EQ(view_.List(list), twice) << list;
    EXPECT_EQ(controller->LineCount(list), twice.size());
  }
  EXPECT_TRUE(view_.List(4).empty());  // the NPC lists are untouched
  EXPECT_NE(view_.status.find("Items 12:03:04: 4 lines added \u00b7 2 missing in "
                              "client \u00b7 2 missing in script \u00b7 4 names differ"),
            std::string::npos)
      << view_.status;

  controller->CheckAll();
  view_.EndRun(*controller);
  for (int list = 1; list <= 6; ++list) {
    EXPECT_EQ(view_.List(list), expected[size_t(list - 1)]) << list;
  }
  EXPECT_NE(view_.status.find("Items 12:03:04: 1 missing in client \u00b7 1 missing "
                              "in script \u00b7 2 names differ"),
            std::string::npos)
      << view_.status;
  EXPECT_NE(view_.status.find("NPCs 12:03:04: 1 missing in client"), std::string::npos);

  // Clear list counts again.
  controller->ClearList(3);
  EXPECT_NE(view_.status.find("1 missing in script \u00b7 0 names differ"),
            std::string::npos)
      << view_.status;
  EXPECT_TRUE(view_.List(3).empty());
}

// Cancelled at each stage: in the item check, in the NPC check, with its
// warnings read; the six lists stay and the whole of Check all stops.
TEST_F(ControllerTest, CancelledCheckAllLeavesAllSixLists) {
  for (const char* held : {"client\\armorgrp.txt", "Script\\npcdata.txt"}) {
    SCOPED_TRACE(held);
    FakeView view;
    ControllerOptions options;
    Gate gate;
    options.make_env = [&gate](const std::string& root, EnvUse use) {
      return std::make_unique<GatedEnv>(NewDiskEnv(root), gate, use, false);
    };
    WindowController controller(view, settings_, options);
    controller.SetFolder(Folder());
    controller.ClickButton(0);
    view.EndRun(controller);
    controller.ClickButton(1);
    view.EndRun(controller);
    const std::vector<std::vector<std::u16string>> before = view.lists;

    gate.Close(held);
    controller.CheckAll();
    ASSERT_TRUE(gate.WaitHeld());
    EXPECT_TRUE(controller.Running());
    controller.Cancel();
    gate.Open();
    view.EndRun(controller);
    EXPECT_FALSE(controller.Running());
    EXPECT_EQ(view.lists, before);
    EXPECT_EQ(view.status.find("Items 12:03:04: cancelled, the lists are as they were"),
              view.status.find("Items"))
        << view.status;
    EXPECT_NE(view.status.find("NPCs 12:03:04: cancelled"), std::string::npos)
        << view.status;
    EXPECT_TRUE(view.errors.empty());
  }
}

TEST_F(ControllerTest, CancelInTheItemCheckStopsTheNpcCheckToo) {
  auto controller = Make();
  controller->SetFolder(Folder());
  gate_.Close("client\\armorgrp.txt");
  controller->CheckAll();
  ASSERT_TRUE(gate_.WaitHeld());
  controller->Cancel();
  gate_.Open();
  view_.EndRun(*controller);
  EXPECT_FALSE(gate_.Opened("Script\\npcdata.txt"));
  EXPECT_FALSE(gate_.Opened("client\\npcgrp.txt"));
}

// A folder change while a check reads: the run keeps its own Env and
// tables, its lines go nowhere, and the new folder is checked once it ends.
TEST_F(ControllerTest, FolderChangedDuringACheck) {
  TempFolder other;
  testing::WriteSixListsFolder(other);
  other.Write("Script\\npcdata.txt", "npc_begin\twarrior\t7\t[imp]\tnpc_end\n");
  const std::string other_folder = testing::PathToUtf8(
      std::filesystem::canonical(testing::PathFromUtf8(other.path())));
  auto controller = Make();
  controller->SetFolder(Folder());
  gate_.Close("client\\npcgrp.txt");
  controller->CheckAll();
  ASSERT_TRUE(gate_.WaitHeld());
  controller->Drop(other_folder);
  EXPECT_EQ(controller->Folder(), other_folder);
  gate_.Open();
  view_.EndRun(*controller);   // the stale run
  EXPECT_TRUE(controller->Running());  // the new folder's Check all
  view_.EndRun(*controller);
  const auto expected = ListsOf(other_folder);
  for (int list = 1; list <= 6; ++list) {
    EXPECT_EQ(view_.List(list), expected[size_t(list - 1)]) << list;
  }
  EXPECT_TRUE(view_.errors.empty());
}

TEST_F(ControllerTest, DropsMeanTheFolderThatHoldsTheData) {
  auto controller = Make();
  struct Case {
    std::string dropped;
    bool taken;
  };
  TempFolder empty;
  const Case cases[] = {
      {Path(data_, "Script"), true},
      {Path(data_, "client"), true},
      {Path(data_, "client") + "/npcgrp.txt", true},
      {data_.path(), true},
      {empty.path(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped);
    controller->SetFolder("");
    view_.messages.clear();
    controller->Drop(c.dropped);
    if (c.taken) {
      EXPECT_EQ(controller->Folder(), Folder());
      EXPECT_TRUE(controller->Running());  // checked at once
      view_.EndRun(*controller);
      EXPECT_EQ(view_.List(1), ListsOf(Folder())[0]);
      EXPECT_TRUE(view_.messages.empty());
    } else {
      EXPECT_EQ(controller->Folder(), "");
      EXPECT_FALSE(controller->Running());
      ASSERT_EQ(view_.messages.size(), 1u);
      EXPECT_NE(view_.messages[0].find("There is no folder Script or client in"),
                std::string::npos);
    }
  }
}

TEST_F(ControllerTest, StartOpensTheFolderGivenOrTheLastOne) {
  TempFolder empty;
  {  // given: checked at once
    auto controller = Make();
    controller->Start(ParseWindowCommandLine({Folder()}), empty.path());
    EXPECT_EQ(controller->Folder(), Folder());
    ASSERT_TRUE(controller->Running());
    view_.EndRun(*controller);
    EXPECT_EQ(view_.List(6), ListsOf(Folder())[5]);
    EXPECT_TRUE(view_.errors.empty());
  }
  {  // none given, none in the current folder: the last one, not checked
    FakeView view;
    WindowController controller(view, settings_);
    controller.Start(ParseWindowCommandLine({}), empty.path());
    EXPECT_EQ(controller.Folder(), Folder());
    EXPECT_FALSE(controller.Running());
  }
  {  // none given: the current folder that holds the data
    settings_.values.clear();
    FakeView view;
    WindowController controller(view, settings_);
    controller.Start(ParseWindowCommandLine({}), Folder());
    EXPECT_EQ(controller.Folder(), Folder());
  }
  {  // one that does not exist: said, and no folder
    FakeView view;
    WindowController controller(view, settings_);
    controller.Start(ParseWindowCommandLine({Path(empty, "gone")}), Folder());
    EXPECT_EQ(controller.Folder(), "");
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].find("There is no folder"), std::string::npos);
    EXPECT_EQ(view.status, "No data folder");
    controller.ClickButton(0);  // says so once, runs nothing
    EXPECT_FALSE(controller.Running());
    ASSERT_EQ(view.errors.size(), 1u);
  }
}

TEST_F(ControllerTest, TheWatchWaitsForTheRunAndSaysErrorsInTheStatus) {
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->SetWatching(true);
  EXPECT_EQ(settings_.values[std::string(kSettingWatchFiles)], "true");
  EXPECT_FALSE(view_.watched.empty());
  controller->OnFilesChanged();
  EXPECT_EQ(view_.timers.at(WindowTimer::kSettle), kWatchSettleMilliseconds);

  // Fires while a check reads: waits for it.
  gate_.Close("client\\armorgrp.txt");
  controller->ClickButton(0);
  ASSERT_TRUE(gate_.WaitHeld());
  view_.timers.clear();
  controller->OnTimer(WindowTimer::kSettle);
  EXPECT_EQ(view_.timers.count(WindowTimer::kSettle), 1u);
  gate_.Open();
  view_.EndRun(*controller);

  // Fires after it: Check all, whose error goes to the status line only,
  // naming the file.
  const auto expected = ListsOf(Folder());
  data_.Remove("client\\armorgrp.txt");
  controller->OnTimer(WindowTimer::kSettle);
  ASSERT_TRUE(controller->Running());
  view_.EndRun(*controller);
  EXPECT_TRUE(view_.errors.empty());
  EXPECT_NE(view_.status.find("Items 12:03:04: File not found. client\\armorgrp.txt in "),
            std::string::npos)
      << view_.status;
  // Check all: the failed check's lists are emptied, and say why.
  ASSERT_EQ(view_.List(1).size(), 1u);
  EXPECT_EQ(view_.List(1)[0].substr(0, 45), u"Items check stopped: File not found. client\\a");
  EXPECT_FALSE(controller->CanOpen(1, 0));
  EXPECT_TRUE(view_.List(2).empty());
  EXPECT_NE(view_.status.find("Items 12:03:04: File not found."), std::string::npos);
  EXPECT_EQ(view_.List(4), expected[3]);

  // The same error from a button: in a box.
  controller->ClickButton(0);
  view_.EndRun(*controller);
  ASSERT_EQ(view_.errors.size(), 1u);
  EXPECT_EQ(view_.errors[0].text, "File not found.");
}

// The data folder deleted and made again: the watch looks at its parent
// while it is missing.
TEST_F(ControllerTest, TheWatchSurvivesTheFolderMadeAgain) {
  const std::string folder = Folder();
  const auto expected = ListsOf(folder);
  auto controller = Make();
  controller->SetFolder(folder);
  controller->SetWatching(true);
  std::filesystem::remove_all(testing::PathFromUtf8(folder));
  controller->OnTimer(WindowTimer::kSettle);
  ASSERT_EQ(view_.watched.size(), 1u);
  EXPECT_EQ(view_.watched[0],
            testing::PathToUtf8(testing::PathFromUtf8(folder).parent_path()));
  view_.EndRun(*controller);
  std::filesystem::create_directory(testing::PathFromUtf8(folder));
  testing::WriteSixListsFolder(data_);
  controller->OnFilesChanged();
  controller->OnTimer(WindowTimer::kSettle);
  EXPECT_GT(view_.watched.size(), 3u);
  view_.EndRun(*controller);
  EXPECT_EQ(view_.List(1), expected[0]);
}

TEST_F(ControllerTest, WarningsThatCannotBeReadLeaveTheFindings) {
  auto controller = Make(/*failing_warnings=*/true);
  controller->SetFolder(Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  EXPECT_TRUE(view_.errors.empty());
  EXPECT_EQ(view_.List(3), ListsOf(Folder())[2]);
  EXPECT_EQ(view_.status.find("cancelled"), std::string::npos);
  const std::vector<std::string> lines = controller->WarningLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("Items: the warnings could not be read: I/O error 30.", 0), 0u)
      << lines[0];
}

TEST_F(ControllerTest, AFailedCheckForgetsItsWarnings) {
  data_.Write("client\\npcgrp.txt", "npcgrp_begin\tnpc_name=[x]\tnpcgrp_end\n");
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  ASSERT_EQ(controller->WarningLines().size(), 1u);
  EXPECT_NE(controller->WarningLines()[0].find("no npc_id="), std::string::npos);
  EXPECT_NE(view_.status.find("1 warning"), std::string::npos) << view_.status;
  data_.Remove("client\\npcgrp.txt");
  controller->CheckAll();
  view_.EndRun(*controller);
  EXPECT_EQ(controller->WarningLines(),
            std::vector<std::string>{"No warnings in the files the last checks read."});
  EXPECT_EQ(view_.errors.size(), 1u);  // one box for the whole Check all
}

// A name mismatch's tool tip names the warnings of both its records.
TEST_F(ControllerTest, ToolTipsNameTheClientRecordsWarning) {
  data_.Write("client\\weapongrp.txt",
              "weapon_begin\tobject_id=1\tobject_name=blade\tweapon_end\n");
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  ASSERT_GE(controller->LineCount(3), 1u);
  const std::string tip = controller->LineToolTip(3, 0);
  EXPECT_NE(tip.find("Script\\Itemdata.txt, line 1\nclient\\weapongrp.txt, line 1\n"
                     "Warning: object_name=blade is not in brackets"),
            std::string::npos)
      << tip;
  EXPECT_NE(view_.tooltips[0].find(Folder()), std::string::npos);
}

TEST_F(ControllerTest, SaveAddsTheExtensionBeforeAskingToReplace) {
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  TempFolder out;
  out.Write("keep.txt", "old\n");
  out.MakeFolder("folder.txt");

  view_.save_to = Path(out, "keep");
  view_.replace = false;
  controller->SaveLines(3);
  EXPECT_EQ(view_.asked_replace, std::vector<std::string>{Path(out, "keep.txt")});
  EXPECT_TRUE(view_.written.empty());

  view_.replace = true;
  controller->SaveLines(3);
  ASSERT_EQ(view_.written.count(Path(out, "keep.txt")), 1u);
  EXPECT_EQ(view_.written[Path(out, "keep.txt")],
            controller->LineText(3, 0) + "\n" + controller->LineText(3, 1) + "\n");

  view_.asked_replace.clear();
  view_.save_to = Path(out, "new.list");
  controller->SaveLines(1);
  EXPECT_TRUE(view_.asked_replace.empty());
  EXPECT_EQ(view_.written.count(Path(out, "new.list")), 1u);

  view_.save_to = Path(out, "folder");
  controller->SaveLines(1);
  ASSERT_EQ(view_.messages.size(), 1u);
  EXPECT_EQ(view_.messages[0].rfind(std::string(kCannotSave), 0), 0u);
  EXPECT_TRUE(view_.asked_replace.empty());

  view_.write_error = "No space left on device";
  view_.save_to = Path(out, "full");
  controller->SaveLines(1);
  ASSERT_EQ(view_.messages.size(), 2u);
  EXPECT_NE(view_.messages[1].find("full.txt: No space left on device"),
            std::string::npos);
}

TEST_F(ControllerTest, SavedListsOnWindowsHaveAByteOrderMarkAndCrLf) {
  auto controller = Make(false, /*windows_text=*/true);
  controller->SetFolder(Folder());
  controller->ClickButton(1);
  view_.EndRun(*controller);
  TempFolder out;
  view_.save_to = Path(out, "npcs");
  controller->SaveLines(4);
  EXPECT_EQ(view_.written[Path(out, "npcs.txt")],
            "\xEF\xBB\xBF" + controller->LineText(4, 0) + "\r\n");
}

TEST_F(ControllerTest, AnEditorThatFailsToStartIsSaidFirst) {
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  settings_.SetText(kSettingEditorCommand, "nosuch-editor +%l %f");
  view_.program_starts = false;
  controller->OpenAtLine(3, 0);
  ASSERT_EQ(view_.started.size(), 1u);
  EXPECT_EQ(view_.started[0][0], "nosuch-editor");
  EXPECT_EQ(view_.started[0][1], "+1");
  EXPECT_EQ(view_.events, (std::vector<std::string>{"start", "message", "open"}));
  EXPECT_NE(view_.messages[0].find("nosuch-editor +%l %f"), std::string::npos);

  // The client's record of a mismatch opens too.
  view_.program_starts = true;
  EXPECT_TRUE(controller->CanOpen(3, 0, true));
  controller->OpenAtLine(3, 0, true);
  EXPECT_NE(view_.started.back().back().find("weapongrp.txt"), std::string::npos);
  EXPECT_EQ(view_.started.back()[1], "+1");
  // A mismatch without a client record has none to open.
  EXPECT_FALSE(controller->CanOpen(3, 1, true));
}

TEST_F(ControllerTest, TheReportCarriesTheTimeOfTheChecksAndTheWarnings) {
  data_.Write("client\\npcgrp.txt",
              "npcgrp_begin\tnpc_id=1001\tnpc_name=[goblin]\tnpcgrp_end\n"
              "npcgrp_begin\tnpc_name=[x]\tnpcgrp_end\n");
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  view_.now = {2026, 12, 16, 18, 0, 0};
  controller->CopyReport();
  ASSERT_EQ(view_.clipboard.size(), 1u);
  const std::string& report = view_.clipboard[0];
  EXPECT_NE(report.find("Time: 2026-12-16 12:03:04\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\nWarnings\n    client\\npcgrp.txt, line 2: no npc_id="),
            std::string::npos)
      << report;
}

TEST_F(ControllerTest, ClosingWhileACheckReadsWaitsForItsEnd) {
  auto controller = Make();
  controller->SetFolder(Folder());
  gate_.Close("client\\armorgrp.txt");
  controller->CheckAll();
  ASSERT_TRUE(gate_.WaitHeld());
  EXPECT_FALSE(controller->CanClose());
  gate_.Open();
  view_.EndRun(*controller);
  EXPECT_TRUE(view_.closed);
  EXPECT_TRUE(view_.List(1).empty());  // cancelled
}

TEST_F(ControllerTest, ProgressShowsOnItsTimer) {
  auto controller = Make();
  controller->SetFolder(Folder());
  gate_.Close("client\\armorgrp.txt");
  controller->CheckAll();
  EXPECT_EQ(view_.timers.at(WindowTimer::kProgress), kProgressDelayMilliseconds);
  ASSERT_TRUE(gate_.WaitHeld());
  controller->OnTimer(WindowTimer::kProgress);
  EXPECT_TRUE(view_.progress_shown);
  gate_.Open();
  view_.EndRun(*controller);
  EXPECT_FALSE(view_.progress_shown);
  EXPECT_EQ(view_.timers.count(WindowTimer::kProgress), 0u);
}

// ---- Further checks ---------------------------------------------------------

// The further checks' lists of `folder` as velkaro-check's loader gives
// them, list by list from kFirstFurtherList on.
std::vector<std::vector<std::u16string>> FurtherListsOf(const std::string& folder) {
  const std::unique_ptr<Env> env = NewDiskEnv(folder);
  const CheckFile file = CheckFile::Read(*env);
  std::vector<std::vector<std::u16string>> lines;
  for (size_t i = 0; i < file.checks().size(); ++i) {
    LineList list[3];
    OneCheckTables tables;
    RunDescribedCheck(file.checks()[i], FirstListOfFurtherCheck(i), *env,
                      tables.For(file.checks()[i]), tables.read_buffer, list[0],
                      list[1], list[2]);
    for (const LineList& l : list) {
      lines.emplace_back();
      for (const std::string& line : l.lines) lines.back().push_back(U16(line));
    }
  }
  return lines;
}

std::vector<std::u16string> ControllerLines(const WindowController& c, int list) {
  std::vector<std::u16string> lines;
  for (size_t row = 0; row < c.LineCount(list); ++row) {
    lines.push_back(ShownLine(c.Line(list, row).text));
  }
  return lines;
}

TEST_F(ControllerTest, CheckAllRunsTheFurtherChecksBesideTheSixLists) {
  testing::WriteSkillCheck(data_);
  auto controller = Make();
  controller->SetFolder(Folder());
  const auto six = ListsOf(Folder());
  const auto further = FurtherListsOf(Folder());
  ASSERT_EQ(further.size(), 3u);
  ASSERT_EQ(further[0].size(), 1u);  // 12 missing in the client
  ASSERT_EQ(further[1].size(), 1u);  // 13 missing in the script
  ASSERT_EQ(further[2].size(), 2u);  // 11: strike and hit; 12: no name

  // Before any Check all, "More checks…" says why it has nothing.
  controller->MoreChecks();
  EXPECT_EQ(view_.more_checks_shown, 0);
  ASSERT_EQ(view_.messages.size(), 1u);
  EXPECT_EQ(view_.messages[0].rfind("No further checks have run", 0), 0u);

  controller->CheckAll();
  view_.EndRun(*controller);
  EXPECT_TRUE(view_.errors.empty());
  for (int list = 1; list <= 6; ++list) {
    EXPECT_EQ(view_.List(list), six[size_t(list - 1)]) << list;
  }
  for (int list = 7; list <= 9; ++list) {
    EXPECT_EQ(ControllerLines(*controller, list), further[size_t(list - 7)]) << list;
  }
  EXPECT_EQ(controller->LineCount(10), 0u);  // no second further check
  EXPECT_NE(view_.status.find("    skills 12:03:04: 1 missing in client \u00b7 1 "
                              "missing in script \u00b7 2 names differ \u00b7 3 "
                              "warnings"),
            std::string::npos)
      << view_.status;
  EXPECT_GT(view_.more_checks_changed, 0);

  controller->MoreChecks();
  EXPECT_EQ(view_.more_checks_shown, 1);
  const std::vector<MoreCheckSection> sections = controller->MoreCheckSections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].heading.rfind("skills: the skill check", 0), 0u);
  EXPECT_EQ(sections[0].lists, (std::array<int, 3>{7, 8, 9}));
  EXPECT_EQ(sections[0].captions[0], "Missing IDs in \\client\\skillname-e.txt");
  EXPECT_EQ(sections[0].captions[1], "Missing IDs in \\Script\\skilldata.txt");

  // The line commands work on the further lists as on the six.
  controller->CopyLine(7, 0);
  ASSERT_EQ(view_.clipboard.size(), 1u);
  EXPECT_EQ(view_.clipboard[0], Cp1251ToUtf8(controller->Line(7, 0).text));
  EXPECT_NE(view_.clipboard[0].find("Skill id= 12"), std::string::npos);
  controller->CopyAllLines(9);
  EXPECT_EQ(view_.clipboard.back(),
            controller->LineText(9, 0) + "\n" + controller->LineText(9, 1) + "\n");
  view_.save_to = Path(data_, "skills.txt");
  controller->SaveLines(8);
  EXPECT_EQ(view_.written[Path(data_, "skills.txt")],
            controller->LineText(8, 0) + "\n");
  const std::string tip = controller->LineToolTip(9, 0);
  EXPECT_NE(tip.find("Script\\skilldata.txt, line 2"), std::string::npos) << tip;
  EXPECT_NE(tip.find("client\\skillgrp.txt, line 1"), std::string::npos) << tip;
  settings_.values[std::string(kSettingEditorCommand)] = "ed +%l %f";
  ASSERT_TRUE(controller->CanOpen(9, 0, true));
  controller->OpenAtLine(9, 0, true);
  ASSERT_EQ(view_.started.size(), 1u);
  EXPECT_EQ(view_.started[0][1], "+1");
  EXPECT_NE(view_.started[0][2].find("skillgrp.txt"), std::string::npos);
  // The further checks' warnings are in the warnings list, and open.
  const std::vector<std::string> warnings = controller->WarningLines();
  const auto skill_warning =
      std::find_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.rfind("client\\skillgrp.txt, line 2", 0) == 0;
      });
  ASSERT_NE(skill_warning, warnings.end());
  controller->OpenWarning(size_t(skill_warning - warnings.begin()));
  ASSERT_EQ(view_.started.size(), 2u);
  EXPECT_EQ(view_.started[1][1], "+2");
  // And in the report, after the six.
  const std::string report = controller->ReportText();
  EXPECT_NE(report.find("\n7. Missing IDs in \\client\\skillname-e.txt: 1 line\n"),
            std::string::npos)
      << report;

  // A button runs its own check only; a clear counts again.
  controller->ClickButton(1);
  view_.EndRun(*controller);
  EXPECT_EQ(controller->LineCount(7), 1u);
  controller->ClearList(8);
  EXPECT_EQ(controller->LineCount(8), 0u);
  EXPECT_NE(view_.status.find("skills 12:03:04: 1 missing in client \u00b7 0 missing"),
            std::string::npos)
      << view_.status;

  // A Check all cancelled in the further check leaves its lists as they
  // were; another folder forgets them.
  const auto before = view_.lists;
  gate_.Close("Script\\skilldata.txt");
  controller->CheckAll();
  ASSERT_TRUE(gate_.WaitHeld());
  controller->Cancel();
  gate_.Open();
  view_.EndRun(*controller);
  EXPECT_EQ(controller->LineCount(7), 1u);
  EXPECT_EQ(controller->LineCount(9), 2u);
  EXPECT_NE(view_.status.find("skills 12:03:04: cancelled"), std::string::npos)
      << view_.status;
  EXPECT_EQ(view_.lists, before);
  TempFolder other;
  testing::WriteSixListsFolder(other);
  controller->SetFolder(other.path());
  EXPECT_EQ(controller->LineCount(7), 0u);
  EXPECT_EQ(view_.status.find("skills"), std::string::npos);
}

// A velkaro.toml with a mistake is an error box that names it, its line and
// the cause; the built-in checks' lists are there all the same. A further
// check that fails says so like a built-in one.
TEST_F(ControllerTest, ABadCheckFileIsAnErrorAndTheSixListsStay) {
  struct Case {
    std::string toml;
    std::string error;   // in the error box's text
    std::string status;  // in the status line
  };
  const Case cases[] = {
      {std::string(testing::kSkillCheckToml) + "[check.lists]\nlines = [\"a\"]\n",
       "velkaro.toml:18: ", "velkaro.toml 12:03:04: "},
      {std::regex_replace(std::string(testing::kSkillCheckToml), std::regex("field 3"), "field x"),
       "velkaro.toml:8: script.id", "velkaro.toml 12:03:04: "},
      {std::regex_replace(std::string(testing::kSkillCheckToml), std::regex("\"skills\""), "\"items\""),
       "velkaro.toml:2: ", "velkaro.toml 12:03:04: "},
      {std::regex_replace(std::string(testing::kSkillCheckToml), std::regex("Script/skilldata"),
                          "../skilldata"),
       "velkaro.toml:6: ", "velkaro.toml 12:03:04: "},
      {std::regex_replace(std::string(testing::kSkillCheckToml), std::regex("skillgrp"), "skillgroup"),
       "File not found.", "skills 12:03:04: File not found."},
  };
  testing::WriteSkillCheck(data_);
  auto controller = Make();
  controller->SetFolder(Folder());
  const auto six = ListsOf(Folder());
  for (const Case& c : cases) {
    data_.Write("velkaro.toml", c.toml);
    view_.errors.clear();
    view_.messages.clear();
    controller->CheckAll();
    view_.EndRun(*controller);
    ASSERT_EQ(view_.errors.size(), 1u) << c.toml;
    EXPECT_NE(view_.errors[0].text.find(c.error), std::string::npos)
        << view_.errors[0].text;
    EXPECT_NE(view_.status.find(c.status), std::string::npos) << view_.status;
    for (int list = 1; list <= 6; ++list) {
      EXPECT_EQ(view_.List(list), six[size_t(list - 1)]) << list;
    }
    EXPECT_NE(view_.status.find("Items 12:03:04: 1 missing in client"),
              std::string::npos)
        << view_.status;
    EXPECT_EQ(controller->LineCount(7), 0u);
    controller->MoreChecks();
    if (c.status.rfind("velkaro.toml", 0) == 0) {
      ASSERT_EQ(view_.messages.size(), 1u);
      EXPECT_NE(view_.messages[0].find("could not be read. | "), std::string::npos)
          << view_.messages[0];
      EXPECT_NE(view_.messages[0].find(c.error), std::string::npos);
    }
  }

  // Without the file there is no further check, and no error.
  data_.Remove("velkaro.toml");
  view_.errors.clear();
  view_.messages.clear();
  controller->CheckAll();
  view_.EndRun(*controller);
  EXPECT_TRUE(view_.errors.empty());
  EXPECT_EQ(view_.status.find("velkaro.toml"), std::string::npos) << view_.status;
  controller->MoreChecks();
  ASSERT_EQ(view_.messages.size(), 1u);
  EXPECT_EQ(view_.messages[0].rfind("This data folder has no further checks.", 0), 0u);
}

// The watch looks at velkaro.toml and the further checks' files.
TEST_F(ControllerTest, TheWatchLooksAtTheFurtherChecksFiles) {
  testing::WriteSkillCheck(data_);
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->SetWatching(true);
  const auto watched = [this](const std::string& name) {
    const std::string path = NewDiskEnv(Folder())->DiskPath(name);
    return std::find(view_.watched.begin(), view_.watched.end(), path) !=
           view_.watched.end();
  };
  EXPECT_TRUE(watched("velkaro.toml"));
  EXPECT_FALSE(watched("client\\skillgrp.txt"));  // not known before a run
  controller->CheckAll();
  view_.EndRun(*controller);
  EXPECT_TRUE(watched("client\\skillgrp.txt"));
  EXPECT_TRUE(watched("Script\\skilldata.txt"));
}

TEST(WindowCommandLine, TakesDecimalRecordCountsOnly) {
  struct Case {
    std::vector<std::string> arguments;
    bool exit;
    int code;
    std::string output;  // the start of it
    int max_records;     // 0: none
    std::string folder;
  };
  const Case cases[] = {
      {{}, false, 0, "", 0, ""},
      {{"data"}, false, 0, "", 0, "data"},
      {{"--max-records", "20", "data"}, false, 0, "", 20, "data"},
      {{"--max-records=010"}, false, 0, "", 10, ""},
      {{"--max-records", "010"}, false, 0, "", 10, ""},
      {{"--max-records", "0x10"}, true, 2, "velkaro: --max-records needs a whole number", 0, ""},
      {{"--max-records", "+5"}, true, 2, "velkaro: --max-records needs", 0, ""},
      {{"--max-records", "-1"}, true, 2, "velkaro: ", 0, ""},
      {{"--max-records", "0"}, true, 2, "velkaro: --max-records needs", 0, ""},
      {{"--max-records", "99999999999"}, true, 2, "velkaro: --max-records needs", 0, ""},
      {{"--max-records"}, true, 2, "velkaro: ", 0, ""},
      {{"--nope"}, true, 2, "velkaro: ", 0, ""},
      {{"a", "b"}, true, 2, "velkaro: ", 0, ""},
      {{"--help"}, true, 0, "Compares the item", 0, ""},
      {{"--version"}, true, 0, "velkaro " VELKARO_VERSION "\n", 0, ""},
      {{"--", "--help"}, false, 0, "", 0, "--help"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    const WindowStartOptions options = ParseWindowCommandLine(c.arguments);
    EXPECT_EQ(options.exit, c.exit);
    EXPECT_EQ(options.exit_code, c.code);
    EXPECT_EQ(options.output.rfind(c.output, 0), 0u) << options.output;
    EXPECT_EQ(options.max_records.value_or(0), c.max_records);
    EXPECT_EQ(options.folder.value_or(""), c.folder);
    if (c.code == 2) {
      EXPECT_NE(options.output.find("Try 'velkaro --help'"), std::string::npos);
    }
  }
  const std::string help = ParseWindowCommandLine({"--help"}).output;
  EXPECT_NE(help.find("--max-records N"), std::string::npos) << help;
  EXPECT_NE(help.find("FOLDER"), std::string::npos) << help;
}

}  // namespace
}  // namespace velkaro
