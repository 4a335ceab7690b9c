#include "ui/win32/folder_watch.h"

#include "checks/windows_text.h"
#include "ui/window_behaviour.h"

namespace velkaro {

bool IsDataFile(const std::wstring& name) {
  for (std::string_view file : kDataFiles) {
    if (CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()),
                             Widen(file).c_str(), -1, TRUE) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

FolderWatch::FolderWatch(const std::wstring& folder, HWND window, UINT message)
    : window_(window), message_(message) {
  folder_ = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                        nullptr);
  if (folder_ == INVALID_HANDLE_VALUE) return;
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

FolderWatch::~FolderWatch() {
  if (thread_ != nullptr) {
    SetEvent(stop_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  if (stop_ != nullptr) CloseHandle(stop_);
  if (folder_ != INVALID_HANDLE_VALUE) CloseHandle(folder_);
}

DWORD WINAPI FolderWatch::Run(void* self) {
  static_cast<FolderWatch*>(self)->Watch();
  return 0;
}

void FolderWatch::Watch() {
  alignas(DWORD) char buffer[16 * 1024];
  OVERLAPPED overlapped = {};
  overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE events[2] = {stop_, overlapped.hEvent};
  for (;;) {
    ResetEvent(overlapped.hEvent);
    if (!ReadDirectoryChangesW(
            folder_, buffer, sizeof buffer, TRUE,
            FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE |
                FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME,
            nullptr, &overlapped, nullptr)) {
      break;
    }
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
      CancelIo(folder_);
      WaitForSingleObject(overlapped.hEvent, 1000);
      break;
    }
    DWORD got = 0;
    if (!GetOverlappedResult(folder_, &overlapped, &got, FALSE)) break;
    // Nothing given means the system's buffer overflowed: anything may
    // have changed.
    bool seen = got == 0;
    for (DWORD offset = 0; offset < got && !seen;) {
      const auto* info =
          reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + offset);
      const std::wstring name(info->FileName,
                              info->FileNameLength / sizeof(wchar_t));
      // A folder renamed or made anew (Script, client) counts too.
      seen = IsDataFile(name) ||
             CompareStringOrdinal(name.c_str(), -1, L"Script", -1, TRUE) == CSTR_EQUAL ||
             CompareStringOrdinal(name.c_str(), -1, L"client", -1, TRUE) == CSTR_EQUAL;
      if (info->NextEntryOffset == 0) break;
      offset += info->NextEntryOffset;
    }
    if (seen) PostMessageW(window_, message_, 0, 0);
  }
  CloseHandle(overlapped.hEvent);
}

}  // namespace velkaro
