#include "cli/report.h"

#include <nlohmann/json.hpp>

#include "checks/cp1251.h"

namespace velkaro {

namespace {
std::string Shown(const std::string& line, bool raw) {
  return raw ? line : Cp1251ToUtf8(line);
}
}  // namespace

const char* ListCaption(int number) {
  switch (number) {
    case 1: return "Missing IDs in \\client\\itemname-e.txt";
    case 2: return "Missing IDs in \\script\\itemdata.txt";
    case 3:
      return "Sysname mismatches (require \\client\\armorgrp.txt, "
             "\\client\\weapongrp.txt, \\client\\etcitemgrp.txt)";
    case 4: return "Missing IDs in \\client\\npcgrp.txt";
    case 5: return "Missing IDs in \\script\\npcdata.txt";
    case 6: return "Sysname mismatches";
    default: return "";
  }
}

std::string FormatText(const std::vector<ReportedList>& lists, bool raw) {
  std::string out;
  for (const ReportedList& list : lists) {
    if (!out.empty()) out += '\n';
    out += std::to_string(list.number) + ". " + ListCaption(list.number) +
           ": " + std::to_string(list.lines.size()) +
           (list.lines.size() == 1 ? " line\n" : " lines\n");
    for (const std::string& line : list.lines) {
      out += "    " + Shown(line, raw) + '\n';
    }
  }
  return out;
}

std::string FormatTsv(const std::vector<ReportedList>& lists, bool raw) {
  std::string out;
  for (const ReportedList& list : lists) {
    for (const std::string& line : list.lines) {
      out += std::to_string(list.number) + '\t' + Shown(line, raw) + '\n';
    }
  }
  return out;
}

std::string FormatJson(const std::vector<ReportedList>& lists) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const ReportedList& list : lists) {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const std::string& line : list.lines) lines.push_back(Cp1251ToUtf8(line));
    doc[std::to_string(list.number)] = std::move(lines);
  }
  return doc.dump(2) + '\n';
}

}  // namespace velkaro
