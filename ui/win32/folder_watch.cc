/*
 * Watches folders for changes on a thread of its own and posts a message to a window when a change
 * counts. The constructor opens each given path that is a folder for overlapped change reads,
 * marks the data folder and keeps the given names for it, and starts the thread only if some
 * folder opened. Watch keeps one read pending per folder until the destructor sets the stop event,
 * waits for the thread and closes the handles.
 */
#include "ui/win32/folder_watch.h"

#include <algorithm>

#include "ui/window_arithmetic.h"

namespace velkaro {

namespace {

// Ordinal comparison that ignores case (its last argument).
bool SameName(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

FolderWatch::FolderWatch(const std::wstring& data_folder,
                         const std::vector<std::wstring>& paths, HWND window,
                         UINT message)
    : window_(window), message_(message) {
  std::vector<std::wstring> named;
  for (const std::wstring& given : paths) {
    // Every given path, folder or not, is kept as a name that the data folder's changes are
    // matched against.
    const std::wstring path = WindowsNativePath(given);
    named.push_back(path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      continue;
    }
    Folder folder;
    folder.path = path;
    folder.data_folder = SameName(path, WindowsNativePath(data_folder));
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder, and FILE_FLAG_OVERLAPPED lets its
    // change reads complete through an event. A folder that fails to open is left out.
    folder.handle = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (folder.handle != INVALID_HANDLE_VALUE) folders_.push_back(std::move(folder));
  }
  // The paths named in the data folder.
  for (Folder& folder : folders_) {
    if (folder.data_folder) folder.names = NamesIn(folder.path, named, SameName);
  }
  if (folders_.empty()) return;
  // Manual-reset and unsignaled: once the destructor sets it, it stays set, so the watch ends at
  // its next wait.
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
    // The read's manual-reset event is reset before each read, so that a wait sees only this
    // read's completion.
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
    // Index 0 is the stop event, and a failed or abandoned wait also ends the watch; otherwise
    // index i+1 is folder i's read.
    if (woken <= WAIT_OBJECT_0 || woken >= WAIT_OBJECT_0 + events.size()) break;
    const size_t i = woken - WAIT_OBJECT_0 - 1;
    DWORD got = 0;
    if (!GetOverlappedResult(folders_[i].handle, &reads[i].overlapped, &got,
                             FALSE)) {
      break;
    }
    // Nothing given means the system's buffer overflowed: anything may
    // have changed.
    const std::vector<std::wstring>& names = folders_[i].names;
    // Any change in a folder other than the data folder counts, without its entries being read.
    bool seen = got == 0 || !folders_[i].data_folder;
    for (DWORD offset = 0; offset < got && !seen;) {
      const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(
          reads[i].buffer + offset);
      const std::wstring name(info->FileName,
                              info->FileNameLength / sizeof(wchar_t));
      seen = std::any_of(names.begin(), names.end(),
                         [&](const std::wstring& named) { return SameName(named, name); });
      // Entries are chained by NextEntryOffset, and 0 marks the last one.
      if (info->NextEntryOffset == 0) break;
      offset += info->NextEntryOffset;
    }
    if (seen) PostMessageW(window_, message_, 0, 0);
    running = start(i);
  }
  // Pending reads are cancelled and waited for before their events are closed and their buffers
  // go, since the system writes into them until they end.
  for (size_t i = 0; i < reads.size(); ++i) {
    CancelIo(folders_[i].handle);
    DWORD got = 0;
    GetOverlappedResult(folders_[i].handle, &reads[i].overlapped, &got, TRUE);
    CloseHandle(reads[i].overlapped.hEvent);
  }
}

}  // namespace velkaro
