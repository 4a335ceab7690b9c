/*
 * Converts text between the program's UTF-8 and the system's UTF-16, and splits a command line
 * into words. Both conversions first ask the system for the needed length, then fill a buffer of
 * that length; empty input or a failed size query gives an empty result. CommandLineWords treats
 * the system's split as a queue and mends each word that holds a quote, pushing the words re-split
 * from after the quote back in front.
 */
#include "checks/windows_text.h"

#include <windows.h>
#include <shellapi.h>

#include <deque>

namespace velkaro {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // With a null buffer the call returns only the needed length, in UTF-16 units.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0,
                                    nullptr, nullptr);
  if (n <= 0) return {};
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr,
                      nullptr);
  return utf8;
}

namespace {

std::deque<std::wstring> SystemWords(const wchar_t* command_line) {
  std::deque<std::wstring> words;
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(command_line, &count);
  if (split == nullptr) return words;
  for (int i = 0; i < count; ++i) words.emplace_back(split[i]);
  // The words are copied into the deque first, because the array the system allocated is freed
  // here.
  LocalFree(split);
  return words;
}

}  // namespace

std::vector<std::wstring> CommandLineWords(const wchar_t* command_line) {
  std::vector<std::wstring> out;
  std::deque<std::wstring> words = SystemWords(command_line);
  if (words.empty()) return out;
  out.push_back(std::move(words.front()));  // the program, never re-split
  words.pop_front();
  while (!words.empty()) {
    std::wstring word = std::move(words.front());
    words.pop_front();
    const size_t quote = word.find(L'"');
    if (quote != std::wstring::npos) {
      // The words the quote swallowed, split again in front; "x " stands
      // for the program, which the system's rule reads differently.
      const std::wstring rest = L"x " + word.substr(quote + 1);
      std::deque<std::wstring> more = SystemWords(rest.c_str());
      if (!more.empty()) more.pop_front();
      words.insert(words.begin(), more.begin(), more.end());
      // For `prog "C:\Data\" -v` the system gives `C:\Data" -v`; the rest re-splits to `-v`, and
      // this word becomes `C:\Data\`.
      word = word.substr(0, quote) + L"\\";
    }
    out.push_back(std::move(word));
  }
  return out;
}

}  // namespace velkaro
