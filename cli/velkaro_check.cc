// velkaro-check: the window's checks without the window, for scripts and CI.
//
// Exit status: 0 when no list has a line, 1 when some list has, 2 when a
// check stopped with an error or the arguments are wrong. A single check
// that fails writes only to standard error; `all` runs both checks and
// prints the lists of the one that finished.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "checks/cp1251.h"
#include "checks/env.h"
#include "checks/error_report.h"
#include "checks/errors.h"
#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "checks/finding.h"
#include "cli/console.h"
#include "cli/report.h"

namespace {

using velkaro::ReportedList;

using Check = void (*)(velkaro::ResultList&, velkaro::ResultList&,
                       velkaro::ResultList&, velkaro::Env&);

void WriteError(const std::string& message) {
  std::string text = "velkaro-check: " + message + "\n";
  velkaro::WriteText(stderr, text, velkaro::TextBytes::kUtf8);
}

// The error line, and on Windows the system's words for its code below it.
void WriteCheckError(const velkaro::ErrorDescription& error) {
  std::string text = velkaro::ErrorLine(error);
  if (!error.system_message.empty()) {
    text += "\nvelkaro-check: " + error.system_message;
  }
  WriteError(text);
}

// Runs `check` and adds its three lists, numbered from `first`, to *out.
// On an error drops them, writes the error to standard error (unless quiet)
// and returns false.
bool RunCheck(Check check, int first, velkaro::Env& env, bool quiet,
              velkaro::ReportStyle& style, std::vector<ReportedList>* out) {
  for (int n = first; n < first + 3; ++n) out->emplace_back(n, style);
  auto lists = out->end() - 3;
  try {
    check(lists[0], lists[1], lists[2], env);
  } catch (const std::exception& e) {
    out->erase(lists, out->end());
    if (!quiet) WriteCheckError(velkaro::DescribeCheckError(env, e));
    return false;
  }
  return true;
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
  bool quiet = false;
  std::string check;
  std::string folder = ".";
  app.add_option("--format", format,
                 "Output form: text (for people: each line with its file and "
                 "line), tsv (list number, tab, line), json, or gnu "
                 "(PATH:LINE: TEXT, for editors)")
      ->check(CLI::IsMember({"text", "tsv", "json", "gnu"}));
  app.add_flag("--raw", raw,
               "Write the lines as the bytes the check made (Windows-1251) "
               "instead of UTF-8; json is always UTF-8");
  app.add_flag("-q,--quiet", quiet, "Print nothing; only the exit status tells");
  app.add_option("CHECK", check, "items (lists 1-3), npcs (lists 4-6) or all")
      ->required()
      ->check(CLI::IsMember({"items", "npcs", "all"}));
  app.add_option("FOLDER", folder,
                 "Folder holding Script and client (default: current folder)");
  app.set_version_flag("--version", std::string("velkaro-check ") +
                                        VELKARO_VERSION);
  try {
    app.parse(args.argc(), args.argv());
  } catch (const CLI::CallForHelp&) {
    // Help that cannot be written is a failure like any other output.
    return velkaro::WriteText(stdout, app.help(), velkaro::TextBytes::kUtf8)
               ? 0
               : 2;
  } catch (const CLI::CallForVersion& e) {
    return velkaro::WriteText(stdout, std::string(e.what()) + "\n",
                              velkaro::TextBytes::kUtf8)
               ? 0
               : 2;
  } catch (const CLI::ParseError& e) {
    WriteError(std::string(e.what()) +
               "\nTry 'velkaro-check --help' for more information.");
    return 2;
  }

  if (!velkaro::IsFolder(folder)) {
    if (!quiet) {
      WriteError(folder + (velkaro::Exists(folder) ? ": not a folder"
                                                  : ": no such folder"));
    }
    return 2;
  }

  auto env = velkaro::NewDiskEnv(folder);
  velkaro::ReportStyle style;
  style.format = format == "json"  ? velkaro::ReportFormat::kJson
                 : format == "tsv" ? velkaro::ReportFormat::kTsv
                 : format == "gnu" ? velkaro::ReportFormat::kGnu
                                   : velkaro::ReportFormat::kText;
  style.raw = raw;
  style.disk_path = [&](const std::string& name) { return env->DiskPath(name); };
  std::vector<ReportedList> lists;
  lists.reserve(6);  // the checks write into them in place
  bool failed = false;
  if (check == "items" || check == "all") {
    failed |= !RunCheck(velkaro::RunItemCheck, 1, *env, quiet, style, &lists);
    // Its findings are out; the NPC check's tables take over the memory.
    velkaro::ReleaseItemTables();
  }
  if (check == "npcs" || check == "all") {
    failed |= !RunCheck(velkaro::RunNpcCheck, 4, *env, quiet, style, &lists);
  }

  if (!quiet && !(failed && check != "all")) {
    const velkaro::TextBytes bytes = raw && format != "json"
                                         ? velkaro::TextBytes::kCp1251
                                         : velkaro::TextBytes::kUtf8;
    if (!velkaro::WriteReport(lists, style, [bytes](const std::string& piece) {
          return piece.empty() || velkaro::WriteText(stdout, piece, bytes);
        })) {
      WriteError("cannot write the report");
      return 2;
    }
  }
  if (failed) return 2;
  for (const ReportedList& list : lists) {
    if (list.size() > 0) return 1;
  }
  return 0;
}
