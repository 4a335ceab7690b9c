// The codequality form: a Code Quality report as GitLab's merge requests
// read it, a JSON array with one issue per finding, per warning (where they
// are shown) and per check that stopped. Each issue has its description,
// check_name, fingerprint, severity and location (path and first line).
//
// The fingerprint is what GitLab matches an issue by between two runs, so
// it is taken from what makes the finding, never from its line: the check
// name, the file as the check names it, the text, and how many issues
// before it in the report had the same three, the same way a baseline
// counts its findings. A record that moves keeps its fingerprint.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "checks/warnings.h"
#include "cli/json_writer.h"
#include "cli/report.h"

namespace velkaro {

namespace {

class IssueWriter {
 public:
  explicit IssueWriter(JsonWriter& json) : json_(json) {}

  // `description` is Windows-1251 unless `utf8`; `identity`, when given,
  // stands for it in the fingerprint.
  void Put(std::string_view check_name, std::string_view severity,
           std::string_view file, std::string_view description, bool utf8,
           std::string_view path, int64_t line,
           std::optional<std::string_view> identity = std::nullopt) {
    std::string key;
    key.append(check_name).append(1, '\0').append(file).append(1, '\0');
    key.append(identity.value_or(description));
    const int64_t seen = seen_[key]++;
    key.append(1, '\0').append(std::to_string(seen));

    json_.BeginObject();
    json_.Key("description");
    utf8 ? json_.String(description) : json_.Cp1251String(description);
    json_.Key("check_name");
    json_.String(check_name);
    json_.Key("fingerprint");
    json_.String(Fingerprint(key));
    json_.Key("severity");
    json_.String(severity);
    json_.Key("location");
    json_.BeginObject();
    json_.Key("path");
    json_.String(RepositoryPath(path));
    json_.Key("lines");
    json_.BeginObject();
    json_.Key("begin");
    json_.Number(line > 0 ? line : 1);
    json_.EndObject();
    json_.EndObject();
    json_.EndObject();
  }

 private:
  JsonWriter& json_;
  std::map<std::string, int64_t, std::less<>> seen_;
};

}  // namespace

void WriteCodeQuality(const Report& report, Output& out) {
  JsonWriter json(out);
  IssueWriter issues(json);
  json.BeginArray();
  for (const CheckFailure& e : report.failures) {
    // What is missing names the folder, which is no part of what the error
    // is: the fingerprint stays for the same error in another folder.
    const std::string identity = e.description.file + '\0' + e.description.text;
    issues.Put("check-error", "blocker", e.check, ErrorLine(e.description),
               true, e.path.empty() ? report.folder : e.path, e.line, identity);
  }
  for (int number : report.lists) {
    const std::string check_name = SarifRuleId(report, number);
    for (const StoredFinding& f : report.list(number)) {
      issues.Put(check_name, "major", f.file().name, f.text(), false,
                 f.file().path, f.line());
    }
  }
  if (report.shows_warnings()) {
    for (const Warning& w : report.warnings) {
      issues.Put(WarningKindName(w.kind), "minor", w.file, w.text, false,
                 report.PathOf(w.file), w.line);
    }
  }
  json.EndArray();
  json.End();
}

}  // namespace velkaro
