#include "ui/win32/application_title.h"

#include <windows.h>

#include <cstdint>

#include "ui/title_rule.h"
#include "ui/window_arithmetic.h"

namespace velkaro {

std::wstring ApplicationTitle(std::wstring_view program_path) {
  const std::wstring_view name = WindowsFileName(program_path);
  const std::u16string title = TitleFromFileName(
      std::u16string_view(reinterpret_cast<const char16_t*>(name.data()),
                          name.size()),
      [](char16_t c) {
        // CharLowerW takes a single character in the low word of its
        // argument and gives it back lower-cased the same way.
        auto lowered = reinterpret_cast<uintptr_t>(
            CharLowerW(reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(c))));
        return static_cast<char16_t>(lowered & 0xFFFF);
      });
  return std::wstring(title.begin(), title.end());
}

std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(),
                                       static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace velkaro
