#include "cli/report.h"

#include <map>
#include <nlohmann/json.hpp>

#include "checks/cp1251.h"
#include "checks/result_lists.h"

namespace velkaro {

namespace {

void AppendShown(std::string* out, const std::string& bytes, bool raw) {
  if (raw) {
    out->append(bytes);
  } else {
    out->append(Cp1251ToUtf8(bytes));
  }
}

// "Script\Itemdata.txt, line 12", and for a mismatch the client record too.
std::string Whereabouts(const StoredFinding& f) {
  std::string where = f.file + ", line " + std::to_string(f.line);
  if (IsMismatchList(f.list)) {
    where += f.client_file.empty()
                 ? std::string("; no client record with this id")
                 : "; client: " + f.client_file + ", line " +
                       std::to_string(f.client_line);
  }
  return where;
}

}  // namespace

std::string FormatText(const std::vector<ReportedList>& lists, bool raw) {
  std::string out;
  for (const ReportedList& list : lists) {
    if (!out.empty()) out += '\n';
    out += std::to_string(list.number);
    out += ". ";
    out += ResultListOf(list.number).caption;
    out += ": " + std::to_string(list.findings.size()) +
           (list.findings.size() == 1 ? " line\n" : " lines\n");
    for (const StoredFinding& f : list.findings) {
      out += "    ";
      AppendShown(&out, f.text, raw);
      out += "  (" + Whereabouts(f) + ")\n";
    }
  }
  return out;
}

std::string FormatTsv(const std::vector<ReportedList>& lists, bool raw) {
  std::string out;
  for (const ReportedList& list : lists) {
    const std::string number = std::to_string(list.number) + '\t';
    for (const StoredFinding& f : list.findings) {
      out += number;
      AppendShown(&out, f.text, raw);
      out += '\n';
    }
  }
  return out;
}

std::string FormatJson(const std::vector<ReportedList>& lists) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const ReportedList& list : lists) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const StoredFinding& f : list.findings) {
      nlohmann::ordered_json item = {
          {"text", Cp1251ToUtf8(f.text)},
          {"id", Cp1251ToUtf8(f.id)},
          {"file", Cp1251ToUtf8(f.file)},
          {"line", f.line},
      };
      if (IsMismatchList(f.list)) {
        item["sysname"] = Cp1251ToUtf8(f.sysname);
        item["client_sysname"] = Cp1251ToUtf8(f.client_sysname);
        if (f.client_file.empty()) {
          item["client_file"] = nullptr;
          item["client_line"] = nullptr;
        } else {
          item["client_file"] = Cp1251ToUtf8(f.client_file);
          item["client_line"] = f.client_line;
        }
      }
      findings.push_back(std::move(item));
    }
    doc[std::to_string(list.number)] = std::move(findings);
  }
  return doc.dump(2) + '\n';
}

std::string FormatGnu(const std::vector<ReportedList>& lists, bool raw,
                      const DiskPathOf& disk_path) {
  std::map<std::string, std::string> paths;  // a run reads seven files
  std::string out;
  for (const ReportedList& list : lists) {
    for (const StoredFinding& f : list.findings) {
      auto [at, added] = paths.try_emplace(f.file);
      if (added) at->second = disk_path(f.file);
      out += at->second;
      out += ':' + std::to_string(f.line) + ": ";
      AppendShown(&out, f.text, raw);
      out += '\n';
    }
  }
  return out;
}

}  // namespace velkaro
