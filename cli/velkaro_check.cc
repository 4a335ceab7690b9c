// velkaro-check: the window's checks without the window, for scripts and CI.
//
// A run gathers the findings of the checks it was asked for, then writes
// them in the output form chosen (cli/report.h). Exit status: 0 when no list
// has a line, 1 when some list has, 2 when a check stopped with an error or
// the arguments are wrong. A failed check's error goes to standard error;
// the forms that are documents (json, sarif, codequality, junit) hold it in
// the report too, the others print the lists only when some check finished
// and `all` was asked for. The report goes to standard output or, with
// --output, to a file that only a whole report replaces; the summary line
// ends the text form and goes to standard error beside gnu and a file.

#include <CLI/CLI.hpp>
#include <algorithm>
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

#include "checks/check_description.h"
#include "checks/check_file.h"
#include "checks/check_runner.h"
#include "checks/checks_in_use.h"
#include "checks/env.h"
#include "checks/error_report.h"
#include "checks/errors.h"
#include "checks/warnings.h"
#include "cli/baseline.h"
#include "cli/console.h"
#include "cli/finding_store.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "cli/record_count.h"
#include "cli/report.h"
#include "cli/summary.h"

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

using velkaro::CheckInUse;

velkaro::CheckFailure FailureOf(const CheckInUse& check, velkaro::Env& env,
                                const std::exception& e) {
  velkaro::CheckFailure failure;
  failure.check = check.check->name;
  if (const auto* io = dynamic_cast<const velkaro::IoError*>(&e)) {
    failure.code = io->code();
  }
  failure.description = velkaro::DescribeCheckError(env, e);
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
    failure.description.text =
        "Not enough memory for " + std::string(check.check->title) + ".";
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

// Runs the checks at `places` through the one runner, into the store's
// lists (unless `lists` is false) and their warnings (when `warnings`).
// The checks after the first read beside it on a thread of their own, with
// an Env of their own, so that on a machine with two processors `all` takes
// about as long as its longer part.
std::vector<CheckOutcome> RunChecks(velkaro::CheckRun& run,
                                    const std::vector<size_t>& places,
                                    bool lists, bool warnings,
                                    const std::string& folder, velkaro::Env& env,
                                    int max_records, velkaro::FindingStore& store) {
  std::vector<CheckOutcome> outcomes(places.size());
  std::vector<velkaro::CheckOutput> outputs(places.size());
  for (size_t i = 0; i < places.size(); ++i) {
    const int a = run.checks()[places[i]].first_list;
    if (lists) {
      outputs[i].lists = {&store.list(a), &store.list(a + 1), &store.list(a + 2)};
      outputs[i].discard = [&store, a] {
        for (int n = a; n < a + 3; ++n) store.Drop(n);
      };
    }
    if (warnings || !lists) outputs[i].warnings = &outcomes[i].warnings;
  }
  std::unique_ptr<velkaro::Env> beside;
  if (places.size() >= 2) {
    try {
      beside = velkaro::NewDiskEnv(folder);
    } catch (const std::exception&) {
      // No memory for it: the checks run in turn.
    }
  }
  velkaro::RunTables tables(max_records, nullptr,
                            velkaro::RunTables::Keep::kUntilTheCheckEnds);
  const std::vector<std::exception_ptr> errors =
      run.Run(places, tables, outputs, nullptr, beside.get());
  for (size_t i = 0; i < places.size(); ++i) {
    const CheckInUse& check = run.checks()[places[i]];
    if (!errors[i]) {
      if (lists) {
        for (int n = check.first_list; n < check.first_list + 3; ++n) {
          outcomes[i].lists.push_back(n);
        }
      }
      continue;
    }
    try {
      std::rethrow_exception(errors[i]);
    } catch (const std::exception& e) {
      outcomes[i].failure = FailureOf(check, env, e);
    }
  }
  return outcomes;
}

// Writes the report in `form` to standard output, or to the file
// `output_path` when one is given (see cli/output_file.h); false with what
// went wrong in *why: "cannot write the report: No space left on device".
bool WriteReport(const velkaro::OutputForm& form, const Report& report,
                 const std::string& output_path, std::string* why) {
  std::string cause;
  std::unique_ptr<velkaro::OutputFile> file;
  if (!output_path.empty()) {
    file = velkaro::OutputFile::Create(output_path, &cause);
    if (file == nullptr) {
      *why = "cannot write the report to " + output_path + ": " + cause;
      return false;
    }
  }
  const velkaro::TextBytes bytes =
      report.raw ? velkaro::TextBytes::kCp1251 : velkaro::TextBytes::kUtf8;
  velkaro::Output out([&](std::string_view piece) {
    return file != nullptr ? file->Write(piece, &cause)
                           : velkaro::WriteText(stdout, piece, bytes, &cause);
  });
  form.write(report, out);
  if (!out.Finish() || (file != nullptr && !file->Commit(&cause))) {
    *why = "cannot write the report" +
           (file != nullptr ? " to " + output_path : std::string()) + ": " +
           cause;
    return false;
  }
  return true;
}

// The help or the version, which are output like a report: when they
// cannot be written the caller must not take it for success.
int WriteInformation(const std::string& text, const char* what) {
  std::string cause;
  if (velkaro::WriteText(stdout, text, velkaro::TextBytes::kUtf8, &cause)) {
    return 0;
  }
  WriteError(std::string("cannot write the ") + what + ": " + cause);
  return 2;
}

// The checks in use, one a line: the name, its lists and its files.
std::string CheckListing(const velkaro::ChecksInUse& checks) {
  std::string text;
  for (const CheckInUse& c : checks.checks()) {
    text += std::string(c.check->name) + " (" + std::string(c.check->title) +
            "), lists ";
    for (int n = c.first_list; n < c.first_list + 3; ++n) {
      text += checks.ListKey(n) + (n + 1 < c.first_list + 3 ? ", " : ": ");
    }
    bool first = true;
    velkaro::ForEachFileOf(*c.check, [&](std::string_view file) {
      text += first ? "" : ", ";
      text += file;  // further checks' names are UTF-8, the built-ins' ASCII
      first = false;
    });
    text += "\n";
  }
  return text;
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

// The further checks' file `path`, read as a baseline is (a file or a
// pipe, never a device), up to one byte past kMaxCheckFileSize: the parse
// refuses a larger file as it refuses such a velkaro.toml, and nothing more
// of it is read.
bool ReadChecksFile(const std::string& path, std::string* bytes,
                    std::string* why) {
  std::unique_ptr<velkaro::InputFile> file = velkaro::OpenInputFile(path, why);
  if (file == nullptr) return false;
  std::string block(64 * 1024, '\0');
  for (size_t got = 1; got > 0 && bytes->size() <= velkaro::kMaxCheckFileSize;) {
    if (!file->Read(block.data(), block.size(), &got, why)) return false;
    bytes->append(block.data(), got);
  }
  return true;
}

// The files whose warnings a check reads.
std::vector<std::string_view> FilesOf(const CheckInUse& check) {
  std::vector<std::string_view> files;
  velkaro::ForEachFileOf(*check.check,
                         [&](std::string_view file) { files.push_back(file); });
  return files;
}

// Every file the run may read: the further checks' file, the baseline and
// the files of every check in use, as paths on disk.
std::vector<std::string> InputsOf(const velkaro::ChecksInUse& checks,
                                  const std::string& checks_file,
                                  const std::string& baseline_file,
                                  velkaro::Env& env) {
  std::vector<std::string> inputs = {
      checks_file.empty() ? env.DiskPath(velkaro::kCheckFileName) : checks_file};
  if (!baseline_file.empty()) inputs.push_back(baseline_file);
  for (const CheckInUse& c : checks.checks()) {
    for (std::string_view file : FilesOf(c)) inputs.push_back(env.DiskPath(std::string(file)));
  }
  return inputs;
}

// The input that is the very file at `path` (through links, other names
// and letter case: compared by the system's identity of files), if any.
std::optional<std::string> InputAt(const std::string& path,
                                   const std::vector<std::string>& inputs) {
  const std::optional<velkaro::FileIdentity> output = velkaro::IdentityOf(path);
  if (!output) return std::nullopt;
  for (const std::string& input : inputs) {
    if (velkaro::IdentityOf(input) == output) return input;
  }
  return std::nullopt;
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
  std::string output_path;
  std::string check;
  std::string folder = ".";
  int max_records = velkaro::kDefaultMaxRecords;
  app.add_option("--format", format, FormatHelp())
      ->check(CLI::IsMember(form_names));
  app.add_flag("--raw", raw,
               "Write the lines as the bytes the check made (Windows-1251) "
               "instead of UTF-8 (text, tsv, gnu; the others are always "
               "UTF-8)");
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
  const auto add_file_option = [&](const char* name, std::string& path,
                                   const char* help) {
    app.add_option(name, path, help)->option_text("FILE");
  };
  add_file_option("--baseline", baseline_file,
                  "Leave out the findings that FILE, an earlier --format json "
                  "report, holds (same list, same text); the exit status "
                  "counts what is left");
  add_file_option("--output", output_path,
                  "Write the report to FILE instead of standard output; FILE "
                  "is replaced only by a whole report, and the summary goes "
                  "to standard error");
  std::string checks_file;
  add_file_option("--checks", checks_file,
                  "Take the further checks from FILE instead of the data "
                  "folder's velkaro.toml; the files they name are still "
                  "inside FOLDER");
  app.add_option("CHECK", check,
                 "items (lists 1-3), npcs (lists 4-6), the name of a further "
                 "check of velkaro.toml, all (the built-in checks, then the "
                 "further ones), lint (only the warnings of every check's "
                 "files), or checks (list the checks and their files)")
      ->required();
  app.add_option("FOLDER", folder,
                 "Folder holding Script and client (default: current folder)");
  app.set_version_flag("--version", std::string("velkaro-check ") +
                                        VELKARO_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return WriteInformation(app.help(), "help");
  } catch (const CLI::CallForVersion& e) {
    return WriteInformation(std::string(e.what()) + "\n", "version");
  } catch (const CLI::ParseError& e) {
    std::string usage = "velkaro-check: " + velkaro::EscapeControls(e.what());
    usage += "\nTry 'velkaro-check --help' for more information.\n";
    velkaro::WriteText(stderr, usage, velkaro::TextBytes::kUtf8);
    return 2;
  }
  // Every path shown with the system's separator, from the folder on.
  for (std::string* path : {&folder, &output_path, &baseline_file, &checks_file}) {
    *path = velkaro::NativePath(std::move(*path));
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

  // The further checks. A file with an error gives none, and the run ends
  // with status 2 once the built-in checks have run and printed.
  velkaro::CheckRun run(*env);
  bool check_file_failed = false;
  // A --checks file that cannot be read, an error of the file as its own.
  std::vector<velkaro::CheckFileError> unread_checks_file;
  if (checks_file.empty()) {
    run.ReadCheckFile();
  } else {
    std::string bytes, why;
    try {
      if (!ReadChecksFile(checks_file, &bytes, &why)) {
        unread_checks_file.push_back({checks_file, 0, "cannot be read: " + why});
      } else {
        run.UseCheckFile(velkaro::CheckFile::Parse(bytes, checks_file));
      }
    } catch (const std::bad_alloc&) {
      unread_checks_file.push_back({checks_file, 0, "not enough memory to read it"});
    }
  }
  std::vector<velkaro::CheckFileError> check_file_errors = unread_checks_file;
  check_file_errors.insert(check_file_errors.end(), run.CheckFileErrors().begin(),
                           run.CheckFileErrors().end());
  for (const velkaro::CheckFileError& e : check_file_errors) {
    if (!quiet) WriteError(e.Text());
    check_file_failed = true;
  }
  const velkaro::ChecksInUse& in_use = run.checks();
  const bool known = check == "all" || check == "lint" || check == "checks" ||
                     in_use.Find(check) != nullptr;
  if (!known) {
    // After an error of the further checks' file the name may be one of
    // its checks: the file's error has said what is wrong.
    if (check_file_failed) return 2;
    if (!quiet) {
      const std::string what =
          "CHECK: " + check + " is not a check (items, npcs, all, lint, checks" +
          (in_use.size() == velkaro::kBuiltInChecks.size()
               ? std::string()
               : " or a check of the further checks' file") +
          ")";
      velkaro::WriteText(stderr,
                         "velkaro-check: " + velkaro::EscapeControls(what) +
                             "\nTry 'velkaro-check --help' for more information.\n",
                         velkaro::TextBytes::kUtf8);
    }
    return 2;
  }

  velkaro::FindingStore store(static_cast<int>(in_use.lists().size()));
  Report report;
  report.folder = folder;
  report.version = VELKARO_VERSION;
  report.findings = &store;
  report.raw = raw && !form.utf8_always;
  report.lint = check == "lint";
  report.with_warnings = warnings && !report.lint;
  report.further_lists = velkaro::FurtherListLabels(in_use);
  // The errors of the further checks' file from `first` on, those of
  // velkaro.toml changed since it was read: the checks run or listed may
  // not be those it now describes.
  const auto say_check_file_errors_from = [&](size_t first) {
    for (size_t i = first; i < run.CheckFileErrors().size(); ++i) {
      if (!quiet) WriteError(run.CheckFileErrors()[i].Text());
      check_file_failed = true;
    }
  };
  if (check == "checks") {
    const bool written =
        quiet || WriteInformation(CheckListing(in_use), "list of checks") == 0;
    const size_t errors_before = run.CheckFileErrors().size();
    run.LookAtCheckFileAgain();
    say_check_file_errors_from(errors_before);
    return written && !check_file_failed ? 0 : 2;
  }
  std::vector<size_t> places;
  for (size_t i = 0; i < in_use.size(); ++i) {
    if (check == in_use[i].check->name || check == "all" || check == "lint") {
      places.push_back(i);
    }
  }
  // A report must never take the place of what the run reads.
  if (!output_path.empty()) {
    if (std::optional<std::string> input =
            InputAt(output_path, InputsOf(in_use, checks_file, baseline_file, *env))) {
      if (!quiet) {
        WriteError("cannot write the report to " + output_path + ": it is " +
                   *input + ", which the run reads");
      }
      return 2;
    }
  }
  std::vector<std::string_view> files_linted;  // whose warnings were read
  const size_t errors_before = run.CheckFileErrors().size();
  std::vector<CheckOutcome> outcomes =
      RunChecks(run, places, !report.lint, report.shows_warnings(), folder,
                *env, max_records, store);
  say_check_file_errors_from(errors_before);  // Run looked again at its end
  for (size_t i = 0; i < outcomes.size(); ++i) {
    CheckOutcome& outcome = outcomes[i];
    if (!outcome.failure && report.shows_warnings()) {
      for (std::string_view file : FilesOf(in_use[places[i]])) files_linted.push_back(file);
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
  // A check that stopped leaves a single-check run nothing to print; an
  // error of the further checks' file does not stop the built-in checks.
  const bool check_failed = !report.failures.empty();
  const bool failed = check_failed || check_file_failed;
  // The documents hold the file's errors beside the checks' own, those of
  // its change while the checks ran too.
  check_file_errors = unread_checks_file;
  check_file_errors.insert(check_file_errors.end(), run.CheckFileErrors().begin(),
                           run.CheckFileErrors().end());
  for (const velkaro::CheckFileError& e : check_file_errors) {
    velkaro::CheckFailure failure;
    failure.check = velkaro::kCheckFileName;
    failure.path = e.file;
    failure.line = e.line;
    failure.description.text = e.Text();
    report.failures.push_back(std::move(failure));
  }
  if (baseline) {
    report.baseline = baseline->Apply(report.lists, store, report.further_lists);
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
    // A report for a file is written also under -q, which silences the
    // terminal only.
    const bool to_file = !output_path.empty();
    if ((!quiet || to_file) && (form.always_written || !check_failed || several)) {
      std::string why;
      if (!WriteReport(form, report, output_path, &why)) {
        if (!quiet) WriteError(why);
        return 2;
      }
    }
    // The summary goes beside a report that is not for a person's eyes on
    // the terminal: gnu's lines feed an editor, github's the runner, and a
    // file is not seen.
    if (!quiet && (to_file || form.write == velkaro::WriteGnu ||
                   form.write == velkaro::WriteGithub)) {
      velkaro::WriteText(stderr, velkaro::SummaryLine(report) + "\n",
                         velkaro::TextBytes::kUtf8);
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
