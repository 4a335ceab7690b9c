#include "ui/win32/error_text.h"

#include <windows.h>

#include "checks/errors.h"
#include "ui/win32/list_box_lines.h"

namespace velkaro {

std::wstring SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message = length != 0 && text != nullptr ? text : L"";
  LocalFree(text);
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' ||
          message.back() == L' ')) {
    message.pop_back();
  }
  return message;
}

std::wstring ErrorBoxText(const std::exception& error,
                          const std::wstring& folder) {
  std::wstring text = LineText(WithFullStop(error.what()));
  const auto* io = dynamic_cast<const IoError*>(&error);
  if (io == nullptr) return text;
  const std::wstring system = SystemMessage(static_cast<DWORD>(io->code()));
  if (!system.empty()) text += L"\n" + system;
  if (!io->file().empty()) {
    text += L"\n\nFile: " + LineText(io->file()) + L"\nFolder: " + folder;
  }
  return text;
}

}  // namespace velkaro
