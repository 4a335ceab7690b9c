// A run's finished results, and the output forms that write them.
//
// Each form is one function from a Report to its output, chosen by name from
// kOutputForms; the --format option, its help and the bash completion's
// list are taken from that table. Lines are Windows-1251 bytes; each form
// converts what it shows.
//   text:  each list under the caption of its window label, with its count,
//          each line followed by the file and line of its record;
//   tsv:   "list number, tab, line" for each finding;
//   json:  one object: the folder, the version, the errors, the lists by
//          number, each finding with its record and that record's path;
//   gnu:   "PATH:LINE: TEXT", the form editors jump to;
//   github: a GitHub Actions workflow command per finding, warning and
//          error ("::error file=PATH,line=N,title=LIST::TEXT"), which the
//          pull request shows beside the line;
//   sarif: a SARIF 2.1.0 log, for code-scanning services;
//   codequality: a Code Quality report, for GitLab's merge requests;
//   junit: JUnit XML, for the test views of CI services.
// Warnings come after the lists, or alone for lint: in text grouped by file,
// in gnu as "PATH:LINE: warning: TEXT", in tsv as "w, kind, file, line,
// text" (tab-separated; the first column tells a warning from a list's
// line), in json as the key "warnings". The text form ends with the run's
// summary (cli/summary.h).
// A further check's lists (those of a data folder's velkaro.toml) are named
// by the check and their place, "skills.1" to "skills.3", where the built-in
// lists have their numbers 1 to 6: in text before the caption, in tsv as
// the first column, in json as the key, in sarif as the rule ("list-skills.1"),
// and in gnu after the line, in brackets.
// text and gnu show a control byte as \xNN unless raw; tsv keeps the bytes;
// json and sarif are always UTF-8 and escape them as JSON does.
#ifndef VELKARO_CLI_REPORT_H_
#define VELKARO_CLI_REPORT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_description.h"
#include "checks/checks_in_use.h"
#include "checks/error_report.h"
#include "checks/warnings.h"
#include "cli/finding_store.h"
#include "cli/output.h"

namespace velkaro {

// A check that stopped with an error, or an error of the further checks'
// file (then `check` is kCheckFileName and `line` its line).
struct CheckFailure {
  std::string check;            // "items", "skills", or "velkaro.toml"
  std::string path;             // the file's path on disk, empty when no file
  int64_t line = 0;             // in that file, from 1; 0 when none
  std::optional<int> code;      // the I/O error's code, when it is one
  ErrorDescription description;
};

// What a baseline took out of the lists, and out of the warnings when they
// are shown.
struct BaselineSummary {
  std::string file;      // as given
  int64_t left_out = 0;  // findings of this run that the baseline holds
  int64_t gone = 0;      // findings of the baseline that this run lacks
  bool warnings_judged = false;   // the run shows warnings
  int64_t warnings_left_out = 0;  // as left_out and gone, for warnings
  int64_t warnings_gone = 0;
};

// A further check's list, as the reports name it.
struct ListLabel {
  std::string key;      // "skills.1"
  std::string check;    // "skills"
  int place = 1;        // 1 to 3 among the check's lists
  std::string caption;  // Windows-1251
  const CheckDescription* description = nullptr;  // the check's, for help texts
};

// The labels of the further checks' lists, as `checks` names them.
std::vector<ListLabel> FurtherListLabels(const ChecksInUse& checks);

struct Report {
  std::string folder;   // as given
  std::string version;  // the program's
  // The lists of the checks that finished, in order, with their findings.
  std::vector<int> lists;
  const FindingStore* findings = nullptr;
  // `lint` shows the warnings alone; otherwise `with_warnings` adds them
  // after the lists.
  bool lint = false;
  bool with_warnings = false;
  std::vector<Warning> warnings;
  std::vector<CheckFailure> failures;
  std::optional<BaselineSummary> baseline;
  bool raw = false;  // text, tsv, gnu: the lines' own bytes
  // The further checks' lists, numbered on from 7 in this order: every
  // list of the checks in use, whether run or not.
  std::vector<ListLabel> further_lists;

  // "3" for a built-in list, "skills.1" for a further check's.
  std::string ListKey(int number) const;
  // The list's caption (Windows-1251).
  std::string_view ListCaption(int number) const;
  // "items-list-3", "skills-list-1": a name for a list's SARIF rule.
  std::string ListRuleName(int number) const;
  const ListLabel* FurtherList(int number) const;
  // The check that fills the list.
  const CheckDescription& CheckOf(int number) const;
  // Whether `failure` is an error of the further checks' file.
  static bool IsCheckFileError(const CheckFailure& failure);

  const FindingVector& list(int number) const {
    return findings->findings(number);
  }
  bool shows_warnings() const { return lint || with_warnings; }
  // The path on disk of the data file `name` (a warning's file), as far as
  // the run found it.
  std::string_view PathOf(std::string_view name) const {
    const SourceFile* file = findings->Find(name);
    return file != nullptr ? std::string_view(file->path) : name;
  }
};

class JsonWriter;

// The baseline's figures as a JSON object: "file", "left_out", "gone", and
// where warnings are shown "warnings_left_out" and "warnings_gone"; the
// json report and the SARIF log's run properties both hold it.
void PutBaselineSummary(JsonWriter& json, const BaselineSummary& summary);

// `path` as a repository names it: '/' between folders, no leading "./".
// Code Quality and GitHub find a report's files so.
std::string RepositoryPath(std::string_view path);

// 128 bits of FNV-1a of `bytes` as 32 hex digits: a fingerprint that
// issues of one report never share by chance.
std::string Fingerprint(std::string_view bytes);

// An error's text with what is missing: "File not found. There is no file
// npcdata.txt in /data/game/Script."
std::string ErrorText(const ErrorDescription& description);

using FormWriter = void (*)(const Report& report, Output& out);

struct OutputForm {
  std::string_view name;
  std::string_view help;  // a few words for --help
  FormWriter write;
  bool utf8_always;       // --raw does not change it
  bool always_written;    // a document: written also when a check stopped
};

void WriteText(const Report& report, Output& out);
void WriteTsv(const Report& report, Output& out);
void WriteJson(const Report& report, Output& out);
void WriteGnu(const Report& report, Output& out);
void WriteSarif(const Report& report, Output& out);
void WriteCodeQuality(const Report& report, Output& out);
void WriteJunit(const Report& report, Output& out);
void WriteGithub(const Report& report, Output& out);

// The SARIF rule of a list of the report: "list-1" to "list-6" for the
// built-in lists, "list-skills.1" for a further check's.
std::string SarifRuleId(const Report& report, int list);

inline constexpr std::array<OutputForm, 8> kOutputForms = {{
    {"text", "for people: each line with its file and line, and a summary",
     WriteText, false, false},
    {"tsv", "list number (w for a warning), tab, line", WriteTsv, false,
     false},
    {"json", "one report object", WriteJson, true, true},
    {"gnu", "PATH:LINE: TEXT, for editors", WriteGnu, false, false},
    {"sarif", "a SARIF 2.1.0 log, for code scanning", WriteSarif, true, true},
    {"codequality", "a Code Quality report, for GitLab", WriteCodeQuality,
     true, true},
    {"junit", "JUnit XML, for CI test views", WriteJunit, true, true},
    {"github", "GitHub Actions workflow commands, for pull requests",
     WriteGithub, true, true},
}};

// The form named `name`, or null.
const OutputForm* FindOutputForm(std::string_view name);

}  // namespace velkaro

#endif  // VELKARO_CLI_REPORT_H_
