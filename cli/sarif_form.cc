// The sarif form: one SARIF 2.1.0 log with one run. Its rules are the six
// lists (each described by its window caption) and, where warnings are
// shown, the warnings' kinds; each finding is a result at its record, and
// an error that stopped a check is a notification of the run's invocation.

#include <string>

#include "checks/cp1251.h"
#include "checks/list_info.h"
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

void PutRule(JsonWriter& json, std::string_view id, std::string_view name,
             std::string_view description, std::string_view level) {
  json.BeginObject();
  json.Key("id");
  json.String(id);
  json.Key("name");
  json.String(name);
  json.Key("shortDescription");
  json.BeginObject();
  json.Key("text");
  json.String(description);
  json.EndObject();
  json.Key("defaultConfiguration");
  json.BeginObject();
  json.Key("level");
  json.String(level);
  json.EndObject();
  json.EndObject();
}

void PutMessage(JsonWriter& json, std::string_view cp1251) {
  json.Key("message");
  json.BeginObject();
  json.Key("text");
  json.Cp1251String(cp1251);
  json.EndObject();
}

}  // namespace

std::string SarifRuleId(int list) { return "list-" + std::to_string(list); }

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
  // The lists' rules first, by number, then the warnings' by kind: a
  // result's ruleIndex follows from that order.
  const int list_rules =
      report.lint ? 0
                  : static_cast<int>(kResultLists.size() + report.further_lists.size());
  for (int number = 1; number <= list_rules; ++number) {
    PutRule(json, SarifRuleId(report, number), report.ListRuleName(number),
            Cp1251ToUtf8(report.ListCaption(number)), "error");
  }
  if (report.shows_warnings()) {
    for (WarningKind kind : kWarningKinds) {
      PutRule(json, WarningKindName(kind), WarningKindName(kind),
              WarningKindSummary(kind), "warning");
    }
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
    json.Key("message");
    json.BeginObject();
    json.Key("text");
    json.String(ErrorLine(e.description));
    json.EndObject();
    if (!e.path.empty()) {
      json.Key("locations");
      json.BeginArray();
      json.BeginObject();
      PutLocation(json, e.path, 0);
      json.EndObject();
      json.EndArray();
    }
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
  for (int number : report.lists) {
    for (const StoredFinding& f : report.list(number)) {
      json.BeginObject();
      json.Key("ruleId");
      json.String(SarifRuleId(report, number));
      json.Key("ruleIndex");
      json.Number(number - 1);
      json.Key("level");
      json.String("error");
      PutMessage(json, f.text());
      json.Key("locations");
      json.BeginArray();
      json.BeginObject();
      PutLocation(json, f.file().path, f.line());
      json.EndObject();
      json.EndArray();
      if (f.client_file() != nullptr) {
        json.Key("relatedLocations");
        json.BeginArray();
        json.BeginObject();
        json.Key("id");
        json.Number(1);
        json.Key("message");
        json.BeginObject();
        json.Key("text");
        json.String("the client record with this id");
        json.EndObject();
        PutLocation(json, f.client_file()->path, f.client_line());
        json.EndObject();
        json.EndArray();
      }
      if (report.baseline) {
        json.Key("baselineState");
        json.String("new");
      }
      json.EndObject();
    }
  }
  if (report.shows_warnings()) {
    for (const Warning& w : report.warnings) {
      int index = list_rules;
      for (WarningKind kind : kWarningKinds) {
        if (kind == w.kind) break;
        ++index;
      }
      json.BeginObject();
      json.Key("ruleId");
      json.String(WarningKindName(w.kind));
      json.Key("ruleIndex");
      json.Number(index);
      json.Key("level");
      json.String("warning");
      PutMessage(json, w.text);
      json.Key("locations");
      json.BeginArray();
      json.BeginObject();
      PutLocation(json, report.PathOf(w.file), w.line);
      json.EndObject();
      json.EndArray();
      if (report.baseline) {
        json.Key("baselineState");
        json.String("new");
      }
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
