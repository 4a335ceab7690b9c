// Velkaro for Windows: compares the item and NPC ids and system names of a
// game's script data ("Script") with its client data ("client"), both read
// from the folder the program is started in, or the one named on its
// command line.
#include <windows.h>

#include "ui/win32/application_title.h"
#include "ui/win32/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  const std::wstring title = velkaro::ApplicationTitle(velkaro::ProgramPath());
  velkaro::TForm1 Form1(instance, title);
  Form1.SetFolder(velkaro::FolderArgument(GetCommandLineW()));
  Form1.Show(show_command);
  return velkaro::RunMessageLoop(Form1);
}
