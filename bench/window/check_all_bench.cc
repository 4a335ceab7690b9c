// Check all (F5) in the Qt window on the folders of
// bench/win32/window_check_all_bench.cc (60,000, 100,000 and 600,000
// lines in the six lists): the time from F5 to the last line drawn, the
// fastest of a few repetitions, to set beside the Win32 window's.
//   QT_QPA_PLATFORM=offscreen build/bin/check_all_bench   (or on a display)
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/fill_folder.h"
#include "ui/qt/main_window.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  QApplication app(argc, argv);
  for (int per_list : {10000, 16667, 100000}) {
    const fs::path folder = fs::temp_directory_path() /
                            ("velkaro-check-all-bench-" + std::to_string(QCoreApplication::applicationPid()));
    velkaro::bench::WriteFillFolder(folder, per_list);
    velkaro::TForm1 form;
    form.SetMaxRecords(per_list);
    form.show();
    // Handles events until the check that runs on the worker has ended.
    auto settle = [&form] {
      do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
      } while (form.Running());
    };
    form.SetDataFolder(QString::fromStdString(folder.string()));
    settle();
    qint64 best = INT64_MAX;
    for (int i = 0; i < 3; ++i) {
      QElapsedTimer timer;
      timer.start();
      form.CheckAll();
      settle();
      form.repaint();
      best = std::min(best, timer.elapsed());
    }
    std::printf("%7d lines: F5 to drawn %8lld ms\n", 6 * per_list, static_cast<long long>(best));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  return 0;
}
