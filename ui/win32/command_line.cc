#include "ui/win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <deque>

#include "checks/windows_text.h"

namespace velkaro {
namespace {

std::deque<std::wstring> Words(const wchar_t* command_line) {
  std::deque<std::wstring> words;
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(command_line, &count);
  if (split == nullptr) return words;
  for (int i = 0; i < count; ++i) words.emplace_back(split[i]);
  LocalFree(split);
  return words;
}

}  // namespace

std::vector<std::string> CommandLineWords(const wchar_t* command_line) {
  std::vector<std::string> result;
  std::deque<std::wstring> words = Words(command_line);
  if (!words.empty()) words.pop_front();  // the program
  while (!words.empty()) {
    std::wstring word = std::move(words.front());
    words.pop_front();
    const size_t quote = word.find(L'"');
    if (quote != std::wstring::npos) {
      // Words that the quote swallowed: split them again, in front.
      const std::wstring rest = L"x " + word.substr(quote + 1);
      std::deque<std::wstring> more = Words(rest.c_str());
      if (!more.empty()) more.pop_front();
      words.insert(words.begin(), more.begin(), more.end());
      word = word.substr(0, quote) + L"\\";
    }
    result.push_back(Narrow(word));
  }
  return result;
}

}  // namespace velkaro
