#include "ui/win32/command_line.h"

#include <cwchar>
#include <deque>
#include <vector>

#include "checks/check_tables.h"
#include "checks/windows_text.h"

namespace velkaro {
namespace {

std::optional<int> Count(const std::wstring& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
  }
  const int n = std::stoi(text);
  if (n < 1) return std::nullopt;
  return n;
}

}  // namespace

StartOptions ParseCommandLine(const wchar_t* command_line) {
  StartOptions options;
  const std::vector<std::wstring> split = CommandLineWords(command_line);
  std::deque<std::wstring> words(split.begin(), split.end());
  if (!words.empty()) words.pop_front();  // the program
  bool options_end = false;
  while (!words.empty()) {
    std::wstring word = std::move(words.front());
    words.pop_front();
    if (!options_end && word == L"--") {
      options_end = true;
    } else if (!options_end && (word == L"--help" || word == L"-h" || word == L"/?")) {
      options.help = true;
    } else if (!options_end && word == L"--version") {
      options.version = true;
    } else if (!options_end && (word == L"--max-records" ||
                                word.rfind(L"--max-records=", 0) == 0)) {
      std::wstring value;
      if (word.size() > 13) {
        value = word.substr(14);
      } else if (!words.empty()) {
        value = words.front();
        words.pop_front();
      }
      options.max_records = Count(value);
      if (!options.max_records) {
        options.error = L"--max-records needs a whole number above 0, not \"" +
                        value + L"\"";
      }
    } else if (!options_end && word.size() > 1 && word.rfind(L"--", 0) == 0) {
      options.error = L"Unknown option " + word;
    } else if (options.folder.empty()) {
      options.folder = word;
    } else {
      options.error = L"One data folder only: " + word;
    }
    if (!options.error.empty()) break;
  }
  return options;
}

std::wstring HelpText() {
  return L"Usage: velkaro.exe [--max-records N] [FOLDER]\n\n"
         L"Compares the item and NPC ids and names of a game's script data "
         L"(FOLDER\\Script) with its client data (FOLDER\\client). Without "
         L"FOLDER, the folder the program is started in.\n\n"
         L"--max-records N\tat most N records in a table (default " +
         std::to_wstring(kDefaultMaxRecords) +
         L")\n--help\tthis text\n--version\tthe program's version";
}

std::wstring VersionText() { return L"Velkaro " + Widen(VELKARO_VERSION); }

}  // namespace velkaro
