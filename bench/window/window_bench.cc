// A click that fills the window's list boxes against the check it runs.
//
// Each check is measured twice on the same folder: alone, appending to lists
// in memory, and as a click on its button, which appends to three list boxes
// and returns. "paint" adds the layout and drawing that follow the click.
// The goal: a click that adds 10,000 lines to each of three boxes takes
// under 1.5 times the check's own time. Each reports the fastest of its
// repetitions as "_min" (--benchmark_report_aggregates_only=true shows only
// the aggregates).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "tests/testing/finding_lists.h"
#include "ui/qt/list_box.h"
#include "ui/qt/main_window.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 10000;

// The fastest repetition: on a shared machine the others measure the
// neighbours as much as the code.
double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
constexpr int kRepetitions = 10;

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A folder where the two sides share no id and every script name differs
// from the client's, so each of the six lists gets 10,000 lines.
class ManyFindingsFolder {
 public:
  ManyFindingsFolder() {
    std::string pattern =
        (fs::temp_directory_path() / "velkaro-window-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder");
    }
    root_ = pattern;
    fs::create_directories(root_ / "Script");
    fs::create_directories(root_ / "client");
    const std::string tail =
        "\tprice=1000\tweight=120\ticon=[icon.weapon_long_sword_i00]";
    std::vector<std::string> script, names, groups, npcdata, npcgrp;
    for (int i = 0; i < kRecords; ++i) {
      const std::string id = std::to_string(100000 + i);
      const std::string other = std::to_string(500000 + i);
      script.push_back("item_begin\tweapon\t" + id + "\t[long_sword_" + id +
                       "]" + tail + "\titem_end");
      names.push_back("item_name_begin\tid=" + other + "\tname=[Long Sword]" +
                      tail + "\titem_name_end");
      groups.push_back("item_begin\tobject_id=" + id +
                       "\tobject_name=[old_sword_" + id + "]" + tail +
                       "\titem_end");
      npcdata.push_back("npc_begin\twarrior\t" + id + "\t[goblin_" + id + "]" +
                        tail + "\tnpc_end");
      npcgrp.push_back("npcgrp_begin\tnpc_id=" + other +
                       "\tnpc_name=[goblin]" + tail + "\tnpcgrp_end");
    }
    WriteLines(root_ / "Script" / "Itemdata.txt", script);
    WriteLines(root_ / "client" / "Itemname-e.txt", names);
    WriteLines(root_ / "client" / "armorgrp.txt", groups);
    WriteLines(root_ / "client" / "weapongrp.txt", {});
    WriteLines(root_ / "client" / "etcitemgrp.txt", {});
    WriteLines(root_ / "Script" / "npcdata.txt", npcdata);
    WriteLines(root_ / "client" / "npcgrp.txt", npcgrp);
  }
  ~ManyFindingsFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

const std::string& ManyFindingsPath() {
  static ManyFindingsFolder folder;
  static const std::string path = folder.path();
  return path;
}

class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& path) : saved_(fs::current_path()) {
    fs::current_path(path);
  }
  ~CurrentFolder() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

using Check = void (*)(Env&, CheckTables&, ResultList&, ResultList&,
                       ResultList&, CheckProgress*);

void CheckAlone(benchmark::State& state, const std::string& folder,
                Check check) {
  const std::unique_ptr<Env> env = NewDiskEnv(folder);
  size_t lines = 0;
  CheckTables tables;
  for (auto _ : state) {
    LineList a, b, c;
    check(*env, tables, a, b, c, nullptr);
    lines = a.lines.size() + b.lines.size() + c.lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = double(lines);
}

enum class Follow { kNothing, kPaint };

void Click(benchmark::State& state, const std::string& folder, int button,
           Follow follow) {
  CurrentFolder current(folder);
  TForm1 form;
  form.SetDataFolder(QString::fromStdString(folder));
  form.show();
  QApplication::processEvents();
  QPushButton* clicked = button == 1 ? form.Button1 : form.Button2;
  ListBox* const boxes[] = {
      button == 1 ? form.ListBox1 : form.ListBox4,
      button == 1 ? form.ListBox2 : form.ListBox5,
      button == 1 ? form.ListBox3 : form.ListBox6};
  int lines = 0;
  for (auto _ : state) {
    clicked->click();
    // The lines arrive once the check's thread has ended.
    while (form.Running()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (follow == Follow::kPaint) {
      for (ListBox* box : boxes) box->repaint();
      QApplication::processEvents();
    }
    state.PauseTiming();
    lines = 0;
    for (ListBox* box : boxes) {
      lines += box->Count();
    }
    for (int list : velkaro::ButtonFor(button == 1 ? velkaro::CheckKind::kItems
                                                   : velkaro::CheckKind::kNpcs)
                        .lists) {
      form.Controller().ClearList(list);
    }
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["lines"] = lines;
}

void RegisterAll() {
  struct Folder {
    const char* name;
    const std::string& (*path)();
  };
  const Folder folders[] = {{"limit", bench::LimitDataFolder},
                            {"many_findings", ManyFindingsPath}};
  for (const Folder& folder : folders) {
    const std::string suffix = std::string("/") + folder.name;
    const auto path = folder.path;
    const auto add = [&suffix](const std::string& name, auto run) {
      benchmark::RegisterBenchmark((name + suffix).c_str(), run)
          ->Repetitions(kRepetitions)
          ->ComputeStatistics("min", Fastest)
          ->Unit(benchmark::kMillisecond);
    };
    add("ItemCheck/alone", [path](benchmark::State& s) {
      CheckAlone(s, path(), RunItemCheck);
    });
    add("ItemCheck/click", [path](benchmark::State& s) {
      Click(s, path(), 1, Follow::kNothing);
    });
    add("ItemCheck/click_and_paint", [path](benchmark::State& s) {
      Click(s, path(), 1, Follow::kPaint);
    });
    add("NpcCheck/alone", [path](benchmark::State& s) {
      CheckAlone(s, path(), RunNpcCheck);
    });
    add("NpcCheck/click", [path](benchmark::State& s) {
      Click(s, path(), 2, Follow::kNothing);
    });
  }
}

}  // namespace
}  // namespace velkaro

int main(int argc, char** argv) {
  // Qt draws into memory: no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  velkaro::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
