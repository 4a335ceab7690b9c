/*
 * Tests the Win32 window's start-up helpers. ApplicationTitle turns a program path into a window
 * title: it takes the last path part, cuts it at its first dot and lower-cases all but the first
 * letter. WindowArguments splits a wide command line into UTF-8 words without the program name,
 * and ParseWindowCommandLine turns those words into a folder, a record limit and an exit flag.
 */
#include "ui/win32/application_title.h"
#include "ui/command_line.h"
#include "ui/win32/command_line.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// The first letter keeps its case and the rest are lower-cased, Cyrillic included. Forward slashes
// also separate the path, and a name that is only ".EXE" gives an empty title.
TEST(Win32ApplicationTitleTest, TitleFromProgramFile) {
  const struct {
    const wchar_t* path;
    const wchar_t* title;
  } cases[] = {
      {L"C:\\Tools\\VELKARO.EXE", L"Velkaro"},
      {L"velkaro.exe", L"velkaro"},          // the first letter is kept
      {L"D:\\a.b\\CHECKER.V2.EXE", L"Checker"},  // cut at the name's first dot
      {L"C:/Tools/MyTool", L"Mytool"},
      {L"\\\\server\\share\\.EXE", L""},
      {L"C:\\\u0414\u0410\u041d\u041d\u042b\u0415.EXE",  // ДАННЫЕ.EXE
       L"\u0414\u0430\u043d\u043d\u044b\u0435"},           // Данные
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.path;
  }
  // The path of the test program that is actually running must give its own file name.
  EXPECT_EQ(ApplicationTitle(ProgramPath()), L"win32_window_test");
}

// The words as the system splits them, for the window's one parser.
TEST(Win32CommandLineTest, WordsAndFolder) {
  // A second folder word, or "0x10" as the record limit, sets exit. "010" is read as 10, and after
  // "--" even "--help" is taken as the folder.
  const struct {
    const wchar_t* command_line;
    std::vector<std::string> words;
    const char* folder;  // as the parser takes it; "" for none
    int max_records;     // 0: not given
    bool exit;
  } cases[] = {
      {L"velkaro.exe", {}, "", 0, false},
      {L"velkaro.exe --help", {"--help"}, "", 0, true},
      {L"velkaro.exe --max-records 5 D:\\data", {"--max-records", "5", "D:\\data"}, "D:\\data", 5, false},
      {L"velkaro.exe --max-records=010", {"--max-records=010"}, "", 10, false},
      {L"velkaro.exe \"C:\\X\\\" --max-records 3", {"C:\\X\\", "--max-records", "3"}, "C:\\X\\", 3, false},
      {L"velkaro.exe data", {"data"}, "data", 0, false},
      {L"\"C:\\Program Files\\Velkaro\\velkaro.exe\" \"D:\\My Data\"", {"D:\\My Data"}, "D:\\My Data", 0, false},
      // A trailing \" reads as a quote; the folder is the one it names.
      {L"velkaro.exe \"C:\\My Data\\Game 1\\\"", {"C:\\My Data\\Game 1\\"}, "C:\\My Data\\Game 1\\", 0, false},
      {L"velkaro.exe D:\\game\\ extra", {"D:\\game\\", "extra"}, "", 0, true},
      {L"velkaro.exe -- --help", {"--", "--help"}, "--help", 0, false},
      {L"velkaro.exe --max-records 0x10", {"--max-records", "0x10"}, "", 0, true},
      {L"velkaro.exe \"D:\\\u0414\u0430\u043d\u043d\u044b\u0435\"", {"D:\\\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"}, "D:\\\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5", 0, false},
  };
  for (const auto& c : cases) {
    // Traces the wide command line, so a failing case can be told apart.
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.command_line)));
    const std::vector<std::string> words = WindowArguments(c.command_line);
    EXPECT_EQ(words, c.words);
    const WindowStartOptions options = ParseWindowCommandLine(words);
    EXPECT_EQ(options.folder.value_or(""), c.folder);
    EXPECT_EQ(options.max_records.value_or(0), c.max_records);
    // On failure, shows the text the parser produced along with the exit flag.
    EXPECT_EQ(options.exit, c.exit) << options.output;
  }
}

}  // namespace
}  // namespace velkaro
