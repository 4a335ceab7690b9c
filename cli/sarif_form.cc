// The sarif form: one SARIF 2.1.0 log with one run. Its rules are the
// lists of the checks that finished (each named by its window caption, with
// what it holds and what to do about a line), the warnings' kinds where
// warnings are shown, and "check-file" when the further checks' file has an
// error. Each finding is a result at its record and each warning one at
// level warning; an error that stopped a check is a notification of the
// run's invocation, and an error of the further checks' file is both a
// notification and a result at its line, since code-scanning services show
// results only.
//
// Each result has a partial fingerprint from what makes it, never its line
// (the list, the id and the file; the kind, the file, the id and the text
// for a warning; and how many results before it had the same), so that a
// service follows it when records move.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "checks/check_file.h"
#include "checks/cp1251.h"
#include "checks/warnings.h"
#include "cli/json_writer.h"
#include "cli/report.h"

namespace velkaro {

namespace {

// Whether `path` begins with a drive on Windows: a letter, a colon and a
// separator ("C:\data"). Elsewhere, and without the separator ("c:x" is
// relative to the drive's current folder), it is a name like any other.
bool StartsWithDrive(std::string_view path) {
#ifdef _WIN32
  return path.size() >= 3 && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/') &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
#else
  (void)path;
  return false;
#endif
}

// A path as a URI reference: a relative path stays relative, an absolute
// one becomes a file: URI; '\' turns into '/', and every byte that a URI
// cannot hold as it is is %-encoded (so a ':' in a relative path cannot be
// taken for a scheme's).
std::string UriOf(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  const bool drive = StartsWithDrive(path);
  if (drive) {
    uri = "file:///";
  } else if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    uri = "file://";
  }
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                       c == '_' || c == '~' || c == '/' ||
                       (drive && i == 1 && c == ':');
    if (c == '\\') {
      uri += '/';
    } else if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

void PutLocation(JsonWriter& json, std::string_view path, int64_t line) {
  json.Key("physicalLocation");
  json.BeginObject();
  json.Key("artifactLocation");
  json.BeginObject();
  json.Key("uri");
  json.String(UriOf(path));
  json.EndObject();
  if (line > 0) {
    json.Key("region");
    json.BeginObject();
    json.Key("startLine");
    json.Number(line);
    json.EndObject();
  }
  json.EndObject();
}

// "locations": the one place a result or a notification is about.
void PutLocations(JsonWriter& json, std::string_view path, int64_t line) {
  json.Key("locations");
  json.BeginArray();
  json.BeginObject();
  PutLocation(json, path, line);
  json.EndObject();
  json.EndArray();
}

struct Rule {
  std::string id;
  std::string name;
  std::string summary;      // shortDescription
  std::string description;  // fullDescription
  std::string help;
  std::string_view level;
};

void PutText(JsonWriter& json, std::string_view key, std::string_view utf8) {
  json.Key(key);
  json.BeginObject();
  json.Key("text");
  json.String(utf8);
  json.EndObject();
}

void PutRule(JsonWriter& json, const Rule& rule) {
  json.BeginObject();
  json.Key("id");
  json.String(rule.id);
  json.Key("name");
  json.String(rule.name);
  PutText(json, "shortDescription", rule.summary);
  PutText(json, "fullDescription", rule.description);
  PutText(json, "help", rule.help);
  json.Key("defaultConfiguration");
  json.BeginObject();
  json.Key("level");
  json.String(rule.level);
  json.EndObject();
  json.EndObject();
}

// "a.txt", "a.txt and b.txt", "a.txt, b.txt and c.txt".
std::string FileNames(std::span<const std::string_view> files) {
  std::string text;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) text += i + 1 == files.size() ? " and " : ", ";
    text += files[i];
  }
  return text;
}

// What the list's lines mean and what to do about one, from its check's
// files.
Rule ListRule(const Report& report, int number) {
  const CheckDescription& check = report.CheckOf(number);
  const std::string script(check.script_file);
  const std::string ids = FileNames(check.client_ids.files);
  const std::string names = FileNames(check.client_names.files);
  Rule rule;
  rule.id = SarifRuleId(report, number);
  rule.name = report.ListRuleName(number);
  rule.summary = Cp1251ToUtf8(report.ListCaption(number));
  rule.level = "error";
  switch ((number - 1) % 3) {
    case 0:
      rule.description = "A record of " + script +
                         " has an id that no record of " + ids +
                         " has: the client lacks it.";
      rule.help = "Add a record with this id to " + ids +
                  ", or remove the record at the result's line from " +
                  script + " if the id is no longer used.";
      break;
    case 1:
      rule.description = "A record of " + ids + " has an id that no record of " +
                         script + " has: the script lacks it.";
      rule.help = "Add a record with this id to " + script +
                  ", or remove the client record at the result's line.";
      break;
    default:
      rule.description =
          "A record of " + script + " names its id otherwise than the last "
          "record of " + names + " with the same id.";
      rule.help = "Make the two names the same, in " + script +
                  " or in the client record that the related location names; "
                  "a result without one has no client record with this id "
                  "in " + names + ".";
      break;
  }
  return rule;
}

Rule WarningRule(WarningKind kind) {
  Rule rule;
  rule.id = rule.name = std::string(WarningKindName(kind));
  rule.summary = rule.description = WarningKindSummary(kind);
  rule.help = "The record was read, probably not as meant. Correct the line, "
              "or keep the warning in a baseline (--baseline) if the line is "
              "right as it stands.";
  rule.level = "warning";
  return rule;
}

constexpr std::string_view kCheckFileRule = "check-file";

Rule CheckFileRule() {
  Rule rule;
  rule.id = rule.name = std::string(kCheckFileRule);
  rule.summary = std::string(kCheckFileName) + " has an error";
  rule.description = "The further checks' file (" + std::string(kCheckFileName) +
                     " or the file of --checks) cannot be read or describes "
                     "a check wrongly; a file with an error gives no further "
                     "check, so none of them ran.";
  rule.help = "Correct the line the result names. 'velkaro-check checks "
              "FOLDER' lists the checks and their files once the file is "
              "right.";
  rule.level = "error";
  return rule;
}

// Counts results by what makes them, and hashes that with the count.
class Fingerprints {
 public:
  std::string Of(std::string key) {
    const int64_t seen = seen_[key]++;
    key.append(1, '\0').append(std::to_string(seen));
    return Fingerprint(key);
  }

 private:
  std::map<std::string, int64_t, std::less<>> seen_;
};

void PutFingerprint(JsonWriter& json, const std::string& fingerprint) {
  json.Key("partialFingerprints");
  json.BeginObject();
  json.Key("velkaroResult/v1");
  json.String(fingerprint);
  json.EndObject();
}

void PutMessage(JsonWriter& json, std::string_view cp1251) {
  json.Key("message");
  json.BeginObject();
  json.Key("text");
  json.Cp1251String(cp1251);
  json.EndObject();
}

// A result that a baseline was applied to is new: the baseline took out
// those it holds.
void PutBaselineState(JsonWriter& json, const Report& report) {
  if (!report.baseline) return;
  json.Key("baselineState");
  json.String("new");
}

}  // namespace

std::string SarifRuleId(const Report& report, int list) {
  return "list-" + report.ListKey(list);
}

void WriteSarif(const Report& report, Output& out) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("$schema");
  json.String("https://json.schemastore.org/sarif-2.1.0.json");
  json.Key("version");
  json.String("2.1.0");
  json.Key("runs");
  json.BeginArray();
  json.BeginObject();

  json.Key("tool");
  json.BeginObject();
  json.Key("driver");
  json.BeginObject();
  json.Key("name");
  json.String("velkaro-check");
  json.Key("version");
  json.String(report.version);
  json.Key("rules");
  json.BeginArray();
  // The rules in the order of the results; a result's ruleIndex is its
  // rule's place here.
  std::map<std::string, int64_t, std::less<>> rule_index;
  auto put_rule = [&](const Rule& rule) {
    rule_index.emplace(rule.id, static_cast<int64_t>(rule_index.size()));
    PutRule(json, rule);
  };
  bool check_file_error = false;
  for (const CheckFailure& e : report.failures) {
    check_file_error = check_file_error || Report::IsCheckFileError(e);
  }
  if (check_file_error) put_rule(CheckFileRule());
  for (int number : report.lists) put_rule(ListRule(report, number));
  if (report.shows_warnings()) {
    for (WarningKind kind : kWarningKinds) put_rule(WarningRule(kind));
  }
  json.EndArray();
  json.EndObject();
  json.EndObject();

  json.Key("invocations");
  json.BeginArray();
  json.BeginObject();
  json.Key("executionSuccessful");
  json.Bool(report.failures.empty());
  json.Key("toolExecutionNotifications");
  json.BeginArray();
  for (const CheckFailure& e : report.failures) {
    json.BeginObject();
    json.Key("level");
    json.String("error");
    PutText(json, "message", ErrorLine(e.description));
    if (!e.path.empty()) PutLocations(json, e.path, e.line);
    json.Key("properties");
    json.BeginObject();
    json.Key("check");
    json.String(e.check);
    json.Key("code");
    e.code ? json.Number(*e.code) : json.Null();
    json.EndObject();
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.EndArray();

  json.Key("results");
  json.BeginArray();
  Fingerprints fingerprints;
  auto begin_result = [&](std::string_view rule, std::string_view level) {
    json.BeginObject();
    json.Key("ruleId");
    json.String(rule);
    json.Key("ruleIndex");
    json.Number(rule_index.find(rule)->second);
    json.Key("level");
    json.String(level);
  };
  for (const CheckFailure& e : report.failures) {
    if (!Report::IsCheckFileError(e)) continue;
    const std::string text = ErrorLine(e.description);
    begin_result(kCheckFileRule, "error");
    PutText(json, "message", text);
    PutLocations(json, e.path, e.line);
    PutFingerprint(json, fingerprints.Of(std::string(kCheckFileRule) + '\0' + text));
    json.EndObject();
  }
  for (int number : report.lists) {
    const std::string rule = SarifRuleId(report, number);
    for (const StoredFinding& f : report.list(number)) {
      begin_result(rule, "error");
      PutMessage(json, f.text());
      PutLocations(json, f.file().path, f.line());
      if (f.client_file() != nullptr) {
        json.Key("relatedLocations");
        json.BeginArray();
        json.BeginObject();
        json.Key("id");
        json.Number(1);
        PutText(json, "message", "the client record with this id");
        PutLocation(json, f.client_file()->path, f.client_line());
        json.EndObject();
        json.EndArray();
      }
      std::string key = rule;
      key.append(1, '\0').append(f.id()).append(1, '\0').append(f.file().name);
      PutFingerprint(json, fingerprints.Of(std::move(key)));
      PutBaselineState(json, report);
      json.EndObject();
    }
  }
  if (report.shows_warnings()) {
    for (const Warning& w : report.warnings) {
      const std::string_view rule = WarningKindName(w.kind);
      begin_result(rule, "warning");
      PutMessage(json, w.text);
      PutLocations(json, report.PathOf(w.file), w.line);
      // The text of a repeated id names the first record's line.
      std::string key(rule);
      key.append(1, '\0').append(w.file).append(1, '\0').append(w.id);
      if (w.kind != WarningKind::kDuplicateId) key.append(1, '\0').append(w.text);
      PutFingerprint(json, fingerprints.Of(std::move(key)));
      PutBaselineState(json, report);
      json.EndObject();
    }
  }
  json.EndArray();

  if (report.baseline) {
    json.Key("properties");
    json.BeginObject();
    json.Key("baseline");
    PutBaselineSummary(json, *report.baseline);
    json.EndObject();
  }
  json.EndObject();
  json.EndArray();
  json.EndObject();
  json.End();
}

}  // namespace velkaro
