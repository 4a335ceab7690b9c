// The window's settings on Windows: values under one registry key of the
// user's (HKEY_CURRENT_USER\Software\Velkaro), named by the shared setting
// keys ("editor/command", ui/window_behaviour.h). A value that is missing
// or of another type reads as the default given.
#ifndef VELKARO_UI_WIN32_SETTINGS_H_
#define VELKARO_UI_WIN32_SETTINGS_H_

#include <string>
#include <string_view>

namespace velkaro {

inline constexpr wchar_t kSettingsKey[] = L"Software\\Velkaro";

class Settings {
 public:
  // `key` under HKEY_CURRENT_USER; tests give one of their own.
  explicit Settings(std::wstring key = kSettingsKey) : key_(std::move(key)) {}

  std::wstring Text(std::string_view name, const std::wstring& otherwise = L"") const;
  void SetText(std::string_view name, const std::wstring& value);
  unsigned long Number(std::string_view name, unsigned long otherwise) const;
  void SetNumber(std::string_view name, unsigned long value);

  const std::wstring& key() const { return key_; }

 private:
  std::wstring key_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_SETTINGS_H_
