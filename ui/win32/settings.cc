/*
 * Reads and writes named values under one key of HKEY_CURRENT_USER, each name widened from UTF-8
 * by Widen. A read returns the caller's `otherwise` whenever the registry call fails; a write
 * stores a string or a DWORD in that key.
 */
#include "ui/win32/settings.h"

#include <windows.h>

#include "checks/windows_text.h"

namespace velkaro {

std::wstring Settings::Text(std::string_view name,
                            const std::wstring& otherwise) const {
  // The first call only asks for the size in bytes, terminator included; a value that is missing
  // or is not a string fails here already.
  DWORD bytes = 0;
  const std::wstring value_name = Widen(name);
  if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), value_name.c_str(),
                   RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
    return otherwise;
  }
  // One wchar_t beyond the reported size leaves room for the terminator RegGetValueW adds: 10
  // bytes give a buffer of 6 characters.
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), value_name.c_str(),
                   RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS) {
    return otherwise;
  }
  // The buffer holds the text, its terminator and possibly spare nulls, so the string is cut at
  // its first null.
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

void Settings::SetText(std::string_view name, const std::wstring& value) {
  // The size counts the terminating null, as REG_SZ data carries it: "abc" is stored as 8 bytes.
  RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), Widen(name).c_str(), REG_SZ,
                  value.c_str(),
                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

unsigned long Settings::Number(std::string_view name,
                               unsigned long otherwise) const {
  DWORD value = 0, bytes = sizeof value;
  // RRF_RT_REG_DWORD makes a value of any other type fail, so it reads as `otherwise`.
  if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), Widen(name).c_str(),
                   RRF_RT_REG_DWORD, nullptr, &value, &bytes) != ERROR_SUCCESS) {
    return otherwise;
  }
  return value;
}

void Settings::SetNumber(std::string_view name, unsigned long value) {
  const DWORD number = static_cast<DWORD>(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), Widen(name).c_str(),
                  REG_DWORD, &number, sizeof number);
}

}  // namespace velkaro
