// The application window: never seen itself, it carries the application's
// title and so gives the task bar button its text, while the main window,
// which it owns, keeps its own caption. A click on the task bar button
// hands the activation on to the main window (or the box it shows);
// closing the button closes the main window.
#ifndef VELKARO_UI_WIN32_APPLICATION_WINDOW_H_
#define VELKARO_UI_WIN32_APPLICATION_WINDOW_H_

#include <windows.h>

#include <string>

namespace velkaro {

class ApplicationWindow {
 public:
  ApplicationWindow(HINSTANCE instance, const std::wstring& title);
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  void SetMainWindow(HWND main) { main_ = main; }

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);

  HWND hwnd_ = nullptr;
  HWND main_ = nullptr;
};

// Runs the message loop of `form` until its window is closed; gives the
// code of WM_QUIT.
class TForm1;
int RunMessageLoop(TForm1& form);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_APPLICATION_WINDOW_H_
