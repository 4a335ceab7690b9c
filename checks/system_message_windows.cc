// The system's words for a Windows error code.

#include <windows.h>

#include <string>

#include "checks/error_report.h"
#include "checks/windows_text.h"

namespace velkaro {

std::string SystemErrorMessage(int code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and writes its address through the pointer
  // passed; n counts wide characters, not bytes.
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0,
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (n == 0 || buffer == nullptr) return std::string();
  std::wstring text(buffer, n);
  LocalFree(buffer);
  // Trailing CR, LF and spaces are dropped, so a message ending ".\r\n" ends at its period.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' ||
                           text.back() == L' ')) {
    text.pop_back();
  }
  return Narrow(text);
}

}  // namespace velkaro
