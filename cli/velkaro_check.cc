// velkaro-check: the window's checks without the window, for scripts and CI.
//
// Exit status: 0 when no list has a line, 1 when some list has, 2 when a
// check stopped with an error or the arguments are wrong. On an error only
// standard error is written.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "checks/cp1251.h"
#include "checks/env.h"
#include "checks/errors.h"
#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "checks/result_list.h"
#include "cli/console.h"
#include "cli/report.h"

namespace {

using velkaro::ReportedList;

using Check = void (*)(velkaro::ResultList&, velkaro::ResultList&,
                       velkaro::ResultList&, velkaro::Env&);

// Runs `check` and adds its three lists, numbered from `first`, to *out.
void RunCheck(Check check, int first, velkaro::Env& env,
              std::vector<ReportedList>* out) {
  velkaro::LineList a, b, c;
  check(a, b, c, env);
  out->push_back({first, std::move(a.lines)});
  out->push_back({first + 1, std::move(b.lines)});
  out->push_back({first + 2, std::move(c.lines)});
}

int Fail(const std::string& message) {
  std::string text = "velkaro-check: " + message + "\n";
  velkaro::WriteText(stderr, text, velkaro::TextBytes::kUtf8);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  velkaro::UseBinaryStreams();
  velkaro::Utf8Arguments args(argc, argv);
  CLI::App app{
      "Compares item and NPC ids and system names between the Script and "
      "client folders of FOLDER and lists every id that one side lacks and "
      "every name that differs.\n\nExit status: 0 no findings, 1 findings, "
      "2 error.",
      "velkaro-check"};
  app.allow_windows_style_options(false);  // "/data" is a folder
  std::string format = "text";
  bool raw = false;
  std::string check;
  std::string folder = ".";
  app.add_option("--format", format, "Output form: text (for people), tsv "
                 "(list number, tab, line) or json")
      ->check(CLI::IsMember({"text", "tsv", "json"}));
  app.add_flag("--raw", raw,
               "Write the lines as the bytes the check made (Windows-1251) "
               "instead of UTF-8; json is always UTF-8");
  app.add_option("CHECK", check, "items (lists 1-3), npcs (lists 4-6) or all")
      ->required()
      ->check(CLI::IsMember({"items", "npcs", "all"}));
  app.add_option("FOLDER", folder,
                 "Folder holding Script and client (default: current folder)");
  app.set_version_flag("--version", std::string("velkaro-check ") +
                                        VELKARO_VERSION);
  try {
    app.parse(args.argc(), args.argv());
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "velkaro-check: " << e.what() << "\n\n" << app.help();
    return 2;
  }

  if (!velkaro::IsFolder(folder)) {
    return Fail(folder + ": no such folder");
  }

  std::vector<ReportedList> lists;
  auto env = velkaro::NewDiskEnv(folder);
  try {
    if (check == "items" || check == "all") {
      RunCheck(velkaro::RunItemCheck, 1, *env, &lists);
    }
    if (check == "npcs" || check == "all") {
      RunCheck(velkaro::RunNpcCheck, 4, *env, &lists);
    }
  } catch (const velkaro::IoError& e) {
    return Fail(velkaro::Cp1251ToUtf8(e.file() + ": " +
                                      velkaro::WithFullStop(e.what())));
  } catch (const std::exception& e) {
    return Fail(velkaro::Cp1251ToUtf8(velkaro::WithFullStop(e.what())));
  }

  std::string output = format == "json"  ? velkaro::FormatJson(lists)
                       : format == "tsv" ? velkaro::FormatTsv(lists, raw)
                                         : velkaro::FormatText(lists, raw);
  if (!velkaro::WriteText(stdout, output,
                          raw && format != "json" ? velkaro::TextBytes::kCp1251
                                                  : velkaro::TextBytes::kUtf8)) {
    return Fail("cannot write the report");
  }
  for (const ReportedList& list : lists) {
    if (!list.lines.empty()) return 1;
  }
  return 0;
}
