// file_holder: another program that opens a file, for the sharing tests.
//
//   file_holder PATH MODE
// MODE hold-write-share-all, hold-write-share-none or hold-read opens PATH
// (write access letting others read and write, write access letting no one
// in, or read access letting others read), writes "ready" to standard output
// and keeps the file open until its standard input ends.
// MODE try-write or try-read only opens PATH and closes it again.
// The exit status is 0, or the system's code when the open failed.

#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 87;
  std::wstring mode = argv[2];
  DWORD access = GENERIC_READ;
  DWORD share = FILE_SHARE_READ;
  if (mode == L"hold-write-share-all") {
    access = GENERIC_WRITE;
    share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  } else if (mode == L"hold-write-share-none" ) {
    access = GENERIC_WRITE;
    share = 0;
  } else if (mode == L"try-write") {
    access = GENERIC_WRITE;
    share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  } else if (mode == L"try-read") {
    share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  } else if (mode != L"hold-read") {
    return 87;
  }
  HANDLE file = CreateFileW(argv[1], access, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
  if (mode.rfind(L"hold-", 0) == 0) {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
  }
  CloseHandle(file);
  return 0;
}
