#include "ui/window_texts.h"

#include "checks/table_loader.h"

namespace velkaro {

std::string AboutText() {
  return "Velkaro " VELKARO_VERSION
         "\n\nCompares the item and NPC ids and system names of a game's "
         "server data (Script) with its client data (client), and lists what "
         "one side has and the other lacks.";
}

bool DropRecordLimitHint(std::string& text) {
  const std::string_view hint = kMaxRecordsHint;
  const size_t at = text.find(hint);
  if (at == std::string::npos) return false;
  size_t from = at;
  while (from > 0 && text[from - 1] == ' ') --from;
  text.erase(from);
  if (!text.empty() && text.back() != '.') text += '.';
  return true;
}

std::string GroupedNumber(long long n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string RecordLimitQuestion(int records) {
  return "Check again with room for " + GroupedNumber(records) +
         " records in each table? The data folder keeps that limit.";
}

std::string RecordLimitPrompt(std::string_view folder) {
  std::string text = "How many records a table holds";
  if (!folder.empty()) text += " for " + std::string(folder);
  return text + " (1 to 16,777,216):";
}

}  // namespace velkaro
