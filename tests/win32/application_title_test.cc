#include "ui/win32/application_title.h"
#include "ui/win32/command_line.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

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
  EXPECT_EQ(ApplicationTitle(ProgramPath()), L"win32_window_test");
}

TEST(Win32ApplicationTitleTest, FolderArgument) {
  const struct {
    const wchar_t* command_line;
    const wchar_t* folder;
  } cases[] = {
      {L"velkaro.exe", L""},
      {L"velkaro.exe data", L"data"},
      {L"\"C:\\Program Files\\Velkaro\\velkaro.exe\" \"D:\\My Data\"", L"D:\\My Data"},
      {L"velkaro.exe D:\\game\\ extra", L"D:\\game\\"},
      // A trailing \" reads as a quote; the folder is the one it names.
      {L"velkaro.exe \"C:\\X\\\"", L"C:\\X\\"},
      {L"velkaro.exe \"C:\\My Data\\Game 1\\\"", L"C:\\My Data\\Game 1\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderArgument(c.command_line), c.folder) << c.command_line;
  }
}

TEST(Win32CommandLineTest, OptionsAndFolder) {
  const struct {
    const wchar_t* command_line;
    bool help, version;
    const wchar_t* folder;
    int max_records;  // 0: not given
    bool error;
  } cases[] = {
      {L"velkaro.exe", false, false, L"", 0, false},
      {L"velkaro.exe --help", true, false, L"", 0, false},
      {L"velkaro.exe /?", true, false, L"", 0, false},
      {L"velkaro.exe --version", false, true, L"", 0, false},
      {L"velkaro.exe --max-records 5 D:\\data", false, false, L"D:\\data", 5, false},
      {L"velkaro.exe --max-records=7", false, false, L"", 7, false},
      {L"velkaro.exe \"C:\\X\\\" --max-records 3", false, false, L"C:\\X\\", 3, false},
      {L"velkaro.exe -- --help", false, false, L"--help", 0, false},
      {L"velkaro.exe /data", false, false, L"/data", 0, false},
      {L"velkaro.exe --max-records 0", false, false, L"", 0, true},
      {L"velkaro.exe --max-records x", false, false, L"", 0, true},
      {L"velkaro.exe --max-records", false, false, L"", 0, true},
      {L"velkaro.exe --verbose", false, false, L"", 0, true},
      {L"velkaro.exe one two", false, false, L"one", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.command_line)));
    const StartOptions options = ParseCommandLine(c.command_line);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.version, c.version);
    EXPECT_EQ(options.folder, c.folder);
    EXPECT_EQ(options.max_records.value_or(0), c.max_records);
    EXPECT_EQ(!options.error.empty(), c.error) << options.error;
  }
  EXPECT_NE(HelpText().find(L"--max-records N"), std::wstring::npos);
  EXPECT_EQ(VersionText().substr(0, 8), L"Velkaro ");
}

}  // namespace
}  // namespace velkaro
