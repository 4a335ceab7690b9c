/*
 * Saves bytes to a path by writing them to a temporary file in the same folder and then handing
 * both names to `calls.replace`, so a write that fails leaves the file at `path` as it was. It
 * returns an empty string on success and otherwise a message in the language of `texts`, made from
 * the failing call's system error code. Folders, devices and pipes are refused before anything is
 * written; the write and replace steps go through `calls` so they can be changed from outside.
 */
#include "ui/win32/save_file.h"

#include <algorithm>

#include "checks/error_report.h"
#include "checks/windows_text.h"
#include "ui/window_arithmetic.h"
#include "ui/window_behaviour.h"

namespace velkaro {
namespace {

std::wstring Failure(const Catalog& texts, const std::wstring& path, DWORD code) {
  return Widen(CannotSaveText(texts, Narrow(path), code,
                              SystemErrorMessage(static_cast<int>(code))));
}

// True when `path` names something that exists and is no regular file.
bool IsSomethingElse(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    return true;
  }
  // Devices (NUL, CON, COM1) and pipes answer an open without access.
  HANDLE file = CreateFileW(path.c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return type != FILE_TYPE_DISK;
}

// The code of a call that failed; never 0, even where it set none.
DWORD LastError() {
  const DWORD code = GetLastError();
  // Some calls fail without setting a code; ERROR_WRITE_FAULT stands for them so Failure always
  // has a reason to report.
  return code == ERROR_SUCCESS ? ERROR_WRITE_FAULT : code;
}

}  // namespace

std::wstring SaveFile(const std::wstring& path, std::string_view bytes,
                      const SaveCalls& calls, const Catalog& texts) {
  if (IsSomethingElse(path)) return Widen(NotARegularFileText(texts, Narrow(path)));

  wchar_t temporary[MAX_PATH + 1] = {};
  // Unique value 0 makes the call create an empty file with a fresh name, so the name is taken
  // before anything is written.
  if (!GetTempFileNameW(WindowsFolderOf(path).c_str(), L"vlk", 0, temporary)) {
    return Failure(texts, path, LastError());
  }
  // CREATE_ALWAYS reopens the empty file just made; share mode 0 keeps others from opening it
  // during the write.
  HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = LastError();
    DeleteFileW(temporary);
    return Failure(texts, path, code);
  }
  DWORD code = ERROR_SUCCESS;
  for (size_t done = 0; done < bytes.size() && code == ERROR_SUCCESS;) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 20));
    DWORD written = 0;
    if (!calls.write(file, bytes.data() + done, chunk, &written)) {
      code = LastError();
    } else if (written == 0) {
      code = ERROR_DISK_FULL;  // a short write that makes no progress
    }
    done += written;
  }
  // The data is flushed to disk before the replace, so the new name never points at a file the
  // system still holds in cache.
  if (code == ERROR_SUCCESS && !FlushFileBuffers(file)) code = LastError();
  // The handle is closed whatever happened, but a failure to close counts only when nothing failed
  // before it.
  if (!CloseHandle(file) && code == ERROR_SUCCESS) code = LastError();
  if (code == ERROR_SUCCESS && !calls.replace(temporary, path.c_str())) {
    code = LastError();
  }
  if (code != ERROR_SUCCESS) {
    // The temporary file goes on every failure after it was created, replace included.
    DeleteFileW(temporary);
    return Failure(texts, path, code);
  }
  return {};
}

}  // namespace velkaro
