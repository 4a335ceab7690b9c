#include "cli/baseline.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "checks/check_file.h"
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
  // The built-in lists by number, a further check's as "name.place".
  auto is_list_key = [](const std::string& key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') return true;
    const size_t dot = key.rfind('.');
    return dot != std::string::npos && dot > 0 && dot + 2 == key.size() &&
           key[dot + 1] >= '1' && key[dot + 1] <= '3' &&
           IsFreeCheckName(std::string_view(key).substr(0, dot));
  };
  for (const auto& [key, findings] : doc.items()) {
    if (!is_list_key(key)) continue;
    if (!findings.is_array()) throw not_a_report("list " + key + " is not an array");
    for (const nlohmann::json& f : findings) {
      if (!f.is_object() || !f.contains("text") || !f["text"].is_string()) {
        throw not_a_report("a finding of list " + key + " has no \"text\"");
      }
      ++baseline.texts_[key][f["text"].get<std::string>()];
    }
  }
  return baseline;
}

BaselineSummary Baseline::Apply(const std::vector<int>& lists,
                                FindingStore& store,
                                const std::vector<ListLabel>& further) const {
  BaselineSummary summary;
  Report labels;
  labels.further_lists = further;
  for (int list : lists) {
    const auto of_list = texts_.find(labels.ListKey(list));
    // The counts still to match.
    std::map<std::string, int64_t, std::less<>> left;
    if (of_list != texts_.end()) left = of_list->second;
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
