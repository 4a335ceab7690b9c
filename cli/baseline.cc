#include "cli/baseline.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "checks/cp1251.h"

namespace velkaro {

Baseline Baseline::Parse(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Without nlohmann's own tag: "parse error at line 7, column 19: ...".
    std::string what = e.what();
    const size_t tag = what.find("] ");
    if (tag != std::string::npos) what.erase(0, tag + 2);
    throw BaselineError("not JSON: " + what);
  }
  auto not_a_report = [](const std::string& why) {
    return BaselineError("not a Velkaro json report: " + why);
  };
  if (!doc.is_object()) throw not_a_report("not an object");
  if (!doc.contains("version") || !doc["version"].is_string() ||
      !doc.contains("errors") || !doc["errors"].is_array()) {
    throw not_a_report("no \"version\" and \"errors\"");
  }
  Baseline baseline;
  for (int list = 1; list <= 6; ++list) {
    const std::string key = std::to_string(list);
    if (!doc.contains(key)) continue;
    const nlohmann::json& findings = doc[key];
    if (!findings.is_array()) throw not_a_report("list " + key + " is not an array");
    for (const nlohmann::json& f : findings) {
      if (!f.is_object() || !f.contains("text") || !f["text"].is_string()) {
        throw not_a_report("a finding of list " + key + " has no \"text\"");
      }
      ++baseline.texts_[static_cast<size_t>(list - 1)][f["text"].get<std::string>()];
    }
  }
  return baseline;
}

BaselineSummary Baseline::Apply(const std::vector<int>& lists,
                                FindingStore& store) const {
  BaselineSummary summary;
  for (int list : lists) {
    auto left = texts_[static_cast<size_t>(list - 1)];  // counts still to match
    FindingVector& findings = store.findings(list);
    auto known = [&](const StoredFinding& f) {
      auto at = left.find(Cp1251ToUtf8(f.text()));
      if (at == left.end() || at->second == 0) return false;
      --at->second;
      ++summary.left_out;
      return true;
    };
    findings.erase(std::remove_if(findings.begin(), findings.end(), known),
                   findings.end());
    for (const auto& [text, count] : left) summary.gone += count;
  }
  return summary;
}

}  // namespace velkaro
