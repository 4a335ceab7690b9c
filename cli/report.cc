/*
 * Writes a Report as text, tsv, gnu or json, and names its lists. Numbers up to
 * kResultLists.size() are built-in lists, and higher ones index further_lists through FurtherList;
 * ListKey, ListCaption, ListRuleName and CheckOf each try FurtherList before falling back to the
 * built-in tables. Each writer walks report.lists in order, then the warnings when
 * shows_warnings() holds. Text and json then add the baseline's figures, and text adds a summary
 * line.
 */
#include "cli/report.h"

#include <cstdint>

#include "checks/check_file.h"
#include "checks/list_info.h"
#include "cli/json_writer.h"
#include "cli/summary.h"

namespace velkaro {

namespace {

// "Script\Itemdata.txt, line 12", and for a mismatch the client record too.
void PutWhereabouts(Output& out, int list, const StoredFinding& f) {
  out.PutEscaped(f.file().name);
  out.Put(", line ");
  out.PutNumber(f.line());
  // Only mismatch lists pair a record with a client record; other lists show the one place.
  if (IsMismatchList(list)) {
    if (f.client_file() != nullptr) {
      out.Put("; client: ");
      out.PutEscaped(f.client_file()->name);
      out.Put(", line ");
      out.PutNumber(f.client_line());
    } else {
      out.Put("; no client record with this id");
    }
  }
}

// The warnings, grouped by file: the file's name and count, then each
// warning with its line and kind.
void PutTextWarnings(const Report& report, Output& out, bool first) {
  size_t i = 0;
  const auto& warnings = report.warnings;
  // Lint with no warnings says so in one line; outside lint, an empty vector prints nothing at
  // all.
  if (warnings.empty() && report.lint) {
    out.Put("No warnings\n");
    return;
  }
  while (i < warnings.size()) {
    // A group is a run of neighbouring warnings with the same file, so a file that comes back
    // after another gets a second heading: the grouping follows the order of report.warnings.
    size_t end = i;
    while (end < warnings.size() && warnings[end].file == warnings[i].file) ++end;
    // first is true only while nothing has been written yet, so a blank line parts each group from
    // what came before.
    if (!first) out.Put('\n');
    first = false;
    out.Put("Warnings in ");
    out.PutEscaped(warnings[i].file);
    out.Put(": ");
    out.PutNumber(static_cast<int64_t>(end - i));
    out.Put('\n');
    for (; i < end; ++i) {
      out.Put("    line ");
      out.PutNumber(warnings[i].line);
      out.Put(": ");
      out.PutShown(warnings[i].text, report.raw, !report.raw);
      out.Put(" (");
      out.Put(WarningKindName(warnings[i].kind));
      out.Put(")\n");
    }
  }
}

// "3 known findings left out; 1 in the baseline no longer occur".
void PutBaselineCounts(Output& out, std::string_view what, int64_t left_out,
                       int64_t gone) {
  out.PutNumber(left_out);
  out.Put(" known ");
  out.Put(what);
  // Only a count of exactly 1 takes the singular; 0 reads "0 known findings left out".
  out.Put(left_out == 1 ? " left out; " : "s left out; ");
  out.PutNumber(gone);
  out.Put(" in the baseline no longer occur\n");
}

void PutBaselineLine(const Report& report, Output& out, bool first) {
  if (!report.baseline) return;
  const BaselineSummary& b = *report.baseline;
  if (!first) out.Put('\n');
  // Lint shows no lists, so only the warnings' counts can follow there.
  if (!report.lint) PutBaselineCounts(out, "finding", b.left_out, b.gone);
  if (b.warnings_judged) {
    PutBaselineCounts(out, "warning", b.warnings_left_out, b.warnings_gone);
  }
}

}  // namespace

std::vector<ListLabel> FurtherListLabels(const ChecksInUse& checks) {
  std::vector<ListLabel> labels;
  for (const ListName& list : checks.lists()) {
    // Built-in checks already own the first lists, so only further checks get labels, in the order
    // checks.lists() gives; that order sets their numbers.
    if (checks[list.check_place].built_in) continue;
    labels.push_back({list.key, std::string(list.check), list.place,
                      std::string(list.caption), checks[list.check_place].check});
  }
  return labels;
}

const ListLabel* Report::FurtherList(int number) const {
  // With six built-in lists, number 7 gives i = 0 and number 9 gives i = 2. A number of 6 or less
  // makes the subtraction negative, and the first test turns it away before i is used.
  const size_t i = static_cast<size_t>(number - static_cast<int>(kResultLists.size()) - 1);
  return number > static_cast<int>(kResultLists.size()) && i < further_lists.size()
             ? &further_lists[i]
             : nullptr;
}

const CheckDescription& Report::CheckOf(int number) const {
  const ListLabel* label = FurtherList(number);
  if (label != nullptr && label->description != nullptr) return *label->description;
  // Built-in lists come three to a check: list 5 gives (5 - 1) / 3 = 1, the second check. A
  // further list whose label has no description also ends here, and the modulo keeps any number
  // inside the table.
  return *kBuiltInChecks[static_cast<size_t>((number - 1) / 3) % kBuiltInChecks.size()];
}

bool Report::IsCheckFileError(const CheckFailure& failure) {
  // No check may have this name: a check's name has no '.'.
  return failure.check == kCheckFileName;
}

std::string RepositoryPath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  while (out.size() > 2 && out[0] == '.' && out[1] == '/') out.erase(0, 2);
  return out;
}

std::string Fingerprint(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Two FNV-1a runs share one prime but start from different values, so the two halves differ;
  // empty input returns those starting values in hex.
  uint64_t a = 0xcbf29ce484222325ull, b = 0x6c62272e07bb0142ull;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    a = (a ^ c) * 0x100000001b3ull;
    b = (b ^ c) * 0x100000001b3ull;
  }
  std::string hex;
  for (const uint64_t h : {a, b}) {
    // Each 64-bit hash gives 16 digits, highest nibble first, so the result always has 32.
    for (int shift = 60; shift >= 0; shift -= 4) hex += kHex[(h >> shift) & 15];
  }
  return hex;
}

std::string Report::ListKey(int number) const {
  const ListLabel* label = FurtherList(number);
  // A built-in list's key is its number, "3" for list 3.
  return label != nullptr ? label->key : std::to_string(number);
}

std::string_view Report::ListCaption(int number) const {
  const ListLabel* label = FurtherList(number);
  return label != nullptr ? std::string_view(label->caption)
                          : ResultListOf(number).caption;
}

std::string Report::ListRuleName(int number) const {
  const ListLabel* label = FurtherList(number);
  // A further list is named by its place within its check: check skills at place 2 gives
  // "skills-list-2" whatever its number. A built-in list keeps its number.
  if (label != nullptr) return label->check + "-list-" + std::to_string(label->place);
  return std::string(ResultListOf(number).check) + "-list-" + std::to_string(number);
}

std::string ErrorText(const ErrorDescription& d) {
  // The space is added only when there is a missing part to append.
  return d.missing.empty() ? d.text : d.text + " " + d.missing;
}

void WriteText(const Report& report, Output& out) {
  bool first = true;
  for (int number : report.lists) {
    const auto& findings = report.list(number);
    if (!first) out.Put('\n');
    first = false;
    out.Put(report.ListKey(number));
    out.Put(". ");
    out.PutShown(report.ListCaption(number), report.raw, !report.raw);
    out.Put(": ");
    out.PutNumber(static_cast<int64_t>(findings.size()));
    out.Put(findings.size() == 1 ? " line\n" : " lines\n");
    for (const StoredFinding& f : findings) {
      out.Put("    ");
      out.PutShown(f.text(), report.raw, !report.raw);
      out.Put("  (");
      PutWhereabouts(out, number, f);
      out.Put(")\n");
    }
  }
  if (report.shows_warnings()) {
    PutTextWarnings(report, out, first);
    // first stays true only if PutTextWarnings wrote nothing: no warnings and not lint, since lint
    // with none prints "No warnings".
    first = first && report.warnings.empty() && !report.lint;
  }
  PutBaselineLine(report, out, first);
  // With no list and no warnings to show there is nothing to sum up; a lint
  // without warnings has said so in its one line.
  if (report.lists.empty() && !report.shows_warnings()) return;
  // A quiet lint skips the summary, but failures still get one.
  if (report.lint && report.warnings.empty() && report.failures.empty()) return;
  out.Put('\n');
  out.Put(SummaryLine(report));
  out.Put('\n');
}

void WriteTsv(const Report& report, Output& out) {
  for (int number : report.lists) {
    for (const StoredFinding& f : report.list(number)) {
      out.Put(report.ListKey(number));
      out.Put('\t');
      out.PutShown(f.text(), report.raw, false);
      out.Put('\n');
    }
  }
  if (!report.shows_warnings()) return;
  for (const Warning& w : report.warnings) {
    out.Put("w\t");
    out.Put(WarningKindName(w.kind));
    out.Put('\t');
    out.Put(w.file);
    out.Put('\t');
    out.PutNumber(w.line);
    out.Put('\t');
    out.PutShown(w.text, report.raw, false);
    out.Put('\n');
  }
}

void WriteGnu(const Report& report, Output& out) {
  for (int number : report.lists) {
    // Looked up once per list; it is null for built-in lists, so only a further check's findings
    // get the bracketed key.
    const ListLabel* further = report.FurtherList(number);
    for (const StoredFinding& f : report.list(number)) {
      out.PutEscaped(f.file().path);
      out.Put(':');
      out.PutNumber(f.line());
      out.Put(": ");
      out.PutShown(f.text(), report.raw, !report.raw);
      if (further != nullptr) {
        out.Put(" [");
        out.Put(further->key);
        out.Put(']');
      }
      out.Put('\n');
    }
  }
  if (!report.shows_warnings()) return;
  for (const Warning& w : report.warnings) {
    // A warning holds only the data file's name; PathOf gives the path the run found for it, or
    // the name itself.
    out.PutEscaped(report.PathOf(w.file));
    out.Put(':');
    out.PutNumber(w.line);
    out.Put(": warning: ");
    out.PutShown(w.text, report.raw, !report.raw);
    out.Put('\n');
  }
}

void WriteJson(const Report& report, Output& out) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("folder");
  json.String(report.folder);
  json.Key("version");
  json.String(report.version);
  json.Key("errors");
  json.BeginArray();
  for (const CheckFailure& e : report.failures) {
    json.BeginObject();
    json.Key("check");
    json.String(e.check);
    json.Key("file");
    // An absent file or path is written as null rather than "", the line is left out when 0, and
    // code is null unless the failure was an I/O error.
    e.description.file.empty() ? json.Null() : json.String(e.description.file);
    json.Key("path");
    e.path.empty() ? json.Null() : json.String(e.path);
    if (e.line > 0) {
      json.Key("line");
      json.Number(e.line);
    }
    json.Key("code");
    e.code ? json.Number(*e.code) : json.Null();
    json.Key("text");
    json.String(ErrorText(e.description));
    json.EndObject();
  }
  json.EndArray();
  for (int number : report.lists) {
    json.Key(report.ListKey(number));
    json.BeginArray();
    for (const StoredFinding& f : report.list(number)) {
      json.BeginObject();
      json.Key("text");
      // Texts, ids and data-file names are Windows-1251 bytes and go through Cp1251String, while
      // paths on disk go through String.
      json.Cp1251String(f.text());
      json.Key("id");
      json.Cp1251String(f.id());
      json.Key("file");
      json.Cp1251String(f.file().name);
      json.Key("line");
      json.Number(f.line());
      json.Key("path");
      json.String(f.file().path);
      // Mismatch lists add the client side; with no client record the three client keys are null,
      // while both sysnames are still written.
      if (IsMismatchList(number)) {
        const SourceFile* client = f.client_file();
        json.Key("sysname");
        json.Cp1251String(f.sysname());
        json.Key("client_sysname");
        json.Cp1251String(f.client_sysname());
        json.Key("client_file");
        client ? json.Cp1251String(client->name) : json.Null();
        json.Key("client_line");
        client ? json.Number(f.client_line()) : json.Null();
        json.Key("client_path");
        client ? json.String(client->path) : json.Null();
      }
      json.EndObject();
    }
    json.EndArray();
  }
  if (report.shows_warnings()) {
    json.Key("warnings");
    json.BeginArray();
    for (const Warning& w : report.warnings) {
      json.BeginObject();
      json.Key("kind");
      json.String(WarningKindName(w.kind));
      json.Key("text");
      json.Cp1251String(w.text);
      json.Key("file");
      json.Cp1251String(w.file);
      json.Key("line");
      json.Number(w.line);
      json.Key("id");
      json.Cp1251String(w.id);
      json.Key("path");
      json.String(report.PathOf(w.file));
      json.EndObject();
    }
    json.EndArray();
  }
  // The key appears only when a baseline was given.
  if (report.baseline) {
    json.Key("baseline");
    PutBaselineSummary(json, *report.baseline);
  }
  json.EndObject();
  json.End();
}

void PutBaselineSummary(JsonWriter& json, const BaselineSummary& summary) {
  json.BeginObject();
  json.Key("file");
  json.String(summary.file);
  json.Key("left_out");
  json.Number(summary.left_out);
  json.Key("gone");
  json.Number(summary.gone);
  if (summary.warnings_judged) {
    json.Key("warnings_left_out");
    json.Number(summary.warnings_left_out);
    json.Key("warnings_gone");
    json.Number(summary.warnings_gone);
  }
  json.EndObject();
}

const OutputForm* FindOutputForm(std::string_view name) {
  for (const OutputForm& form : kOutputForms) {
    // An exact, case-sensitive compare; an unknown name gives null.
    if (form.name == name) return &form;
  }
  return nullptr;
}

}  // namespace velkaro
