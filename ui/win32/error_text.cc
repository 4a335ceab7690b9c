/*
 * Builds the error box's text from the error's description: its text, the system's message, then
 * the file and folder, then what is missing. Each part is added only when it is not empty.
 */
#include "ui/win32/error_text.h"

#include "checks/error_report.h"
#include "checks/windows_text.h"

namespace velkaro {

std::wstring ErrorBoxText(Env& env, const std::exception& error,
                          const std::wstring& folder) {
  const ErrorDescription description = DescribeCheckError(env, error);
  std::wstring text = Widen(description.text);
  if (!description.system_message.empty()) {
    text += L"\n" + Widen(description.system_message);
  }
  if (!description.file.empty()) {
    text += L"\n\nFile: " + Widen(description.file) + L"\nFolder: " + folder;
  }
  if (!description.missing.empty()) {
    // A blank line comes before the missing part only where no file block precedes it.
    text += (description.file.empty() ? L"\n\n" : L"\n") +
            Widen(description.missing);
  }
  return text;
}

}  // namespace velkaro
