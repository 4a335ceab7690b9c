/*
 * Builds the window's own texts from a Catalog: the About box, the record-limit question and
 * prompt, the replace question, and grouped counts, and trims an error's hint that names a
 * command-line option.
 */
#include "ui/window_texts.h"

#include "checks/table_loader.h"
#include "ui/command_line.h"

namespace velkaro {

std::string AboutText(const Catalog& texts) {
  return "Velkaro " VELKARO_VERSION "\n\n" +
         std::string(texts.Tr(
             "Compares the item and NPC ids and system names of a game's "
             "server data (Script) with its client data (client), and lists "
             "what one side has and the other lacks."));
}

bool DropRecordLimitHint(std::string& text) {
  const std::string_view hint = kMaxRecordsHint;
  const size_t at = text.find(hint);
  if (at == std::string::npos) return false;
  // Steps back over the spaces before the hint so that "Too many records  <hint>" becomes "Too
  // many records." once cut and closed with a period.
  size_t from = at;
  while (from > 0 && text[from - 1] == ' ') --from;
  text.erase(from);
  if (!text.empty() && text.back() != '.') text += '.';
  return true;
}

std::string GroupedNumber(long long n) {
  std::string digits = std::to_string(n);
  // Inserts commas every three digits from the right: "1234567" gets one at 4, then at 1, giving
  // "1,234,567".
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string RecordLimitQuestion(const Catalog& texts, int records) {
  // TrN picks the singular or plural form by `records`.
  return texts.TrN("Check again with room for %1 record in each table? The "
                   "data folder keeps that limit.",
                   "Check again with room for %1 records in each table? The "
                   "data folder keeps that limit.",
                   uint64_t(records));
}

std::string RecordLimitPrompt(const Catalog& texts, std::string_view folder) {
  const std::string most = texts.Number(kMostRecords);
  // An empty folder picks the prompt that names none.
  return folder.empty()
             ? texts.Tr("How many records a table holds (1 to %1):", {most})
             : texts.Tr("How many records a table holds for %1 (1 to %2):",
                        {folder, most});
}

std::string ReplaceQuestion(const Catalog& texts, std::string_view path) {
  return texts.Tr("%1 exists. Replace it?", {path});
}

}  // namespace velkaro
