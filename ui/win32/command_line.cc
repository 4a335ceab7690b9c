/*
 * Splits a Windows command line into words, drops the first one, the program, and turns each
 * remaining word into UTF-8 with Narrow.
 */
#include "ui/win32/command_line.h"

#include "checks/windows_text.h"

namespace velkaro {

std::vector<std::string> WindowArguments(const wchar_t* command_line) {
  std::vector<std::string> result;
  const std::vector<std::wstring> words = CommandLineWords(command_line);
  for (size_t i = 1; i < words.size(); ++i) result.push_back(Narrow(words[i]));
  return result;
}

}  // namespace velkaro
