// The window's controller against a fake view: the flow both windows share,
// run as a test on Linux and, cross-built, under Wine.
#include "ui/window_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "checks/check_file.h"
#include "checks/check_run.h"
#include "checks/check_tables.h"
#include "checks/cp1251.h"
#include "checks/errors.h"
#include "tests/testing/changing_files_env.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"
#include "tests/testing/probe_env.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

  int refusing_list = 0;  // a list that takes no more lines, as a full box
  std::vector<StatusPart> parts;
  int commands_changed = 0;
  int warnings_shown = 0;
  std::vector<std::string> abouts;
  // AskAfterError: each question asked, and the answer.
  std::vector<std::string> questions;
  bool check_again = false;
  std::optional<int> record_limit;  // AskRecordLimit's answer

  void ShowLines(int list, const HeldLines& lines, size_t first) override {
    auto& box = this->lists[size_t(list - 1)];
    if (first == 0) box.clear();
    EXPECT_EQ(box.size(), first) << "list " << list << " showed other lines";
    if (list == refusing_list) throw CheckError(kUnableToInsertLine);
    for (size_t i = first; i < lines.size(); ++i) box.push_back(ListBoxLine(Catalog(), lines.Text(i)));
  }
  void ClearList(int list) override { lists[size_t(list - 1)].clear(); }
  void ShowStatus(const std::string& text) override { status = text; }
  void ShowStatusParts(const std::vector<StatusPart>& shown) override {
    parts = shown;
    ShowStatus(JoinedStatus(shown));
  }
  void CommandsChanged() override { ++commands_changed; }
  bool AskAfterError(const ErrorBox& box, const std::string& question,
                     const std::string& offer) override {
    errors.push_back(box);
    questions.push_back(question + " | " + offer);
    return check_again;
  }
  void ShowAbout(const std::string& text) override { abouts.push_back(text); }
  void ShowWarnings() override { ++warnings_shown; }
  std::optional<int> AskRecordLimit(int) override { return record_limit; }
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
  void Pass(const std::string& file) {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.insert(file);
    if (file != held_file_) return;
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

class GatedEnv final : public EnvWrapper {
 public:
  GatedEnv(std::unique_ptr<Env> base, Gate& gate)
      : EnvWrapper(std::move(base)), gate_(gate) {}
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    gate_.Pass(name);
    return target().OpenForRead(name);
  }

 private:
  Gate& gate_;
};

// The window's own wrapping Envs and this test's answer every query as the
// Env they wrap.
TEST(WindowEnvTest, EveryWrapperAnswersAsItsBase) {
  std::atomic<bool> cancelled{false};
  Gate gate;
  testing::ProbeEnv base;
  std::unique_ptr<Env> cancellable = NewCancellableEnv(base, cancelled);
  testing::ExpectAnswersAsBase(*cancellable, base);
  auto probe = std::make_unique<testing::ProbeEnv>();
  testing::ProbeEnv& gated_base = *probe;
  GatedEnv gated(std::move(probe), gate);
  testing::ExpectAnswersAsBase(gated, gated_base);
}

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

  // A controller whose runs read through the gate.
  std::unique_ptr<WindowController> Make(bool windows_text = false) {
    ControllerOptions options;
    options.windows_text = windows_text;
    options.make_env = [this](const std::string& root) {
      return std::make_unique<GatedEnv>(NewDiskEnv(root), gate_);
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

// A list that takes no more lines ends the check there: the lists before
// it are whole, the ones after it untouched, and the controller's lines stay
// those shown, so the next click appends to what the box shows.
TEST_F(ControllerTest, AListThatRefusesItsLinesEndsTheCheck) {
  auto controller = Make();
  controller->SetFolder(Folder());
  const auto expected = ListsOf(Folder());
  view_.refusing_list = 2;
  controller->ClickButton(0);
  view_.EndRun(*controller);
  ASSERT_EQ(view_.errors.size(), 1u);
  EXPECT_EQ(view_.errors[0].text, "Unable to insert a line.");
  EXPECT_EQ(view_.List(1), expected[0]);
  EXPECT_TRUE(view_.List(2).empty());
  EXPECT_TRUE(view_.List(3).empty());
  EXPECT_EQ(controller->LineCount(2), 0u);
  EXPECT_EQ(controller->LineCount(3), 0u);
  EXPECT_NE(view_.status.find("Unable to insert a line."), std::string::npos)
      << view_.status;

  view_.refusing_list = 0;
  controller->ClickButton(0);
  view_.EndRun(*controller);
  EXPECT_EQ(view_.errors.size(), 1u);
  EXPECT_EQ(view_.List(2), expected[1]);
  EXPECT_EQ(view_.List(3), expected[2]);
  EXPECT_EQ(controller->LineCount(2), expected[1].size());
}

// Cancelled at each stage: in the item check, in the NPC check, with its
// warnings read; the six lists stay and the whole of Check all stops.
TEST_F(ControllerTest, CancelledCheckAllLeavesAllSixLists) {
  for (const char* held : {"client\\armorgrp.txt", "Script\\npcdata.txt"}) {
    SCOPED_TRACE(held);
    FakeView view;
    ControllerOptions options;
    Gate gate;
    options.make_env = [&gate](const std::string& root) {
      return std::make_unique<GatedEnv>(NewDiskEnv(root), gate);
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
  {  // none given, none in the current folder: the last one, checked too,
     // so that six empty lists never pass for no findings
    FakeView view;
    WindowController controller(view, settings_);
    controller.Start(ParseWindowCommandLine({}), empty.path());
    EXPECT_EQ(controller.Folder(), Folder());
    ASSERT_TRUE(controller.Running());
    view.EndRun(controller);
    EXPECT_EQ(view.List(1), ListsOf(Folder())[0]);
  }
  {  // none given: the current folder that holds the data, checked
    settings_.values.clear();
    FakeView view;
    WindowController controller(view, settings_);
    controller.Start(ParseWindowCommandLine({}), Folder());
    EXPECT_EQ(controller.Folder(), Folder());
    ASSERT_TRUE(controller.Running());
    view.EndRun(controller);
    EXPECT_EQ(view.List(4), ListsOf(Folder())[3]);
  }
  // A Script or client folder given, or a file in the data folder, means
  // the data folder; given as a path that begins like an option, too.
  for (const std::string& given :
       {Path(data_, "client"), Path(data_, "Script"),
        Path(data_, "client") + "/armorgrp.txt"}) {
    FakeView view;
    WindowController controller(view, settings_);
    controller.Start(ParseWindowCommandLine({given}), empty.path());
    EXPECT_EQ(controller.Folder(), Folder()) << given;
    ASSERT_TRUE(controller.Running()) << given;
    view.EndRun(controller);
    EXPECT_TRUE(view.errors.empty()) << given;
  }
  {  // nothing to open: no folder, no check, nothing said
    settings_.values.clear();
    FakeView view;
    WindowController controller(view, settings_);
    controller.Start(ParseWindowCommandLine({}), empty.path());
    EXPECT_EQ(controller.Folder(), "");
    EXPECT_FALSE(controller.Running());
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(controller.Enabled(Command::kCheckAll));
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

#ifndef _WIN32
// A folder named in Windows-1251 bytes, as old archive tools write names:
// taken as the bytes the system gives, checked, and named with each byte
// that is no UTF-8 marked.
TEST_F(ControllerTest, AFolderNameThatIsNoUtf8IsTakenAsItsBytes) {
  TempFolder parent;
  const std::string base =
      std::filesystem::canonical(testing::PathFromUtf8(parent.path())).native();
  const std::string folder = base + "/\xC4\xE0\xED\xED\xFB\xE5";  // "Данные"
  std::filesystem::create_directory(folder);
  for (const char* part : {"Script", "client"}) {
    std::filesystem::copy(testing::PathFromUtf8(data_.path()) / part,
                          std::filesystem::path(folder) / part,
                          std::filesystem::copy_options::recursive);
  }
  const auto expected = ListsOf(Folder());
  FakeView view;
  MemorySettings settings;
  WindowController controller(view, settings);
  controller.Start(ParseWindowCommandLine({folder}), "/");
  EXPECT_TRUE(view.messages.empty());
  EXPECT_EQ(controller.Folder(), folder);
  ASSERT_TRUE(controller.Running());
  view.EndRun(controller);
  for (int list = 1; list <= 6; ++list) {
    EXPECT_EQ(view.List(list), expected[size_t(list - 1)]) << list;
  }
  std::string marks;
  for (int i = 0; i < 6; ++i) marks += "\uFFFD";
  EXPECT_NE(view.status.find("Folder " + base + "/" + marks), std::string::npos)
      << view.status;
  EXPECT_NE(view.tooltips[0].find(base + "/" + marks), std::string::npos);
  EXPECT_NE(controller.ReportText().find("Folder: " + base + "/" + marks + "\n"),
            std::string::npos);
  // An error names it marked too.
  std::filesystem::remove(std::filesystem::path(folder) / "client" / "npcgrp.txt");
  controller.ClickButton(1);
  view.EndRun(controller);
  ASSERT_EQ(view.errors.size(), 1u);
  EXPECT_EQ(view.errors[0].where, "client\\npcgrp.txt in " + base + "/" + marks);
  EXPECT_EQ(view.errors[0].missing,
            "There is no file npcgrp.txt in " + base + "/" + marks + "/client.");
}
#endif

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
  // The failed check's lists say so in one line each.
  for (int list = 1; list <= 3; ++list) {
    EXPECT_EQ(view_.List(list), std::vector<std::u16string>{
                                    u"The check failed: File not found. "
                                    u"client\\armorgrp.txt"})
        << list;
  }
  EXPECT_EQ(view_.List(4), expected[3]);

  // The same error from a button: in a box.
  controller->ClickButton(0);
  view_.EndRun(*controller);
  ASSERT_EQ(view_.errors.size(), 1u);
  EXPECT_EQ(view_.errors[0].text, "File not found.");
}

// A check that fails in the watch's Check all, where no box is shown, must
// not look like one that found nothing: each of its lists holds one line
// that names the error, in place of the lines read before it, which no
// count, report or click takes for findings.
TEST_F(ControllerTest, AFailedCheckAllSaysSoInItsLists) {
  struct Case {
    const char* name;
    std::function<void(TempFolder&)> spoil;
    std::u16string line;  // what each of the NPC lists shows
  };
  const Case cases[] = {
      {"missing",
       [](TempFolder& d) { d.Remove("client\\npcgrp.txt"); },
       u"The check failed: File not found. client\\npcgrp.txt"},
      {"a folder in its place",
       [](TempFolder& d) {
         d.Remove("client\\npcgrp.txt");
         d.MakeFolder("client\\npcgrp.txt");
       },
       u"The check failed: "},
#ifndef _WIN32
      {"a pipe in its place",
       [](TempFolder& d) {
         d.Remove("client\\npcgrp.txt");
         ASSERT_EQ(::mkfifo(Path(d, "client/npcgrp.txt").c_str(), 0600), 0);
       },
       u"The check failed: "},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    testing::WriteSixListsFolder(data);
    const std::string folder = testing::PathToUtf8(
        std::filesystem::canonical(testing::PathFromUtf8(data.path())));
    const auto expected = ListsOf(folder);
    FakeView view;
    MemorySettings settings;
    WindowController controller(view, settings);
    controller.SetFolder(folder);
    controller.SetWatching(true);
    controller.CheckAll();
    view.EndRun(controller);
    c.spoil(data);
    controller.OnFilesChanged();
    controller.OnTimer(WindowTimer::kSettle);
    ASSERT_TRUE(controller.Running());
    view.EndRun(controller);
    EXPECT_TRUE(view.errors.empty());
    for (int list = 4; list <= 6; ++list) {
      ASSERT_EQ(view.List(list).size(), 1u) << list;
      EXPECT_EQ(view.List(list)[0].rfind(c.line, 0), 0u) << list;
      EXPECT_NE(view.List(list)[0].find(u"npcgrp.txt"), std::u16string::npos);
      EXPECT_FALSE(controller.CanOpen(list, 0));
      EXPECT_NE(controller.LineToolTip(list, 0).find(folder), std::string::npos);
    }
    EXPECT_EQ(view.List(1), expected[0]);  // the item check ended well
    EXPECT_NE(view.status.find("NPCs 12:03:04: "), std::string::npos);
    const std::string report = controller.ReportText();
    EXPECT_NE(report.find("4. "), std::string::npos);
    EXPECT_NE(report.find(": 0 lines\n\n5. "), std::string::npos) << report;
    EXPECT_NE(report.find("\nNPCs: the check failed\n    "), std::string::npos)
        << report;

    // A click appends after the lines of a check that ended well only.
    data.Remove("client\\npcgrp.txt");
    testing::WriteSixListsFolder(data);
    controller.ClickButton(1);
    view.EndRun(controller);
    for (int list = 4; list <= 6; ++list) {
      EXPECT_EQ(view.List(list), expected[size_t(list - 1)]) << list;
      EXPECT_EQ(controller.LineCount(list), expected[size_t(list - 1)].size());
    }
  }
}

// The data folder deleted, renamed, or gone with the folder above it, and
// made again: while it is missing the watch looks at the nearest folder
// above it that is there and looks again on its timer; the lists say that
// the check failed, once, and the folder is checked again when it is back.
TEST_F(ControllerTest, TheWatchSurvivesTheFolderMadeAgain) {
  struct Case {
    const char* name;
    bool renamed;  // else deleted
    int levels;    // how many folders are gone: the data folder, its parent
  };
  const Case cases[] = {
      {"deleted", false, 1},
      {"renamed", true, 1},
      {"deleted with its parent", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder top;
    const std::filesystem::path parent =
        std::filesystem::canonical(testing::PathFromUtf8(top.path())) / "unpacked";
    const std::filesystem::path data = parent / "data";
    const std::string folder = testing::PathToUtf8(data);
    const auto write = [&] {
      std::filesystem::create_directories(data);
      for (const char* part : {"Script", "client"}) {
        std::filesystem::copy(testing::PathFromUtf8(data_.path()) / part, data / part,
                              std::filesystem::copy_options::recursive);
      }
    };
    write();
    const auto expected = ListsOf(folder);
    FakeView view;
    MemorySettings settings;
    WindowController controller(view, settings);
    controller.SetFolder(folder);
    controller.SetWatching(true);
    controller.CheckAll();
    view.EndRun(controller);
    ASSERT_EQ(view.List(1), expected[0]);

    const std::filesystem::path gone = c.levels == 2 ? parent : data;
    if (c.renamed) {
      std::filesystem::rename(gone, gone.string() + ".old");
    } else {
      std::filesystem::remove_all(gone);
    }
    controller.OnFilesChanged();
    controller.OnTimer(WindowTimer::kSettle);
    ASSERT_EQ(view.watched.size(), 1u);
    EXPECT_EQ(view.watched[0], testing::PathToUtf8(c.levels == 2 ? parent.parent_path()
                                                                 : parent));
    EXPECT_EQ(view.timers.at(WindowTimer::kSettle), kLookAgainMilliseconds);
    ASSERT_TRUE(controller.Running());
    view.EndRun(controller);
    ASSERT_EQ(view.List(1).size(), 1u);
    EXPECT_EQ(view.List(1)[0].rfind(u"The check failed: ", 0), 0u);
    // Looked for again while it is gone: no check runs for nothing.
    controller.OnTimer(WindowTimer::kSettle);
    EXPECT_FALSE(controller.Running());
    EXPECT_EQ(view.timers.at(WindowTimer::kSettle), kLookAgainMilliseconds);

    write();
    controller.OnTimer(WindowTimer::kSettle);  // the look again, or the watch
    EXPECT_GT(view.watched.size(), 3u);
    ASSERT_TRUE(controller.Running());
    view.EndRun(controller);
    for (int list = 1; list <= 6; ++list) {
      EXPECT_EQ(view.List(list), expected[size_t(list - 1)]) << list;
    }
    EXPECT_EQ(view.status.find("failed"), std::string::npos) << view.status;
    EXPECT_EQ(view.status.find("not found"), std::string::npos) << view.status;
    EXPECT_TRUE(controller.Watching());
  }
}

// A data file that another program is saving while Check all starts, or
// saves again while the check reads it, is waited for and read whole, as
// velkaro-check reads it: the lists are the file's, and no error box says
// that it changed. The waits are on the Env's clock.
TEST_F(ControllerTest, AFileBeingSavedIsWaitedFor) {
  using testing::kMs;
  const char kNpcData[] = "Script\\npcdata.txt";
  const auto expected = ListsOf(Folder());
  const std::unique_ptr<Env> disk = NewDiskEnv(Folder());
  std::string whole;
  {
    std::unique_ptr<SequentialFile> file = disk->OpenForRead(kNpcData);
    char buf[4096];
    for (size_t n; (n = file->Read(buf, sizeof buf)) > 0;) whole.append(buf, n);
  }
  const std::string half = whole.substr(0, whole.size() / 2);
  ASSERT_FALSE(half.empty());
  struct Case {
    const char* what;
    bool saved_at_start;  // else saved again once its read has begun
  } cases[] = {{"being saved as the check starts", true},
               {"saved again while it is read", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t start = disk->Now();
    testing::ChangingFilesEnv env(start, disk.get());
    env.Write(kNpcData, half);
    if (!c.saved_at_start) env.SetModified(kNpcData, start - 60'000 * kMs);
    env.writer = [&](int64_t now) {
      const bool due = c.saved_at_start ? now >= start + 100 * kMs
                                        : env.opens[kNpcData] >= 1;
      if (due && env.StampOf(kNpcData)->size != whole.size()) {
        env.Write(kNpcData, whole);
      }
    };
    FakeView view;
    ControllerOptions options;
    options.make_env = [&env](const std::string&) {
      return std::make_unique<EnvWrapper>(env);  // reads through the test's
    };
    WindowController controller(view, settings_, options);
    controller.SetFolder(Folder());
    controller.CheckAll();
    view.EndRun(controller);
    EXPECT_TRUE(view.errors.empty()) << view.errors[0].text;
    for (int list = 1; list <= 6; ++list) {
      EXPECT_EQ(view.List(list), expected[size_t(list - 1)]) << list;
    }
    // Waited for on the Env's clock, at least the half second a file must
    // be left alone, and read again.
    EXPECT_GT(env.slept, 0);
    EXPECT_GE(env.Now() - start, 500 * kMs);
    EXPECT_EQ(env.opens[kNpcData], c.saved_at_start ? 1 : 2);
  }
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

// Every list's menu offers what the list can do; the warnings list's
// commands run through the controller as the result lists' do.
TEST_F(ControllerTest, TheWarningsListRunsItsCommandsThroughTheController) {
  struct Offer {
    int list;
    Command command;
    bool offered;
  };
  const Offer offers[] = {
      {1, Command::kClearList, true},       {6, Command::kCheckAll, true},
      {1, Command::kCancel, false},         {0, Command::kCopyLine, false},
      {9, Command::kSaveLinesAs, true},     {9, Command::kCopyReport, false},
      {kWarningsList, Command::kOpenAtLine, true},
      {kWarningsList, Command::kCopyAllLines, true},
      {kWarningsList, Command::kSaveLinesAs, false},
      {kWarningsList, Command::kClearList, false},
      {kWarningsList, Command::kOpenClientRecord, false},
  };
  for (const Offer& offer : offers) {
    EXPECT_EQ(ListOffers(offer.list, offer.command), offer.offered)
        << offer.list << " " << CommandOf(offer.command).name;
  }

  data_.Write("client\\npcgrp.txt", "npcgrp_begin\tnpc_name=[x]\tnpcgrp_end\n");
  auto controller = Make();
  WindowController& c = *controller;
  c.SetFolder(Folder());
  c.CheckAll();
  view_.EndRun(c);
  ASSERT_EQ(c.LineCount(kWarningsList), 1u);
  const std::string line = c.LineText(kWarningsList, 0);
  EXPECT_EQ(line.rfind("client\\npcgrp.txt, line 1: ", 0), 0u) << line;
  EXPECT_EQ(c.WarningLines(), std::vector<std::string>{line});
  // Its tool tip: the line, then what its kind means.
  EXPECT_EQ(c.LineToolTip(kWarningsList, 0),
            line + "\n" + std::string(WarningKindDescription(Catalog(), WarningKind::kNoKey)));
  EXPECT_TRUE(c.LineBytes(kWarningsList, 0).empty());
  // What the list does not offer, it cannot run, keys included.
  for (Command never : {Command::kSaveLinesAs, Command::kClearList,
                        Command::kOpenClientRecord}) {
    EXPECT_FALSE(c.Enabled(never, kWarningsList, 0)) << CommandOf(never).name;
    c.Run(never, kWarningsList, 0);
  }
  EXPECT_TRUE(view_.asked_replace.empty() && view_.written.empty());
  EXPECT_EQ(c.LineCount(kWarningsList), 1u);
  EXPECT_FALSE(c.Enabled(Command::kCopyLine, kWarningsList, WindowController::kNoRow));

  c.Run(Command::kCopyLine, kWarningsList, 0);
  c.Run(Command::kCopyAllLines, kWarningsList);
  EXPECT_EQ(view_.clipboard, (std::vector<std::string>{line, line + "\n"}));
  settings_.values[std::string(kSettingEditorCommand)] = "ed +%l %f";
  ASSERT_TRUE(c.Enabled(Command::kOpenAtLine, kWarningsList, 0));
  c.Run(Command::kOpenAtLine, kWarningsList, 0);
  ASSERT_EQ(view_.started.size(), 1u);
  EXPECT_EQ(view_.started[0][1], "+1");
  EXPECT_NE(view_.started[0][2].find("npcgrp.txt"), std::string::npos);

  // Without warnings its one line says so; it can be copied, not opened.
  data_.Write("client\\npcgrp.txt", "npcgrp_begin\tnpc_id=1\tnpc_name=[x]\tnpcgrp_end\n");
  c.CheckAll();
  view_.EndRun(c);
  ASSERT_EQ(c.LineCount(kWarningsList), 1u);
  EXPECT_EQ(c.LineText(kWarningsList, 0), "No warnings in the files the last checks read.");
  EXPECT_FALSE(c.Enabled(Command::kOpenAtLine, kWarningsList, 0));
  EXPECT_TRUE(c.Enabled(Command::kCopyLine, kWarningsList, 0));
  c.Run(Command::kOpenAtLine, kWarningsList, 0);
  EXPECT_EQ(view_.started.size(), 1u);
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

// A name of ten megabytes: the list box is handed the line to show cut,
// while Copy line, Copy all lines, Save and the report take all of it.
TEST_F(ControllerTest, ALineOfMegabytesIsShownCutAndTakenWhole) {
  const std::string name(10 * 1024 * 1024, 'n');
  data_.Write("Script\\Itemdata.txt", "item_begin\tweapon\t1\t[" + name + "]\titem_end\n");
  auto controller = Make();
  controller->SetFolder(Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  ASSERT_EQ(controller->LineCount(3), 1u);
  const std::string whole = controller->LineText(3, 0);
  ASSERT_GT(whole.size(), name.size());
  ASSERT_EQ(view_.List(3).size(), 1u);
  const std::u16string shown = view_.List(3)[0];
  EXPECT_LE(shown.size(), kListLineMost + 30);
  EXPECT_EQ(shown.substr(0, 100), std::u16string(whole.begin(), whole.begin() + 100));
  EXPECT_NE(shown.find(u"\u2026 (" ), std::u16string::npos);
  EXPECT_EQ(shown.rfind(u" characters)"), shown.size() - 12);
  // The tool tip shows the line as the list does, then names its record.
  const std::string tip = controller->LineToolTip(3, 0);
  EXPECT_LT(tip.size(), kListLineMost + 200);
  EXPECT_NE(tip.find(" characters)\nScript\\Itemdata.txt, line 1"), std::string::npos)
      << tip.substr(tip.size() - 100);

  controller->CopyLine(3, 0);
  controller->CopyAllLines(3);
  ASSERT_EQ(view_.clipboard.size(), 2u);
  EXPECT_EQ(view_.clipboard[0], whole);
  EXPECT_EQ(view_.clipboard[1], whole + "\n");
  TempFolder out;
  view_.save_to = Path(out, "list3.txt");
  controller->SaveLines(3);
  EXPECT_EQ(view_.written[Path(out, "list3.txt")], whole + "\n");
  EXPECT_NE(controller->ReportText().find("    " + whole + "  ("), std::string::npos);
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
  auto controller = Make(/*windows_text=*/true);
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

// A file without end and without a line break (as /dev/zero reads), which
// counts how many of its kind are open and which uses read one.
struct EndlessFiles {
  std::atomic<int> open{0};
  std::atomic<int> reading{0};
};

class EndlessFile final : public SequentialFile {
 public:
  explicit EndlessFile(EndlessFiles& files) : files_(files) {
    ++files_.open;
  }
  ~EndlessFile() override { --files_.open; }
  size_t Read(char* buf, size_t n) override {
    ++files_.reading;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = std::min<size_t>(n, 4096);
    std::fill(buf, buf + n, 'x');
    return n;
  }
  void Close() override {}

 private:
  EndlessFiles& files_;
};

class EndlessItemDataEnv final : public EnvWrapper {
 public:
  EndlessItemDataEnv(std::unique_ptr<Env> base, EndlessFiles& files)
      : EnvWrapper(std::move(base)), files_(files) {}
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    if (name == "Script\\Itemdata.txt") {
      return std::make_unique<EndlessFile>(files_);
    }
    return target().OpenForRead(name);
  }

 private:
  EndlessFiles& files_;
};

size_t ThreadCount() {
#ifdef __linux__
  size_t n = 0;
  for ([[maybe_unused]] const auto& task :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++n;
  }
  return n;
#else
  return 0;
#endif
}

// F5 then Escape, again and again, on a file that reads for ever: Cancel
// stops the check and the read of its warnings alike, and the run has
// ended, its files closed and its threads gone, before the next one starts.
TEST_F(ControllerTest, CancelStopsEveryReaderBeforeTheNextRun) {
  EndlessFiles files;
  ControllerOptions options;
  // How many endless files were open as each check began.
  std::mutex mutex;
  std::vector<int> open_at_start;
  options.make_env = [&](const std::string& root) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open_at_start.push_back(files.open);
    }
    return std::make_unique<EndlessItemDataEnv>(NewDiskEnv(root), files);
  };
  WindowController controller(view_, settings_, options);
  controller.SetFolder(Folder());
  const size_t threads = ThreadCount();
  // Until both readers are well into the line.
  const auto wait_for_readers = [&files] {
    const auto start = std::chrono::steady_clock::now();
    while (files.reading < 3 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool reading = files.reading >= 3;
    files.reading = 0;
    return reading;
  };
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    controller.CheckAll();
    ASSERT_TRUE(wait_for_readers());
    controller.Cancel();
    // F5 at once: it waits for the cancelled run rather than read beside
    // it, and is not lost.
    controller.CheckAll();
    view_.EndRun(controller);
    ASSERT_TRUE(controller.Running());  // the F5 pressed while it stopped
    ASSERT_TRUE(wait_for_readers());
    controller.Cancel();
    view_.EndRun(controller);
    EXPECT_FALSE(controller.Running());
    EXPECT_EQ(files.open, 0);
    EXPECT_EQ(ThreadCount(), threads);
  }
  EXPECT_NE(view_.status.find("Items 12:03:04: cancelled"), std::string::npos)
      << view_.status;
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(open_at_start, std::vector<int>(10, 0));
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
  // And in the report, after the six, named as velkaro-check names them.
  const std::string report = controller->ReportText();
  EXPECT_NE(report.find("\nskills.1. Missing IDs in \\client\\skillname-e.txt: 1 line\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("\n7. "), std::string::npos) << report;
  controller->CopyReport();
  ASSERT_FALSE(view_.clipboard.empty());
  EXPECT_NE(view_.clipboard.back().find("\nskills.3. Sysname mismatches: 2 lines\n"),
            std::string::npos);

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
    if (c.status.rfind("velkaro.toml", 0) == 0) {
      // The file's error is a part of its own, last; its box says where.
      ASSERT_FALSE(view_.parts.empty());
      EXPECT_EQ(view_.parts.back().kind, StatusPart::Kind::kCheckFileError);
      EXPECT_EQ(view_.parts.back().text.rfind(c.status, 0), 0u) << view_.parts.back().text;
      EXPECT_EQ(ErrorBoxDetail(view_.errors[0]),
                "The further checks did not run; data folder: " + Folder());
    }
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

// A further check's file that a link leads out of the data folder to is
// refused when it is opened, as the run opens it: a link to a file or to a
// folder, at the end of a path longer than the system's limit, or swapped
// in while the run is held after it has read velkaro.toml. The check's
// lists stay empty and the error box says why.
TEST_F(ControllerTest, AFileALinkLeadsOutOfTheFolderToIsRefused) {
  namespace fs = std::filesystem;
  testing::WriteSkillCheck(data_);
  const testing::LinksOut links(data_, "skill_begin\tx\t11\t[secret]\tskill_end\n"
                                       "skill_id=11\tskill_name=[secret]\t\n");
  if (!links.made()) GTEST_SKIP() << "no right to make links";
  const fs::path data = testing::PathFromUtf8(data_.path());
  auto controller = Make();
  controller->SetFolder(Folder());
  const auto six = ListsOf(Folder());
  struct Case {
    std::string to;  // in velkaro.toml, for the client name file
    bool swap;       // the script file made a link while the run waits
  };
  std::vector<Case> cases;
  for (const std::string& path : links.paths()) cases.push_back({path, false});
  cases.push_back({"", true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swap ? "swapped in after the parse" : c.to);
    std::string toml = testing::kSkillCheckToml;
    const std::string from = "client/skillgrp.txt";
    if (!c.swap) toml.replace(toml.find(from), from.size(), c.to);
    data_.Write("velkaro.toml", toml);
    view_.errors.clear();
    if (c.swap) gate_.Close("Script\\skilldata.txt");
    controller->CheckAll();
    if (c.swap) {
      ASSERT_TRUE(gate_.WaitHeld());
      fs::remove(data / "Script" / "skilldata.txt");
      fs::create_symlink(links.secret(), data / "Script" / "skilldata.txt");
      gate_.Open();
    }
    view_.EndRun(*controller);
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors[0].text, "File access denied.");
    EXPECT_NE(view_.errors[0].missing.find("leads out of the data folder"), std::string::npos)
        << view_.errors[0].missing;
    for (int list = 1; list <= 6; ++list) {
      EXPECT_EQ(view_.List(list), six[size_t(list - 1)]) << list;
    }
    for (int list = 7; list <= 9; ++list) {
      for (size_t i = 0; i < controller->LineCount(list); ++i) {
        EXPECT_EQ(controller->LineText(list, i).find("secret"), std::string::npos)
            << controller->LineText(list, i);
      }
    }
  }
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

// A context menu holds the commands its list offers, in table order, each
// enabled and checked as the controller says, separators only between
// entries, and the Language items last where the list has them; the same
// entries in the same places whatever can run now.
TEST_F(ControllerTest, MenuEntriesAreTheListsCommandsThenItsLanguages) {
  auto controller = Make();
  WindowController& c = *controller;
  constexpr size_t kNoRow = WindowController::kNoRow;
  const auto commands_of = [](const std::vector<MenuEntry>& entries) {
    std::vector<Command> commands;
    for (const MenuEntry& entry : entries) {
      if (!entry.separator && !entry.language) commands.push_back(entry.command);
    }
    return commands;
  };
  for (int list : {0, 1, 6, kWarningsList}) {
    SCOPED_TRACE(list);
    const std::vector<MenuEntry> entries = MenuEntries(c, list, kNoRow);
    ASSERT_FALSE(entries.empty());
    EXPECT_FALSE(entries.front().separator);
    EXPECT_FALSE(entries.back().separator);
    std::vector<Command> offered;
    for (const CommandSpec& spec : kCommands) {
      if (list == 0 ? (spec.menus & kBackgroundMenu) != 0 : ListOffers(list, spec.command)) {
        offered.push_back(spec.command);
      }
    }
    EXPECT_EQ(commands_of(entries), offered);
    size_t languages = 0, chosen = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      const MenuEntry& entry = entries[i];
      if (i > 0) {
        EXPECT_FALSE(entry.separator && entries[i - 1].separator) << i;
      }
      if (entry.separator) continue;
      EXPECT_FALSE(entry.text.empty()) << i;
      if (entry.language) {
        ++languages;
        chosen += entry.checked;
        continue;
      }
      EXPECT_EQ(languages, 0u) << "a command after the languages: " << i;
      EXPECT_EQ(entry.enabled, c.Enabled(entry.command, list, kNoRow)) << entry.text;
      EXPECT_EQ(entry.keys, CommandOf(entry.command).keys) << entry.text;
    }
    EXPECT_EQ(languages, HasLanguageMenu(list) ? LanguageMenuItems(c.Texts()).size() : 0u);
    EXPECT_EQ(chosen, HasLanguageMenu(list) ? 1u : 0u);
  }

  // The watch's entry runs it and is then checked, in the same place.
  const std::vector<MenuEntry> before = MenuEntries(c, 0, kNoRow);
  const auto watch = std::find_if(before.begin(), before.end(), [](const MenuEntry& e) {
    return !e.separator && !e.language && e.command == Command::kWatchFiles;
  });
  ASSERT_NE(watch, before.end());
  EXPECT_FALSE(watch->checked);
  RunMenuEntry(c, *watch, 0, kNoRow);
  EXPECT_TRUE(c.Checked(Command::kWatchFiles));
  c.SetFolder(Folder());
  const std::vector<MenuEntry> after = MenuEntries(c, 0, kNoRow);
  ASSERT_EQ(after.size(), before.size());
  const size_t at = size_t(watch - before.begin());
  EXPECT_EQ(after[at].command, Command::kWatchFiles);
  EXPECT_TRUE(after[at].checked);
  EXPECT_EQ(commands_of(after), commands_of(before));
  RunMenuEntry(c, after[at], 0, kNoRow);
  EXPECT_FALSE(c.Checked(Command::kWatchFiles));
  MenuEntry separator;
  separator.separator = true;
  RunMenuEntry(c, separator, 0, kNoRow);  // does nothing
}

// "More checks…" stacks each section's heading, then caption and list for
// each of its three lists, texts a few pixels apart, lists a margin.
TEST(LayOutSections, StacksHeadingsCaptionsAndLists) {
  EXPECT_EQ(LayOutSections({}, 8, 13, 97).height, 8);
  MoreCheckSection skills, quests;
  skills.heading = "skills";
  skills.lists = {7, 8, 9};
  skills.captions = {"a", "b", "c"};
  quests.heading = "quests";
  quests.lists = {10, 11, 12};
  quests.captions = {"d", "e", "f"};
  const SectionLayout layout = LayOutSections({skills, quests}, 8, 13, 97);
  ASSERT_EQ(layout.rows.size(), 14u);
  using Kind = SectionRow::Kind;
  const struct {
    size_t row;
    Kind kind;
    std::string text;
    int list, top, height;
  } cases[] = {
      {0, Kind::kHeading, "skills", 0, 8, 13},
      {1, Kind::kCaption, "a", 7, 24, 13},
      {2, Kind::kList, "", 7, 40, 97},
      {3, Kind::kCaption, "b", 8, 145, 13},
      {6, Kind::kList, "", 9, 282, 97},
      {7, Kind::kHeading, "quests", 0, 387, 13},
      {13, Kind::kList, "", 12, 661, 97},
  };
  for (const auto& c : cases) {
    const SectionRow& row = layout.rows[c.row];
    EXPECT_EQ(row.kind, c.kind) << c.row;
    EXPECT_EQ(row.text, c.text) << c.row;
    EXPECT_EQ(row.list, c.list) << c.row;
    EXPECT_EQ(row.top, c.top) << c.row;
    EXPECT_EQ(row.height, c.height) << c.row;
  }
  EXPECT_EQ(layout.height, 661 + 97 + 8);
}

// Both windows grey out what the controller says cannot run, and run
// every command through it.
TEST_F(ControllerTest, CommandsAreEnabledWhereTheyCanRun) {
  auto controller = Make();
  WindowController& c = *controller;
  constexpr size_t kNoRow = WindowController::kNoRow;
  // No folder: nothing to check, no line to work on.
  EXPECT_FALSE(c.Enabled(Command::kCheckAll));
  EXPECT_FALSE(c.Enabled(Command::kCancel));
  EXPECT_FALSE(c.Enabled(Command::kCopyAllLines, 1));
  for (Command always : {Command::kCopyReport, Command::kOpenDataFolder,
                         Command::kAbout, Command::kSetRecordLimit,
                         Command::kSetEditorCommand, Command::kShowWarnings}) {
    EXPECT_TRUE(c.Enabled(always)) << CommandOf(always).name;
  }
  c.Run(Command::kCheckAll);  // greyed out: runs nothing, says nothing
  EXPECT_FALSE(c.Running());
  EXPECT_TRUE(view_.errors.empty());

  const int before = view_.commands_changed;
  c.SetFolder(Folder());
  EXPECT_GT(view_.commands_changed, before);
  EXPECT_TRUE(c.Enabled(Command::kCheckAll));
  gate_.Close("client\\armorgrp.txt");
  const int at_start = view_.commands_changed;
  c.Run(Command::kCheckAll);
  ASSERT_TRUE(gate_.WaitHeld());
  EXPECT_GT(view_.commands_changed, at_start);
  EXPECT_FALSE(c.Enabled(Command::kCheckAll));
  EXPECT_TRUE(c.Enabled(Command::kCancel));
  gate_.Open();
  const int at_end = view_.commands_changed;
  view_.EndRun(c);
  EXPECT_GT(view_.commands_changed, at_end);
  EXPECT_FALSE(c.Enabled(Command::kCancel));
  EXPECT_TRUE(c.Enabled(Command::kCheckAll));

  // A line's commands need the line; the client's record a mismatch that
  // has one.
  ASSERT_GT(c.LineCount(1), 0u);
  ASSERT_GT(c.LineCount(3), 0u);
  EXPECT_TRUE(c.Enabled(Command::kCopyLine, 1, 0));
  EXPECT_FALSE(c.Enabled(Command::kCopyLine, 1, kNoRow));
  EXPECT_FALSE(c.Enabled(Command::kCopyLine, 1, c.LineCount(1)));
  EXPECT_TRUE(c.Enabled(Command::kOpenAtLine, 1, 0));
  EXPECT_FALSE(c.Enabled(Command::kOpenClientRecord, 1, 0));
  size_t with_client = kNoRow;
  for (size_t row = 0; row < c.LineCount(3); ++row) {
    if (!c.Line(3, row).client_file.empty()) with_client = row;
  }
  ASSERT_NE(with_client, kNoRow);
  EXPECT_TRUE(c.Enabled(Command::kOpenClientRecord, 3, with_client));

  c.Run(Command::kCopyLine, 1, 0);
  ASSERT_EQ(view_.clipboard.size(), 1u);
  EXPECT_EQ(view_.clipboard[0], c.LineText(1, 0));
  c.Run(Command::kCopyLine, 1, kNoRow);  // greyed out
  EXPECT_EQ(view_.clipboard.size(), 1u);
  c.Run(Command::kClearList, 2);
  EXPECT_EQ(c.LineCount(2), 0u);
  EXPECT_FALSE(c.Enabled(Command::kSaveLinesAs, 2));
  EXPECT_FALSE(c.Enabled(Command::kClearList, 2));

  EXPECT_FALSE(c.Checked(Command::kWatchFiles));
  c.Run(Command::kWatchFiles);
  EXPECT_TRUE(c.Checked(Command::kWatchFiles));
  c.Run(Command::kWatchFiles);
  EXPECT_FALSE(c.Checked(Command::kWatchFiles));

  c.Run(Command::kShowWarnings);
  EXPECT_EQ(view_.warnings_shown, 1);
  c.Run(Command::kAbout);
  ASSERT_EQ(view_.abouts.size(), 1u);
  EXPECT_EQ(view_.abouts[0].rfind("Velkaro " VELKARO_VERSION "\n", 0), 0u);
  EXPECT_EQ(c.AboutText(), view_.abouts[0]);
}

// The status line in its parts: the folder, each check whole with every
// count, a cancel's counts of the lists still shown.
TEST_F(ControllerTest, TheStatusLineComesInParts) {
  auto controller = Make();
  controller->SetFolder(Folder());
  ASSERT_EQ(view_.parts.size(), 1u);
  EXPECT_EQ(view_.parts[0].kind, StatusPart::Kind::kFolder);
  EXPECT_EQ(view_.parts[0].text, "Folder " + Folder());
  controller->CheckAll();
  view_.EndRun(*controller);
  ASSERT_EQ(view_.parts.size(), 3u);
  const auto expected = ListsOf(Folder());
  const auto counts = [&expected](size_t first) {
    return std::to_string(expected[first].size()) + " missing in client \u00b7 " +
           std::to_string(expected[first + 1].size()) + " missing in script \u00b7 " +
           std::to_string(expected[first + 2].size());
  };
  EXPECT_EQ(view_.parts[1].kind, StatusPart::Kind::kCheck);
  EXPECT_EQ(view_.parts[1].text.rfind("Items 12:03:04: " + counts(0), 0), 0u)
      << view_.parts[1].text;
  EXPECT_EQ(view_.parts[2].text.rfind("NPCs 12:03:04: " + counts(3), 0), 0u)
      << view_.parts[2].text;
  EXPECT_EQ(view_.status, JoinedStatus(view_.parts));
  EXPECT_EQ(controller->StatusText(), view_.status);

  gate_.Close("Script\\npcdata.txt");
  view_.now.second = 9;
  controller->CheckAll();
  ASSERT_TRUE(gate_.WaitHeld());
  controller->Cancel();
  gate_.Open();
  view_.EndRun(*controller);
  ASSERT_EQ(view_.parts.size(), 3u);
  EXPECT_EQ(view_.parts[1].text,
            "Items 12:03:09: cancelled, the lists are as they were \u00b7 " +
                counts(0) + (expected[2].size() == 1 ? " name differs" : " names differ"))
      << view_.parts[1].text;
  EXPECT_EQ(view_.parts[2].text.rfind("NPCs 12:03:09: cancelled, the lists are "
                                      "as they were \u00b7 " + counts(3), 0),
            0u)
      << view_.parts[2].text;
}

// The whole text of an error box: below its first line the system's words,
// where it happened, what is missing; a box without a file keeps its folder.
TEST(WindowErrorBox, DetailKeepsWhereItHappened) {
  struct Case {
    ErrorBox box;
    std::string detail;
  };
  const Case cases[] = {
      {{"File not found.", "client\\armorgrp.txt in /data", "", "", "client\\armorgrp.txt", "/data"},
       "client\\armorgrp.txt in /data"},
      {{"Invalid filename.", "client\\armorgrp.txt in /data", "The system cannot find the path.",
        "There is no folder client in /data.", "client\\armorgrp.txt", "/data"},
       "The system cannot find the path.\nclient\\armorgrp.txt in /data\n"
       "There is no folder client in /data."},
      {{"Unable to insert a line.", "Data folder: /data", "", "", "", "/data"},
       "Data folder: /data"},
      {{"velkaro.toml, line 3: no name.",
        "The further checks did not run; data folder: /data", "", "", "velkaro.toml", "/data"},
       "The further checks did not run; data folder: /data"},
      {{"No data folder.", "", "", "", "", ""}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorBoxDetail(c.box), c.detail) << c.box.text;
    EXPECT_EQ(ErrorBoxText(c.box), c.detail.empty() ? c.box.text : c.box.text + "\n" + c.detail);
    // A box that asks something after it keeps it all, the question apart.
    EXPECT_EQ(ErrorBoxDetail(c.box, "Check again?"),
              c.detail.empty() ? "Check again?" : c.detail + "\n\nCheck again?");
  }
}

// Too many records: the box offers to check again with room for ten times
// as many, which the folder keeps; the window names no command-line option.
TEST_F(ControllerTest, TooManyRecordsOffersARoomierCheck) {
  {
    auto controller = Make();
    controller->SetMaxRecords(2);
    controller->SetFolder(Folder());
    view_.check_again = false;
    controller->CheckAll();
    view_.EndRun(*controller);
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors[0].text.find("--max-records"), std::string::npos)
        << view_.errors[0].text;
    EXPECT_EQ(view_.errors[0].text.rfind("More than 2 records in ", 0), 0u)
        << view_.errors[0].text;
    EXPECT_EQ(view_.errors[0].offered_records, 20);
    ASSERT_EQ(view_.questions.size(), 1u);
    EXPECT_EQ(view_.questions[0],
              "Check again with room for 20 records in each table? The data "
              "folder keeps that limit. | Check again");
    EXPECT_EQ(controller->MaxRecords(), 2);  // declined: as it was

    view_.check_again = true;
    controller->CheckAll();
    view_.EndRun(*controller);
    EXPECT_EQ(controller->MaxRecords(), 20);
    ASSERT_TRUE(controller->Running());  // checked again at once
    view_.EndRun(*controller);
    EXPECT_EQ(view_.errors.size(), 2u);
    EXPECT_EQ(view_.List(1), ListsOf(Folder())[0]);
  }
  {  // the folder keeps its limit; another folder has this start's
    FakeView view;
    WindowController controller(view, settings_);
    controller.SetMaxRecords(2);
    controller.SetFolder(Folder());
    EXPECT_EQ(controller.MaxRecords(), 20);
    TempFolder other;
    controller.SetFolder(other.path());
    EXPECT_EQ(controller.MaxRecords(), 2);
    // "Record limit…" sets the folder's.
    view.record_limit = 500;
    controller.SetFolder(Folder());
    controller.Run(Command::kSetRecordLimit);
    EXPECT_EQ(controller.MaxRecords(), 500);
    controller.SetFolder(other.path());
    controller.SetFolder(Folder());
    EXPECT_EQ(controller.MaxRecords(), 500);
  }
}

// An argument that names something on the disk is the folder, whatever it
// begins with; the value of --max-records stays its value.
TEST(WindowCommandLine, AnExistingPathIsTheFolder) {
  const std::set<std::string> on_disk = {"/x", "-data", "20", "--help"};
  const PathExists exists = [&on_disk](const std::string& path) {
    return on_disk.count(path) > 0;
  };
  struct Case {
    std::vector<std::string> arguments;
    bool exit;
    std::string folder;
    int max_records;
  };
  const Case cases[] = {
      {{"/x"}, false, "/x", 0},
      {{"-data"}, false, "-data", 0},
      {{"--max-records", "20", "-data"}, false, "-data", 20},
      {{"--max-records", "20"}, false, "", 20},
      {{"--help"}, true, "", 0},   // an option's own name stays the option
      {{"-y"}, true, "", 0},       // not there: an option, and no such one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const WindowStartOptions options = ParseWindowCommandLine(c.arguments, exists);
    EXPECT_EQ(options.exit, c.exit) << options.output;
    EXPECT_EQ(options.folder.value_or(""), c.folder);
    EXPECT_EQ(options.max_records.value_or(0), c.max_records);
  }
  EXPECT_TRUE(ParseWindowCommandLine({"--help"}).fixed_width);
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
