// velkaro-check: the window's checks without the window, for scripts and CI.
//
// A run gathers the findings of the checks it was asked for, then writes
// them in the output form chosen (cli/report.h). Exit status: 0 when no list
// has a line, 1 when some list has, 2 when a check stopped with an error or
// the arguments are wrong. A failed check's error goes to standard error;
// json and sarif hold it in the report too, the other forms print the lists
// only when some check finished and `all` was asked for.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/error_report.h"
#include "checks/errors.h"
#include "checks/file_settle.h"
#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "checks/warnings.h"
#include "cli/baseline.h"
#include "cli/console.h"
#include "cli/finding_store.h"
#include "cli/output.h"
#include "cli/record_count.h"
#include "cli/report.h"

namespace {

using velkaro::Report;

// Error lines go to standard error, which is a terminal more often than
// the report is: a control byte in a folder's or a file's name is shown as
// \xNN there too, so that no name can recolour the terminal, set its title
// or forge a line. `lines` are joined by line ends; each is escaped alone.
void WriteError(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += "velkaro-check: ";
    text += velkaro::EscapeControls(line);
    text += '\n';
  }
  velkaro::WriteText(stderr, text, velkaro::TextBytes::kUtf8);
}

void WriteError(std::string_view line) { WriteError({line}); }

// The error line, and on Windows the system's words for its code below it:
// "velkaro-check: Windows says: The system cannot find the path specified."
void WriteCheckError(const velkaro::ErrorDescription& error) {
  const std::string line = velkaro::ErrorLine(error);
  if (error.system_message.empty()) {
    WriteError(line);
  } else {
    WriteError({line, "Windows says: " + error.system_message});
  }
}

struct CheckToRun {
  const char* name;  // "items" or "npcs"
  const char* words;  // for a message: "the item check"
  int first_list;
  std::vector<velkaro::Warning> (*lint)(velkaro::Env&);
};

velkaro::CheckFailure FailureOf(const CheckToRun& check, velkaro::Env& env,
                                const std::exception& e) {
  velkaro::CheckFailure failure;
  failure.check = check.name;
  if (const auto* io = dynamic_cast<const velkaro::IoError*>(&e)) {
    failure.code = io->code();
  }
  failure.description = velkaro::DescribeCheckError(env, e);
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
    failure.description.text =
        std::string("Not enough memory for ") + check.words + ".";
  }
  if (!failure.description.file.empty()) {
    failure.path = env.DiskPath(failure.description.file);
  }
  return failure;
}

// What one check adds to the report.
struct CheckOutcome {
  std::vector<int> lists;  // the lists it filled
  std::vector<velkaro::Warning> warnings;
  std::optional<velkaro::CheckFailure> failure;  // then no lists, no warnings
};

// Reads the check's files' warnings (when `warnings`) and runs the check
// into the store's lists (unless `lists` is false), in tables of its own.
// On an error its lists and warnings are dropped and the error is kept
// instead.
CheckOutcome RunCheck(const CheckToRun& check, bool lists, bool warnings,
                      velkaro::Env& env, int max_records,
                      velkaro::FindingStore& store) {
  const int a = check.first_list;
  CheckOutcome outcome;
  auto discard = [&] {
    for (int n = a; n < a + 3; ++n) store.Drop(n);
    outcome.warnings.clear();
  };
  try {
    // A file still being written is read once it is left alone, and the
    // reads start over when a file changed under them (file_settle.h).
    velkaro::SettlingEnv files(env);
    velkaro::ReadSettled(files, [&] {
      // The warnings first: their read of a file is done before the check's
      // tables fill, so the two never hold a long line at once.
      if (warnings) outcome.warnings = check.lint(files);
      if (lists) {
        velkaro::CheckTables tables(max_records);
        if (a == 1) {
          velkaro::RunItemCheck(files, tables, store.list(1), store.list(2),
                                store.list(3));
        } else {
          velkaro::RunNpcCheck(files, tables, store.list(4), store.list(5),
                               store.list(6));
        }
      }
    }, discard);
    if (lists) {
      for (int n = a; n < a + 3; ++n) outcome.lists.push_back(n);
    }
  } catch (const std::exception& e) {
    discard();
    outcome.failure = FailureOf(check, env, e);
  }
  return outcome;
}

// Runs the checks, the second (if any) beside the first on a thread of its
// own: they read different files into tables of their own and share only
// the store, so on a machine with two processors `all` takes about as long
// as its longer check. Where no thread can be had they run in turn.
std::vector<CheckOutcome> RunChecks(const std::vector<const CheckToRun*>& checks,
                                    bool lists, bool warnings,
                                    const std::string& folder, velkaro::Env& env,
                                    int max_records, velkaro::FindingStore& store) {
  std::vector<CheckOutcome> outcomes(checks.size());
  std::vector<std::exception_ptr> thrown(checks.size());
  auto run = [&](size_t i, velkaro::Env& env_of_run) {
    try {
      outcomes[i] = RunCheck(*checks[i], lists, warnings, env_of_run,
                             max_records, store);
    } catch (...) {
      thrown[i] = std::current_exception();
    }
  };
  std::unique_ptr<velkaro::Env> beside_env;
  std::thread beside;
  if (checks.size() == 2) {
    try {
      beside_env = velkaro::NewDiskEnv(folder);
      beside = std::thread(run, 1, std::ref(*beside_env));
    } catch (const std::exception&) {
      // No thread, or no memory for one: the checks run in turn.
    }
  }
  if (!checks.empty()) run(0, env);
  if (beside.joinable()) {
    beside.join();
  } else if (checks.size() == 2) {
    run(1, env);
  }
  for (const std::exception_ptr& e : thrown) {
    if (e) std::rethrow_exception(e);
  }
  return outcomes;
}

// The baseline in the file `path`; nothing, with what went wrong in *why,
// when it cannot be read or is no report. Never throws.
std::optional<velkaro::Baseline> ReadBaseline(const std::string& path,
                                              std::string* why) {
  try {
    std::unique_ptr<velkaro::InputFile> file = velkaro::OpenInputFile(path, why);
    if (file == nullptr) {
      *why = "cannot be read: " + *why;
      return std::nullopt;
    }
    return velkaro::Baseline::Read([&](char* buf, size_t n) {
      size_t got = 0;
      std::string error;
      if (!file->Read(buf, n, &got, &error)) {
        throw velkaro::BaselineError("cannot be read: " + error);
      }
      return got;
    });
  } catch (const velkaro::BaselineError& e) {
    *why = e.what();
  } catch (const std::bad_alloc&) {
    *why = "not enough memory to read it";
  }
  return std::nullopt;
}

// The files whose warnings a check reads.
std::vector<std::string_view> FilesOf(const CheckToRun& check) {
  if (check.first_list == 1) {
    return {"client\\armorgrp.txt", "client\\weapongrp.txt",
            "client\\etcitemgrp.txt", "Script\\Itemdata.txt",
            "client\\Itemname-e.txt"};
  }
  return {"Script\\npcdata.txt", "client\\npcgrp.txt"};
}

std::string FormatHelp() {
  std::string help = "Output form: ";
  for (size_t i = 0; i < velkaro::kOutputForms.size(); ++i) {
    const velkaro::OutputForm& form = velkaro::kOutputForms[i];
    if (i > 0) help += i + 1 == velkaro::kOutputForms.size() ? ", or " : ", ";
    help += std::string(form.name) + " (" + std::string(form.help) + ")";
  }
  return help;
}

int Run(int argc, char** argv) {
  CLI::App app{
      "Compares item and NPC ids and system names between the Script and "
      "client folders of FOLDER and lists every id that one side lacks and "
      "every name that differs.\n\nExit status: 0 no findings, 1 findings, "
      "2 error.",
      "velkaro-check"};
  app.allow_windows_style_options(false);  // "/data" is a folder
  std::vector<std::string> form_names;
  for (const velkaro::OutputForm& form : velkaro::kOutputForms) {
    form_names.emplace_back(form.name);
  }
  // The form names, one a line, for the bash completion, which the build
  // makes from them; not an option for users, so not in the help.
  if (argc == 2 && std::string_view(argv[1]) == "--list-formats") {
    std::string names;
    for (const std::string& name : form_names) names += name + "\n";
    return velkaro::WriteText(stdout, names, velkaro::TextBytes::kUtf8) ? 0 : 2;
  }
  std::string format = "text";
  bool raw = false;
  bool quiet = false;
  bool warnings = false;
  std::string baseline_file;
  std::string check;
  std::string folder = ".";
  int max_records = velkaro::kDefaultMaxRecords;
  app.add_option("--format", format, FormatHelp())
      ->check(CLI::IsMember(form_names));
  app.add_flag("--raw", raw,
               "Write the lines as the bytes the check made (Windows-1251) "
               "instead of UTF-8; json and sarif are always UTF-8");
  app.add_flag("-q,--quiet", quiet, "Print nothing; only the exit status tells");
  app.add_option("--max-records", max_records,
                 "Records each table holds (default 10000); a file with more "
                 "stops the check")
      ->transform(CLI::Validator(
          [](std::string& text) {
            std::string why;
            const auto n = velkaro::ParseRecordCount(text, &why);
            if (n) text = std::to_string(*n);
            return n ? std::string() : why;
          },
          "N"))
      ->option_text("N");
  app.add_flag("--warnings", warnings,
               "After the lists, the warnings of the files the checks read: "
               "records read in a way that was probably not meant");
  app.add_option("--baseline", baseline_file,
                 "Leave out the findings that FILE, an earlier --format json "
                 "report, holds (same list, same text); the exit status "
                 "counts what is left")
      ->option_text("FILE");
  app.add_option("CHECK", check,
                 "items (lists 1-3), npcs (lists 4-6), all, or lint (only the "
                 "warnings of all seven files)")
      ->required()
      ->check(CLI::IsMember({"items", "npcs", "all", "lint"}));
  app.add_option("FOLDER", folder,
                 "Folder holding Script and client (default: current folder)");
  app.set_version_flag("--version", std::string("velkaro-check ") +
                                        VELKARO_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help that cannot be written is a failure like any other output.
    return velkaro::WriteText(stdout, app.help(), velkaro::TextBytes::kUtf8) ? 0
                                                                            : 2;
  } catch (const CLI::CallForVersion& e) {
    return velkaro::WriteText(stdout, std::string(e.what()) + "\n",
                              velkaro::TextBytes::kUtf8)
               ? 0
               : 2;
  } catch (const CLI::ParseError& e) {
    std::string usage = "velkaro-check: " + velkaro::EscapeControls(e.what());
    usage += "\nTry 'velkaro-check --help' for more information.\n";
    velkaro::WriteText(stderr, usage, velkaro::TextBytes::kUtf8);
    return 2;
  }
  if (!velkaro::IsFolder(folder)) {
    if (!quiet) {
      WriteError(folder + (velkaro::Exists(folder) ? ": not a folder"
                                                  : ": no such folder"));
    }
    return 2;
  }

  std::optional<velkaro::Baseline> baseline;
  if (!baseline_file.empty()) {
    std::string why;
    baseline = ReadBaseline(baseline_file, &why);
    if (!baseline) {
      if (!quiet) WriteError(baseline_file + ": " + why);
      return 2;
    }
  }

  const velkaro::OutputForm& form = *velkaro::FindOutputForm(format);
  auto env = velkaro::NewDiskEnv(folder);
  velkaro::FindingStore store;
  Report report;
  report.folder = folder;
  report.version = VELKARO_VERSION;
  report.findings = &store;
  report.raw = raw && !form.utf8_always;
  report.lint = check == "lint";
  report.with_warnings = warnings && !report.lint;
  static constexpr CheckToRun kItems = {"items", "the item check", 1,
                                        velkaro::LintItemFiles};
  static constexpr CheckToRun kNpcs = {"npcs", "the NPC check", 4,
                                       velkaro::LintNpcFiles};
  std::vector<const CheckToRun*> checks;
  for (const CheckToRun* c : {&kItems, &kNpcs}) {
    if (check == c->name || check == "all" || check == "lint") checks.push_back(c);
  }
  std::vector<std::string_view> files_linted;  // whose warnings were read
  std::vector<CheckOutcome> outcomes =
      RunChecks(checks, !report.lint, report.shows_warnings(), folder, *env,
                max_records, store);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    CheckOutcome& outcome = outcomes[i];
    if (!outcome.failure && report.shows_warnings()) {
      for (std::string_view file : FilesOf(*checks[i])) files_linted.push_back(file);
    }
    report.lists.insert(report.lists.end(), outcome.lists.begin(),
                        outcome.lists.end());
    report.warnings.insert(report.warnings.end(),
                           std::make_move_iterator(outcome.warnings.begin()),
                           std::make_move_iterator(outcome.warnings.end()));
    if (outcome.failure) {
      report.failures.push_back(std::move(*outcome.failure));
      if (!quiet) WriteCheckError(report.failures.back().description);
    }
  }
  const bool failed = !report.failures.empty();
  if (baseline) {
    report.baseline = baseline->Apply(report.lists, store);
    report.baseline->file = baseline_file;
    if (report.shows_warnings()) {
      report.baseline->warnings_judged = true;
      baseline->ApplyToWarnings(report.warnings, files_linted, &*report.baseline);
    }
  }
  const bool several = check == "all" || check == "lint";

  try {
    for (const velkaro::Warning& w : report.warnings) store.File(w.file);
    for (velkaro::SourceFile& file : store.files()) {
      file.path = env->DiskPath(file.name);
    }
    // A form that is a document always says what happened; the others show
    // lists only, so a single failed check leaves them nothing to print.
    if (!quiet && (form.always_written || !failed || several)) {
      const velkaro::TextBytes bytes =
          report.raw ? velkaro::TextBytes::kCp1251 : velkaro::TextBytes::kUtf8;
      velkaro::Output out([bytes](std::string_view piece) {
        return velkaro::WriteText(stdout, piece, bytes);
      });
      form.write(report, out);
      if (!out.Finish()) {
        WriteError("cannot write the report");
        return 2;
      }
    }
  } catch (const std::bad_alloc&) {
    if (!quiet) WriteError("not enough memory to write the report");
    return 2;
  }
  if (failed) return 2;
  if (report.lint) return report.warnings.empty() ? 0 : 1;
  for (int number : report.lists) {
    if (!store.findings(number).empty()) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    velkaro::UseBinaryStreams();
    velkaro::Utf8Arguments args(argc, argv);
    return Run(args.argc(), args.argv());
  } catch (const std::bad_alloc&) {
    // Nothing left to build a message with: a fixed one.
    std::fputs("velkaro-check: not enough memory\n", stderr);
    return 2;
  }
}
