// Velkaro for Windows: compares the item and NPC ids and system names of a
// game's script data ("Script") with its client data ("client"), both read
// from the folder the program is started in, or the one named on its
// command line (ui/win32/command_line.h).
#include <windows.h>

#include "checks/windows_text.h"
#include "ui/win32/application_title.h"
#include "ui/win32/command_line.h"
#include "ui/win32/main_window.h"
#include "ui/window_behaviour.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  const std::wstring title = velkaro::ApplicationTitle(velkaro::ProgramPath());
  const velkaro::StartOptions options =
      velkaro::ParseCommandLine(GetCommandLineW());
  // A program without a console answers these in a box, as Windows
  // programs do.
  if (!options.error.empty()) {
    MessageBoxW(nullptr, (options.error + L"\n\n" + velkaro::HelpText()).c_str(),
                title.c_str(), MB_ICONERROR | MB_OK);
    return 2;
  }
  if (options.help || options.version) {
    MessageBoxW(nullptr,
                (options.help ? velkaro::HelpText() : velkaro::VersionText()).c_str(),
                title.c_str(), MB_ICONINFORMATION | MB_OK);
    return 0;
  }
  velkaro::TForm1 Form1(instance, title);
  if (options.max_records) Form1.SetMaxRecords(*options.max_records);
  const std::wstring folder = options.folder.empty() ? L"." : options.folder;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  const bool is_folder = attributes != INVALID_FILE_ATTRIBUTES &&
                         (attributes & FILE_ATTRIBUTE_DIRECTORY);
  Form1.SetFolder(is_folder ? folder : L"");
  Form1.Show(show_command);
  if (!is_folder) {
    // The window opens on no folder, with "Open data folder…" at hand.
    MessageBoxW(Form1.hwnd(),
                velkaro::Widen(velkaro::NoSuchFolderText(velkaro::Narrow(folder))).c_str(),
                title.c_str(), MB_ICONERROR | MB_OK);
  }
  return velkaro::RunMessageLoop(Form1);
}
