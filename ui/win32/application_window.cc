#include "ui/win32/application_window.h"

#include "ui/win32/main_window.h"

namespace velkaro {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

}  // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance,
                                     const std::wstring& title) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Proc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hIconSm = window_class.hIcon;
  window_class.lpszClassName = kApplicationClass;
  RegisterClassExW(&window_class);

  // Visible, so that it has the task bar button, but of no size and off
  // every screen, so that nothing of it shows (Wine maps no X window for it).
  const int left = -32000, top = -32000;
  hwnd_ = CreateWindowExW(0, kApplicationClass, title.c_str(),
                          WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS |
                              WS_SYSMENU | WS_MINIMIZEBOX,
                          left, top, 0, 0, nullptr, nullptr, instance, nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

ApplicationWindow::~ApplicationWindow() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK ApplicationWindow::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                         LPARAM lparam) {
  auto* self = reinterpret_cast<ApplicationWindow*>(
      GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self != nullptr && self->main_ != nullptr) {
    switch (message) {
      case WM_SETFOCUS: {
        // The window in front is the main window, or a box it shows.
        HWND front = GetLastActivePopup(self->main_);
        if (IsWindowVisible(front) && IsWindowEnabled(front)) {
          SetActiveWindow(front);
        }
        return 0;
      }
      case WM_CLOSE:
        PostMessageW(self->main_, WM_CLOSE, 0, 0);
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

int RunMessageLoop(TForm1& form) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (form.PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace velkaro
