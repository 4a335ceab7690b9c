// Check all (F5) in the Win32 window on folders whose six lists get 60,000,
// 100,000 and 600,000 lines (10,000 records a table, the limit; 16,667; and
// 100,000, ten times it): the time from F5 to the last line drawn, and the
// longest a message sent to the window waited meanwhile. Run under Wine
// with a display:
//   wine build-windows/bin/window_check_all_bench.exe
// bench/window/check_all_bench does the same in the Qt window. Prints the
// fastest of a few repetitions of each.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/fill_folder.h"
#include "ui/win32/main_window.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

constexpr int kRepetitions = 3;

// Handles the window's messages until its check has ended.
void Pump(TForm1& form) {
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (form.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!form.Running() && !form.ListsDrawingHeld()) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

double Now() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Sends the window a message every 10 ms from another thread and keeps the
// longest wait for its answer.
class Latency {
 public:
  explicit Latency(HWND window)
      : thread_([this, window] {
          while (!stop_) {
            const double start = Now();
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
            longest_ = std::max(longest_.load(), Now() - start);
            Sleep(10);
          }
        }) {}
  ~Latency() {
    stop_ = true;
    thread_.join();
  }
  double longest() const { return longest_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<double> longest_{0};
  std::thread thread_;
};

int Main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  for (int per_list : {10000, 16667, 100000}) {
    const fs::path folder = fs::temp_directory_path() /
                            ("velkaro-check-all-bench-" + std::to_string(GetCurrentProcessId()));
    bench::WriteFillFolder(folder, per_list);
    TForm1 form(GetModuleHandleW(nullptr), L"window_check_all_bench");
    form.SetMaxRecords(per_list);
    form.Show(SW_SHOWNORMAL);
    form.SetFolder(folder.wstring());  // checked at once
    Pump(form);
    double best = 1e300, worst_wait = 0;
    for (int i = 0; i < kRepetitions; ++i) {
      Latency latency(form.hwnd());
      const double start = Now();
      form.CheckAll();
      Pump(form);
      RedrawWindow(form.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      best = std::min(best, Now() - start);
      worst_wait = std::max(worst_wait, latency.longest());
    }
    const LRESULT lines = SendMessageW(form.ListBox6, LB_GETCOUNT, 0, 0);
    std::printf("%7d lines (%6ld in list 6): F5 to drawn %8.1f ms, longest wait %6.1f ms\n",
                6 * per_list, static_cast<long>(lines), best, worst_wait);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  return 0;
}

}  // namespace
}  // namespace velkaro

int main() {
  try {
    return velkaro::Main();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window_check_all_bench: %s\n", error.what());
    return 1;
  }
}
