#include "ui/win32/application_title.h"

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

}  // namespace
}  // namespace velkaro
