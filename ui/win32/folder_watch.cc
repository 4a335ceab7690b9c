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
  for (const wchar_t* part : {L"", L"Script\\", L"client\\"}) {
    Folder watched;
    watched.prefix = part;
    watched.handle = CreateFileW(
        (folder + L"\\" + part).c_str(), FILE_LIST_DIRECTORY,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
        nullptr);
    // The data folder must be there; Script or client may be missing.
    if (watched.handle == INVALID_HANDLE_VALUE && watched.prefix.empty()) return;
    if (watched.handle != INVALID_HANDLE_VALUE) folders_.push_back(watched);
  }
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
  for (Folder& folder : folders_) CloseHandle(folder.handle);
}

DWORD WINAPI FolderWatch::Run(void* self) {
  static_cast<FolderWatch*>(self)->Watch();
  return 0;
}

void FolderWatch::Watch() {
  constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_LAST_WRITE |
                             FILE_NOTIFY_CHANGE_SIZE |
                             FILE_NOTIFY_CHANGE_FILE_NAME |
                             FILE_NOTIFY_CHANGE_DIR_NAME;
  struct Read {
    alignas(DWORD) char buffer[8 * 1024];
    OVERLAPPED overlapped = {};
  };
  std::vector<Read> reads(folders_.size());
  std::vector<HANDLE> events = {stop_};
  auto start = [&](size_t i) {
    ResetEvent(reads[i].overlapped.hEvent);
    return ReadDirectoryChangesW(folders_[i].handle, reads[i].buffer,
                                 sizeof reads[i].buffer, FALSE, kChanges,
                                 nullptr, &reads[i].overlapped, nullptr);
  };
  bool running = true;
  for (size_t i = 0; i < reads.size(); ++i) {
    reads[i].overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    events.push_back(reads[i].overlapped.hEvent);
    running = running && start(i);
  }
  while (running) {
    const DWORD woken = WaitForMultipleObjects(
        static_cast<DWORD>(events.size()), events.data(), FALSE, INFINITE);
    if (woken <= WAIT_OBJECT_0 || woken >= WAIT_OBJECT_0 + events.size()) break;
    const size_t i = woken - WAIT_OBJECT_0 - 1;
    DWORD got = 0;
    if (!GetOverlappedResult(folders_[i].handle, &reads[i].overlapped, &got,
                             FALSE)) {
      break;
    }
    // Nothing given means the system's buffer overflowed: anything may
    // have changed.
    bool seen = got == 0;
    for (DWORD offset = 0; offset < got && !seen;) {
      const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(
          reads[i].buffer + offset);
      const std::wstring name(info->FileName,
                              info->FileNameLength / sizeof(wchar_t));
      // In the data folder, Script or client made anew or renamed counts.
      seen = IsDataFile(folders_[i].prefix + name) ||
             (folders_[i].prefix.empty() &&
              (CompareStringOrdinal(name.c_str(), -1, L"Script", -1, TRUE) == CSTR_EQUAL ||
               CompareStringOrdinal(name.c_str(), -1, L"client", -1, TRUE) == CSTR_EQUAL));
      if (info->NextEntryOffset == 0) break;
      offset += info->NextEntryOffset;
    }
    if (seen) PostMessageW(window_, message_, 0, 0);
    running = start(i);
  }
  for (size_t i = 0; i < reads.size(); ++i) {
    CancelIo(folders_[i].handle);
    DWORD got = 0;
    GetOverlappedResult(folders_[i].handle, &reads[i].overlapped, &got, TRUE);
    CloseHandle(reads[i].overlapped.hEvent);
  }
}

}  // namespace velkaro
