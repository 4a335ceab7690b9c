// Watches the files and folders the window's controller names (the data
// folder, the data files of the built-in and the further checks, velkaro.toml
// and the folders that hold them) and posts `message` to a window for each
// change seen. Each folder named is watched on its own (a watch of a whole
// tree misses the subfolders under Wine). In the data folder only a change
// of a file or folder named counts, so that a list saved there is not
// looked at; in the others (Script, client, the folder above a data folder
// that has gone) any change does, a data file made anew among them. The
// watch runs on a thread of its own, which ends with it.
#ifndef VELKARO_UI_WIN32_FOLDER_WATCH_H_
#define VELKARO_UI_WIN32_FOLDER_WATCH_H_

#include <windows.h>

#include <string>
#include <vector>

namespace velkaro {

class FolderWatch {
 public:
  // Starts watching `paths`, of the data folder `folder`; watches nothing
  // when no folder among them can be opened.
  FolderWatch(const std::wstring& folder, const std::vector<std::wstring>& paths,
              HWND window, UINT message);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool watching() const { return thread_ != nullptr; }

 private:
  struct Folder {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path;
    bool data_folder = false;
    std::vector<std::wstring> names;  // in the data folder, those named
  };
  static DWORD WINAPI Run(void* self);
  void Watch();

  HWND window_;
  UINT message_;
  std::vector<Folder> folders_;
  HANDLE stop_ = nullptr;
  HANDLE thread_ = nullptr;
};

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_FOLDER_WATCH_H_
