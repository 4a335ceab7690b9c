// Watches a data folder for writes to the seven data files (kDataFiles,
// ui/window_behaviour.h) and posts `message` to a window for each change
// seen. Other files in the folder, a list saved there among them, are not
// looked at. The data folder, its Script and its client are each watched
// on their own (a watch of a whole tree misses the subfolders under Wine).
// The watch runs on a thread of its own, which ends with it.
#ifndef VELKARO_UI_WIN32_FOLDER_WATCH_H_
#define VELKARO_UI_WIN32_FOLDER_WATCH_H_

#include <windows.h>

#include <string>
#include <vector>

namespace velkaro {

class FolderWatch {
 public:
  // Starts watching `folder`; watches nothing when it cannot be opened.
  FolderWatch(const std::wstring& folder, HWND window, UINT message);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool watching() const { return thread_ != nullptr; }

 private:
  struct Folder {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring prefix;  // "" for the data folder, "Script\", "client\"
  };
  static DWORD WINAPI Run(void* self);
  void Watch();

  HWND window_;
  UINT message_;
  std::vector<Folder> folders_;
  HANDLE stop_ = nullptr;
  HANDLE thread_ = nullptr;
};

// True when `name`, relative to the data folder, is one of the seven data
// files, whatever its letter case.
bool IsDataFile(const std::wstring& name);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_FOLDER_WATCH_H_
