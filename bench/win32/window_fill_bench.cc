// A click that fills three of the Win32 window's list boxes with 9,000 lines
// each, against the item check alone on the same folder. Run under Wine with
// a display:
//   wine build-windows/bin/window_fill_bench.exe
// Prints the fastest of a few repetitions of each, in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/windows_text.h"
#include "ui/win32/main_window.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 9000;
constexpr int kRepetitions = 5;

void WriteLines(const fs::path& path, const std::string& lines) {
  std::ofstream out(path, std::ios::binary);
  out << lines;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Script and client share no item id and no group file knows one, so each
// of lists 1, 2 and 3 gets kLines lines.
fs::path WriteFolder() {
  const fs::path root =
      fs::temp_directory_path() /
      ("velkaro-fill-bench-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(root / "Script");
  fs::create_directories(root / "client");
  const std::string tail = "\tprice=1000\tweight=120\ticon=[icon.sword_i00]";
  std::string script, names;
  for (int i = 0; i < kLines; ++i) {
    const std::string id = std::to_string(100000 + i);
    script += "item_begin\tweapon\t" + id + "\t[long_sword_" + id + "]" +
              tail + "\titem_end\r\n";
    names += "item_name_begin\tid=" + std::to_string(500000 + i) +
             "\tname=[Long Sword]" + tail + "\titem_name_end\r\n";
  }
  WriteLines(root / "Script" / "Itemdata.txt", script);
  WriteLines(root / "client" / "Itemname-e.txt", names);
  for (const char* group : {"armorgrp.txt", "weapongrp.txt", "etcitemgrp.txt"}) {
    WriteLines(root / "client" / group, "");
  }
  return root;
}

class CountingList final : public ResultList {
 public:
  void append(const Finding&) override { ++count; }
  int count = 0;
};

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// The fastest of kRepetitions runs of `run`, each after `prepare`, with the
// window drawn and its messages handled before the clock stops.
double Fastest(const std::function<void()>& prepare,
               const std::function<void()>& run, HWND window) {
  double best = 1e300;
  for (int i = 0; i < kRepetitions; ++i) {
    prepare();
    Pump();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    run();
    UpdateWindow(window);
    Pump();
    QueryPerformanceCounter(&end);
    best = std::min(best, Milliseconds(start, end));
  }
  return best;
}

int Main() {
  const fs::path folder = WriteFolder();
  std::unique_ptr<Env> env = NewDiskEnv(Narrow(folder.wstring()));
  TForm1 form(GetModuleHandleW(nullptr), L"window_fill_bench");
  form.Show(SW_SHOWNORMAL);
  form.SetFolder(folder.wstring());
  const HWND boxes[] = {form.ListBox1, form.ListBox2, form.ListBox3};
  auto clear = [&] {
    for (HWND box : boxes) form.ClearList(box);
  };

  CheckTables tables;
  CountingList counts[3];
  const double check = Fastest(
      [&] { for (CountingList& c : counts) c.count = 0; },
      [&] { RunItemCheck(*env, tables, counts[0], counts[1], counts[2]); },
      form.hwnd());
  // A click returns at once; its lines are in once the check has ended.
  const double click = Fastest(
      clear,
      [&] {
        form.Button1Click();
        while (form.Running() || form.ListsDrawingHeld()) {
          MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
          Pump();
        }
      },
      form.hwnd());
  const LRESULT filled = SendMessageW(form.ListBox3, LB_GETCOUNT, 0, 0);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("lines per list: %d %d %d (box 3 holds %ld)\n", counts[0].count,
              counts[1].count, counts[2].count, static_cast<long>(filled));
  std::printf("item check alone:          %8.1f ms\n", check);
  std::printf("Button1Click, one fill:    %8.1f ms\n", click);
  clear();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}

}  // namespace
}  // namespace velkaro

int main() {
  try {
    return velkaro::Main();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window_fill_bench: %s\n", error.what());
    return 1;
  }
}
