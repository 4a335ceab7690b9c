// Saving a list on Windows: the new bytes go to a file of their own beside
// the target, which takes the target's place only once every write and the
// flush have succeeded, so a failure at any step leaves an existing file as
// it was. A target that exists and is not a regular file (a device such as
// NUL, a pipe, a folder) is refused before anything is written.
#ifndef VELKARO_UI_WIN32_SAVE_FILE_H_
#define VELKARO_UI_WIN32_SAVE_FILE_H_

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "ui/catalog.h"

namespace velkaro {

// The system calls a save makes that can fail on a sound path: a test
// replaces them to fail as a full disk or a locked target does.
struct SaveCalls {
  std::function<BOOL(HANDLE file, const void* data, DWORD size, DWORD* written)>
      write = [](HANDLE file, const void* data, DWORD size, DWORD* written) {
        return WriteFile(file, data, size, written, nullptr);
      };
  std::function<BOOL(const wchar_t* from, const wchar_t* to)> replace =
      [](const wchar_t* from, const wchar_t* to) {
        return MoveFileExW(from, to,
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      };
};

// Writes `bytes` as the file `path`. Empty on success; otherwise the error
// box's text: what failed, the file, and the system's reason, in the
// language of `texts`.
std::wstring SaveFile(const std::wstring& path, std::string_view bytes,
                      const SaveCalls& calls = SaveCalls(),
                      const Catalog& texts = Catalog());

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_SAVE_FILE_H_
