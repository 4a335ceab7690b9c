// The window in English and in Russian: the controller's texts follow the
// language the settings or the system choose, counts take Russian plural
// forms, and what people know byte for byte (the result lines, the
// checks' own error texts, the captions) is the same in both.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "checks/check_file.h"
#include "testing/fixture.h"
#include "ui/catalog.h"
#include "ui/command_line.h"
#include "ui/language_menu.h"
#include "ui/window_behaviour.h"
#include "ui/window_controller.h"

namespace velkaro {
namespace {

using testing::TempFolder;

class QuietView final : public WindowView {
 public:
  std::vector<std::string> statuses;
  std::vector<std::string> tooltips{2};
  std::vector<ErrorBox> errors;
  std::vector<std::string> messages;  // text, then " | " and the detail

  void ShowLines(int, const HeldLines&, size_t) override {}
  void ClearList(int) override {}
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  void SetButtonToolTip(size_t button, const std::string& text) override {
    tooltips[button] = text;
  }
  void ShowProgress(const std::string&, int) override {}
  void HideProgress() override {}
  void WarningsChanged() override {}
  void ShowMoreChecks() override {}
  void MoreChecksChanged() override {}
  void ShowError(const ErrorBox& box) override { errors.push_back(box); }
  void ShowMessage(const std::string& text, const std::string& detail) override {
    messages.push_back(detail.empty() ? text : text + " | " + detail);
  }
  bool AskReplace(const std::string&) override { return false; }
  std::optional<std::string> ChooseFolder(const std::string&) override { return {}; }
  std::optional<std::string> ChooseSaveFile(const std::string&) override { return {}; }
  std::optional<std::string> AskEditorCommand(const std::string&) override { return {}; }
  void PutOnClipboard(const std::string& text) override { clipboard = text; }
  bool StartProgram(const std::vector<std::string>&) override { return false; }
  bool OpenWithDesktop(const std::string&) override { return false; }
  std::string WriteFileSafely(const std::string&, const std::string&) override {
    return {};
  }
  LocalTime Now() override { return {2026, 12, 16, 12, 3, 4}; }
  void StartTimer(WindowTimer, int) override {}
  void StopTimer(WindowTimer) override {}
  void WatchPaths(const std::string&, const std::vector<std::string>&) override {}
  void WakeFromWorker() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wakes_;
    woken_.notify_all();
  }
  void CloseWindow() override {}

  void EndRun(WindowController& controller) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ASSERT_TRUE(woken_.wait_for(lock, std::chrono::seconds(20),
                                  [this] { return wakes_ > 0; }));
      --wakes_;
    }
    controller.OnRunEnded();
  }

  std::string clipboard;

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int wakes_ = 0;
};

class MemorySettings final : public SettingsStore {
 public:
  std::optional<std::string> Text(std::string_view key) override {
    const auto found = values.find(std::string(key));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void SetText(std::string_view key, const std::string& value) override {
    values[std::string(key)] = value;
  }
  std::map<std::string, std::string> values;
};

// One window in each language on the same data.
struct Window {
  explicit Window(std::vector<std::string> system_languages) {
    ControllerOptions options;
    options.system_languages = std::move(system_languages);
    controller = std::make_unique<WindowController>(view, settings, std::move(options));
  }
  QuietView view;
  MemorySettings settings;
  std::unique_ptr<WindowController> controller;
};

TEST(WindowLanguageTest, TheSystemsLanguageUnlessTheMenuChoseOne) {
  EXPECT_EQ(Window({"ru-RU", "en-US"}).controller->Texts().language(), Language::kRussian);
  EXPECT_EQ(Window({"de-DE"}).controller->Texts().language(), Language::kEnglish);
  EXPECT_EQ(Window({}).controller->Texts().language(), Language::kEnglish);

  // The choice is kept and said in the language chosen; the window's texts
  // stay as they are until the next start.
  Window window({"en-GB"});
  EXPECT_EQ(window.controller->LanguageChosen(), LanguageChoice::kSystem);
  window.controller->ChooseLanguage(LanguageChoice::kRussian);
  EXPECT_EQ(window.settings.values[std::string(kSettingLanguage)], "ru");
  ASSERT_EQ(window.view.messages.size(), 1u);
  EXPECT_EQ(window.view.messages[0],
            "Окна Velkaro будут на выбранном языке со следующего запуска.");
  EXPECT_EQ(window.controller->LanguageChosen(), LanguageChoice::kRussian);
  EXPECT_EQ(window.controller->Texts().language(), Language::kEnglish);
  // The same choice again says nothing.
  window.controller->ChooseLanguage(LanguageChoice::kRussian);
  EXPECT_EQ(window.view.messages.size(), 1u);

  // The next start: the setting outranks the system.
  QuietView view;
  WindowController next(view, window.settings, ControllerOptions{});
  EXPECT_EQ(next.Texts().language(), Language::kRussian);
  // "System" again: a Russian system's box is Russian.
  Window russian_system({"ru"});
  russian_system.settings.values[std::string(kSettingLanguage)] = "en";
  russian_system.controller->ChooseLanguage(LanguageChoice::kSystem);
  EXPECT_EQ(russian_system.settings.values[std::string(kSettingLanguage)], "system");
  EXPECT_EQ(russian_system.view.messages.back(),
            "Окна Velkaro будут на выбранном языке со следующего запуска.");
}

TEST(WindowLanguageTest, StatusLineCountsTakeRussianPluralForms) {
  const Catalog russian(Language::kRussian), english(Language::kEnglish);
  struct Case {
    int64_t n;
    const char* names;     // list 3's count
    const char* warnings;
    const char* added;
  };
  const Case cases[] = {
      {1, "1 имя не совпадает", "1 предупреждение", "добавлена 1 строка"},
      {2, "2 имени не совпадают", "2 предупреждения", "добавлены 2 строки"},
      {5, "5 имён не совпадают", "5 предупреждений", "добавлено 5 строк"},
      {11, "11 имён не совпадают", "11 предупреждений", "добавлено 11 строк"},
      {21, "21 имя не совпадает", "21 предупреждение", "добавлена 21 строка"},
      {22, "22 имени не совпадают", "22 предупреждения", "добавлены 22 строки"},
      {1012, "1\u00a0012 имён не совпадают", "1\u00a0012 предупреждений",
       "добавлено 1\u00a0012 строк"},
  };
  for (const Case& c : cases) {
    CheckOutcome outcome;
    outcome.time = {12, 3, 4};
    outcome.counts = {c.n, 0, c.n};
    outcome.added = c.n;
    outcome.warnings = c.n;
    const std::string n = russian.Number(c.n);
    EXPECT_EQ(CheckStatus(russian, CheckKind::kItems, outcome),
              std::string("Предметы 12:03:04: ") + c.added + " · нет в client: " + n +
                  " · нет в Script: 0 · " + c.names + " · " + c.warnings)
        << c.n;
  }
  CheckOutcome one;
  one.time = {12, 3, 4};
  one.counts = {1, 2, 1};
  one.warnings = 1;
  EXPECT_EQ(CheckStatus(english, CheckKind::kNpcs, one),
            "NPCs 12:03:04: 1 missing in client · 2 missing in script · "
            "1 name differs · 1 warning");
  CheckOutcome none;
  none.time = {9, 0, 0};
  EXPECT_EQ(CheckStatus(russian, CheckKind::kNpcs, none), "NPC 09:00:00: находок нет");
  none.end = CheckOutcome::End::kCancelled;
  EXPECT_EQ(CheckStatus(russian, CheckKind::kNpcs, none),
            "NPC 09:00:00: отменена, списки остались прежними");
  // A failed check's status ends in the error's own text, in any language.
  none.end = CheckOutcome::End::kFailed;
  none.error = "File not found.";
  EXPECT_EQ(CheckStatus(russian, CheckKind::kItems, none),
            "Предметы 09:00:00: File not found.");
  EXPECT_EQ(ProgressText(russian, 13107200, 48339763),
            "Чтение файлов: 12,5 из 46,1\u00a0МБ (27\u00a0%)");
  EXPECT_EQ(ProgressText(english, 13107200, 48339763),
            "Reading the files: 12.5 of 46.1 MB (27 %)");
}

TEST(WindowLanguageTest, ResultLinesAndTheChecksOwnTextsAreTheSameInBoth) {
  TempFolder data;
  testing::WriteSixListsFolder(data);
  Window english({"en-US"}), russian({"ru-RU"});
  for (Window* window : {&english, &russian}) {
    window->controller->SetFolder(data.path());
    window->controller->CheckAll();
    window->view.EndRun(*window->controller);
  }
  size_t lines = 0;
  for (int list = 1; list <= 6; ++list) {
    ASSERT_EQ(english.controller->LineCount(list), russian.controller->LineCount(list));
    for (size_t row = 0; row < english.controller->LineCount(list); ++row, ++lines) {
      EXPECT_EQ(english.controller->LineBytes(list, row),
                russian.controller->LineBytes(list, row));
      EXPECT_EQ(english.controller->LineText(list, row),
                russian.controller->LineText(list, row));
    }
  }
  EXPECT_GE(lines, 6u);
  // The status line and the tool tips are the window's own.
  EXPECT_NE(english.controller->StatusText(), russian.controller->StatusText());
  EXPECT_NE(russian.controller->StatusText().find("Предметы 12:03:04: "), std::string::npos)
      << russian.controller->StatusText();
  EXPECT_EQ(russian.view.tooltips[1].rfind("Сравнивает id и имена NPC", 0), 0u)
      << russian.view.tooltips[1];
  // The report: the lines and the lists' captions as they are, the rest
  // in Russian.
  const std::string report = russian.controller->ReportText();
  EXPECT_NE(report.find("\nПапка: "), std::string::npos) << report;
  EXPECT_NE(report.find("1. Missing IDs in \\client\\itemname-e.txt: "), std::string::npos)
      << report;
  EXPECT_NE(report.find(english.controller->LineText(1, 0)), std::string::npos);
  EXPECT_NE(report.find(", строка "), std::string::npos);
}

TEST(WindowLanguageTest, AnErrorBoxSaysWhereInRussianAndTheErrorAsItIs) {
  TempFolder data;
  data.Write("Script/npcdata.txt", "");  // no client folder
  Window english({"en"}), russian({"ru"});
  for (Window* window : {&english, &russian}) {
    window->controller->SetFolder(data.path());
    window->controller->ClickButton(1);
    window->view.EndRun(*window->controller);
    ASSERT_EQ(window->view.errors.size(), 1u);
  }
  const ErrorBox& en = english.view.errors[0];
  const ErrorBox& ru = russian.view.errors[0];
  // The check's own text and the system's words stay.
  EXPECT_EQ(en.text, ru.text);
  EXPECT_EQ(en.text, "Invalid filename.");
  EXPECT_EQ(en.system_message, ru.system_message);
  EXPECT_EQ(en.file, ru.file);
  const std::string folder = english.controller->Folder();
  EXPECT_EQ(en.where, "client\\npcgrp.txt in " + folder);
  EXPECT_EQ(ru.where, "client\\npcgrp.txt в " + folder);
  EXPECT_EQ(en.missing, "There is no folder client in " + folder + ".");
  EXPECT_EQ(ru.missing, "В " + folder + " нет папки client.");
  // Its status and the line its lists would show follow.
  EXPECT_NE(russian.controller->StatusText().find("NPC 12:03:04: Invalid filename."),
            std::string::npos)
      << russian.controller->StatusText();
  EXPECT_EQ(FailedCheckLine(russian.controller->Texts(), ru),
            testing::Cp1251("Проверка не удалась: Invalid filename. client\\npcgrp.txt"));

  // A button without a data folder.
  Window no_folder({"ru"});
  no_folder.controller->ClickButton(0);
  ASSERT_EQ(no_folder.view.errors.size(), 1u);
  EXPECT_EQ(no_folder.view.errors[0].text,
            "Папка с данными не выбрана: выберите её с помощью пункта "
            "«Открыть папку с данными…».");
}

TEST(WindowLanguageTest, OnlyTheMainWindowsMenusEndWithTheLanguageMenu) {
  const struct {
    int list;
    bool has;
  } cases[] = {{0, true},  {1, true},  {6, true},
               {kFirstFurtherList, false}, {kFirstFurtherList + 2, false},
               {kWarningsList, false}};
  for (const auto& c : cases) EXPECT_EQ(HasLanguageMenu(c.list), c.has) << c.list;
}

TEST(WindowLanguageTest, RussianMenuTextsHaveAnAccessKeyEachAndNoTwoAlike) {
  const Catalog russian(Language::kRussian);
  for (const unsigned menu : {unsigned(kListMenu), unsigned(kBackgroundMenu)}) {
    std::map<std::string, std::string> keys;  // key, menu text
    keys["я"] = "Язык";                     // the Language menu beside them
    for (const CommandSpec& spec : kCommands) {
      if ((spec.menus & menu) == 0) continue;
      const std::string text(russian.Tr(spec.menu_text));
      ASSERT_NE(text, spec.menu_text) << "no translation of " << spec.menu_text;
      const size_t amp = text.find('&');
      ASSERT_NE(amp, std::string::npos) << text;
      ASSERT_EQ(text.find('&', amp + 1), std::string::npos) << text;
      // One Cyrillic letter (two bytes of UTF-8), as a Russian keyboard
      // types it; lower case to compare.
      const std::string key = text.substr(amp + 1, 2);
      ASSERT_EQ(static_cast<unsigned char>(key[0]) & 0xE0, 0xC0) << text;
      std::string lower = key;
      // А–Я (D0 90–D0 AF) to а–я (D0 B0–D0 BF, D1 80–D1 8F).
      if (static_cast<unsigned char>(key[0]) == 0xD0) {
        const unsigned char c = static_cast<unsigned char>(key[1]);
        if (c >= 0x90 && c <= 0x9F) lower = std::string("\xD0") + char(c + 0x20);
        if (c >= 0xA0 && c <= 0xAF) lower = std::string("\xD1") + char(c - 0x20);
      }
      const auto [at, added] = keys.emplace(lower, text);
      EXPECT_TRUE(added) << text << " and " << at->second << " share a key";
    }
  }
}

// A warning's own words stay the checks'; its tool tip says what its kind
// means in the window's language, one sentence for each kind.
TEST(WindowLanguageTest, AWarningsToolTipExplainsItsKindInTheWindowsLanguage) {
  const Catalog english(Language::kEnglish), russian(Language::kRussian);
  std::set<std::string_view> seen;
  for (const WarningKind kind : kWarningKinds) {
    const std::string_view en = WarningKindDescription(english, kind);
    EXPECT_TRUE(seen.insert(en).second) << en;
    EXPECT_TRUE(russian.Has(en)) << en;
    EXPECT_NE(WarningKindDescription(russian, kind), en);
  }

  TempFolder data;
  testing::WriteSixListsFolder(data);
  testing::WriteSkillCheck(data);
  Window english_window({"en"}), russian_window({"ru"});
  for (Window* window : {&english_window, &russian_window}) {
    window->controller->SetFolder(data.path());
    window->controller->CheckAll();
    window->view.EndRun(*window->controller);
  }
  const WindowController& en = *english_window.controller;
  const WindowController& ru = *russian_window.controller;
  ASSERT_GT(en.LineCount(kWarningsList), 1u);
  for (size_t row = 0; row < en.LineCount(kWarningsList); ++row) {
    const std::string en_line = en.LineText(kWarningsList, row);
    const std::string ru_line = ru.LineText(kWarningsList, row);
    // "client\skillgrp.txt, line 2: skill_id= has no value: …" and
    // "client\skillgrp.txt, строка 2: skill_id= has no value: …".
    EXPECT_NE(ru_line.find(", строка "), std::string::npos) << ru_line;
    EXPECT_EQ(ru_line.substr(ru_line.find(": ")), en_line.substr(en_line.find(": ")));
    const std::string en_tip = en.LineToolTip(kWarningsList, row);
    const std::string ru_tip = ru.LineToolTip(kWarningsList, row);
    ASSERT_EQ(en_tip.rfind(en_line + "\n", 0), 0u) << en_tip;
    ASSERT_EQ(ru_tip.rfind(ru_line + "\n", 0), 0u) << ru_tip;
    const std::string en_why = en_tip.substr(en_line.size() + 1);
    EXPECT_NE(seen.count(en_why), 0u) << en_why;
    EXPECT_EQ(ru_tip.substr(ru_line.size() + 1), russian.Tr(en_why));
  }
}

// The window's --help and its mistakes in each language, the version the
// same in both; nothing of the command line is left in English in Russian.
TEST(WindowLanguageTest, CommandLineSpeaksTheWindowsLanguage) {
  const Catalog english(Language::kEnglish), russian(Language::kRussian);
  const PathExists nothing = [](const std::string&) { return false; };
  struct Case {
    std::vector<std::string> arguments;
    const char* english;  // the output's first line
    const char* russian;
  };
  const Case cases[] = {
      {{"--nope"}, "velkaro: The following argument was not expected: --nope",
       "velkaro: Лишний аргумент: --nope"},
      // Every word left over, in the order given.
      {{"a", "-x", "b"}, "velkaro: The following arguments were not expected: -x b",
       "velkaro: Лишние аргументы: -x b"},
      {{"--max-records"}, "velkaro: --max-records needs a whole number from 1 to 16,777,216",
       "velkaro: --max-records: нужно целое число от 1 до 16\u00a0777\u00a0216"},
      {{"--max-records", "0x10"},
       "velkaro: --max-records needs a whole number from 1 to 16,777,216, not '0x10'",
       "velkaro: --max-records: нужно целое число от 1 до 16\u00a0777\u00a0216, а не «0x10»"},
      {{"--version"}, "velkaro " VELKARO_VERSION, "velkaro " VELKARO_VERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    for (const auto& [texts, expected] :
         {std::pair{&english, c.english}, std::pair{&russian, c.russian}}) {
      const WindowStartOptions options =
          ParseWindowCommandLine(c.arguments, nothing, *texts);
      EXPECT_TRUE(options.exit);
      const std::string first = options.output.substr(0, options.output.find('\n'));
      EXPECT_EQ(first, expected);
      if (options.exit_code != 0) {
        EXPECT_EQ(options.output.substr(first.size() + 1),
                  std::string(texts->Tr("Try 'velkaro --help' for more information.")) + "\n");
      }
    }
  }
  // Given twice, the last one counts.
  EXPECT_EQ(ParseWindowCommandLine({"--max-records", "5", "--max-records", "6"}, nothing,
                                   russian).max_records, 6);

  const std::string help_en = ParseWindowCommandLine({"--help"}, nothing, english).output;
  const std::string help_ru = ParseWindowCommandLine({"--help"}, nothing, russian).output;
  EXPECT_NE(help_en.find("\nUsage: velkaro [OPTIONS] [FOLDER]\n"), std::string::npos)
      << help_en;
  EXPECT_NE(help_ru.find("\nИспользование: velkaro [ПАРАМЕТРЫ] [ПАПКА]\n"), std::string::npos)
      << help_ru;
  // Counted in characters, as a fixed-width font shows them: no line is
  // wider than a terminal, and the descriptions of the options and the
  // argument start in one column, also where one runs on to a second line.
  const auto characters = [](std::string_view text) {
    size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  };
  for (const std::string* help : {&help_en, &help_ru}) {
    SCOPED_TRACE(*help);
    std::vector<size_t> columns;
    size_t start = 0;
    for (size_t end; (end = help->find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = help->substr(start, end - start);
      EXPECT_LE(characters(line), 79u) << line;
      if (!line.starts_with("  ")) continue;
      const size_t gap = line[2] == ' ' ? 0 : line.find("  ", 2);
      ASSERT_NE(gap, std::string::npos) << line;
      columns.push_back(characters(line.substr(0, line.find_first_not_of(' ', gap))));
    }
    ASSERT_GE(columns.size(), 4u);  // FOLDER, --help, --version, --max-records
    for (size_t column : columns) EXPECT_EQ(column, columns[0]);
  }
  // The Russian help has no English word but the options' own names, the
  // program's and the folders'.
  std::string words = help_ru;
  for (const char* kept : {"--max-records", "--version", "--help", "-h", "velkaro", "Script",
                           "client", "NPC", "id", " N "}) {
    for (size_t at; (at = words.find(kept)) != std::string::npos;) {
      words.replace(at, std::string_view(kept).size(), " ");
    }
  }
  for (const char c : words) EXPECT_FALSE(std::isalpha(static_cast<unsigned char>(c))) << words;
}

}  // namespace
}  // namespace velkaro
