// Velkaro for Windows: compares the item and NPC ids and system names of a
// game's script data ("Script") with its client data ("client"), both read
// from the folder named on the command line (ui/command_line.h).
#include <windows.h>

#include <filesystem>

#include "checks/windows_text.h"
#include "ui/command_line.h"
#include "ui/win32/application_title.h"
#include "ui/win32/command_line.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/main_window.h"
#include "ui/win32/system_language.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
  const std::wstring title = velkaro::ApplicationTitle(velkaro::ProgramPath());
  // Help and mistakes in the window's own language.
  velkaro::RegistrySettings settings{velkaro::Settings()};
  const velkaro::Catalog texts(
      velkaro::StartLanguage(settings, velkaro::SystemUiLanguages()));
  const velkaro::WindowStartOptions options = velkaro::ParseWindowCommandLine(
      velkaro::WindowArguments(GetCommandLineW()), velkaro::PathOnDisk, texts);
  // A program without a console answers these in a box, as Windows
  // programs do.
  if (options.exit) {
    // --help in columns; --version and a wrong argument in a message box.
    const std::wstring output = velkaro::Widen(options.output);
    if (options.exit_code == 0 && output.find(L'\n') != output.rfind(L'\n')) {
      velkaro::ShowTextInColumns(instance, title, output, texts);
    } else {
      MessageBoxW(nullptr, output.c_str(), title.c_str(),
                  (options.exit_code == 0 ? MB_ICONINFORMATION : MB_ICONERROR) | MB_OK);
    }
    return options.exit_code;
  }
  velkaro::ControllerOptions window_options;
  window_options.system_languages = velkaro::SystemUiLanguages();
  velkaro::TForm1 Form1(instance, title, velkaro::Settings(), std::move(window_options));
  Form1.Show(show_command);
  Form1.Controller().Start(
      options, velkaro::Narrow(std::filesystem::current_path().wstring()));
  return velkaro::RunMessageLoop(Form1);
}
