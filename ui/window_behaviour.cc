/*
 * Turns the checks' results, warnings and errors into the texts the window shows, each one
 * translated through the catalog `texts`. Check outcomes become status parts, the folder first and
 * then the item and NPC checks, which JoinedStatus puts on one line. An exception becomes an
 * ErrorBox whose fields ErrorBoxText, ErrorBoxDetail and FailedCheckLine join in different ways.
 * List lines arrive as Windows-1251 bytes; they are cut at their first null and shown with visible
 * control characters. The table kCommands decides which list offers a command and which keys bind
 * it.
 */
#include "ui/window_behaviour.h"

#include <algorithm>
#include <cstdio>

#include "checks/check_file.h"
#include "checks/cp1251.h"
#include "checks/error_report.h"
#include "checks/errors.h"
#include "checks/list_info.h"
#include "checks/utf8.h"

namespace velkaro {
namespace {

// Pads to two digits: 7 becomes "07".
std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Hour, minute and second as "HH:MM:SS": 9, 5, 3 give "09:05:03".
std::string Clock(const ClockTime& t) {
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
         TwoDigits(t.second);
}

// Text made here (UTF-8) as a list box takes it.
std::u16string Utf8ToUtf16(std::string_view text) {
  // Decodes each UTF-8 character and writes it as one UTF-16 unit, or as a surrogate pair above
  // the basic plane.
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const Utf8Character c = NextUtf8(text.substr(i));
    if (c.code_point >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; its upper ten bits give 0xD83D, and its lower ten bits
      // give 0xDE00 on the next line.
      out += char16_t(0xD800 + ((c.code_point - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((c.code_point - 0x10000) & 0x3FF));
    } else {
      out += char16_t(c.code_point);
    }
    i += c.length;
  }
  return out;
}

// "There is no folder client in /data/game." and the like, as
// DescribeCheckError says them, in the catalog's language.
std::string MissingText(const Catalog& texts, const MissingPart& m) {
  // An empty `folder` means the missing part is the data folder itself; not_a_folder picks "exists
  // but is no folder" over "absent".
  if (m.folder.empty()) {  // the data folder itself
    return m.not_a_folder ? texts.Tr("%1 is not a folder.", {m.part})
                          : texts.Tr("There is no folder %1.", {m.part});
  }
  // The folder "." is named in words as the current folder rather than shown as a dot.
  if (m.folder == ".") {
    if (m.not_a_folder) return texts.Tr("%1 in the current folder is not a folder.", {m.part});
    return m.is_folder ? texts.Tr("There is no folder %1 in the current folder.", {m.part})
                       : texts.Tr("There is no file %1 in the current folder.", {m.part});
  }
  // Otherwise both the part and the folder it was looked for in are named.
  if (m.not_a_folder) return texts.Tr("%1 in %2 is not a folder.", {m.part, m.folder});
  return m.is_folder ? texts.Tr("There is no folder %1 in %2.", {m.part, m.folder})
                     : texts.Tr("There is no file %1 in %2.", {m.part, m.folder});
}

// Without a null, find gives npos, and substr keeps every byte.
std::string UpToByte0(std::string_view bytes) {
  return std::string(bytes.substr(0, bytes.find('\0')));
}

}  // namespace

// kItems takes the first button; every other check kind takes the second.
const ButtonBehaviour& ButtonFor(CheckKind check) {
  return kButtons[check == CheckKind::kItems ? 0 : 1];
}

// The warning's text is Windows-1251 bytes, converted here; SourceText converts the file name
// itself.
std::string WarningListLine(const Catalog& texts, const Warning& warning) {
  return SourceText(texts, warning.file, warning.line) + ": " +
         Cp1251ToUtf8(warning.text);
}

std::string_view WarningKindDescription(const Catalog& texts, WarningKind kind) {
  // Each kind has its own sentence; a value outside the enum falls through to an empty view.
  switch (kind) {
    case WarningKind::kNoKey:
      return texts.Tr("The record's line lacks the key its id or name is read "
                      "from, so that id or name is empty.");
    case WarningKind::kValueAtLineEnd:
      return texts.Tr("No tab follows the key's value: a value is read up to the "
                      "next tab, so it is empty.");
    case WarningKind::kEmptyValue:
      return texts.Tr("A tab follows the key at once, so its value is empty.");
    case WarningKind::kKeyInsideKey:
      return texts.Tr("The key was found inside a longer key, and the longer "
                      "key's value was read.");
    case WarningKind::kFewFields:
      return texts.Tr("The line has too few tab-separated fields, so its id or "
                      "name is empty.");
    case WarningKind::kNoBrackets:
      return texts.Tr("The line has no \u201c[\u201d followed later by "
                      "\u201c]\u201d, so the value in brackets is empty.");
    case WarningKind::kNameNotBracketed:
      return texts.Tr("The key's name is not in \u201c[\u201d and \u201c]\u201d, "
                      "as names are written.");
    case WarningKind::kOddId:
      return texts.Tr("The id is not a plain decimal number (\u201c012\u201d, "
                      "\u201c12 \u201d, \u201c1a\u201d): it matches only an id "
                      "written the same way.");
    case WarningKind::kDuplicateId:
      return texts.Tr("An earlier record of the table gave this id already.");
  }
  return {};
}

// The folder goes into %1 of whichever sentence fits the check.
std::string ButtonToolTip(const Catalog& texts, CheckKind check,
                          std::string_view folder) {
  // Whole sentences, as kItemCheck's and kNpcCheck's summaries say them.
  return check == CheckKind::kItems
             ? texts.Tr("Compares the item ids and names of "
                        "Script\\Itemdata.txt with client\\Itemname-e.txt and "
                        "the item group files in %1",
                        {folder})
             : texts.Tr("Compares the NPC ids and names of Script\\npcdata.txt "
                        "with client\\npcgrp.txt in %1",
                        {folder});
}

const CommandSpec& CommandOf(Command command) {
  for (const CommandSpec& spec : kCommands) {
    if (spec.command == command) return spec;
  }
  return kCommands[0];  // not reached: every command is in the table
}

// A command must be on the list menu first. The warnings list is tested before the
// kFirstFurtherList comparison, so its three commands hold whatever its number is. Further lists
// offer only commands whose keys work within a list. Any other list numbered 1 or more offers
// every list-menu command, and list 0 or below offers none.
bool ListOffers(int list, Command command) {
  const CommandSpec& spec = CommandOf(command);
  if ((spec.menus & kListMenu) == 0) return false;
  if (list == kWarningsList) {
    return command == Command::kOpenAtLine || command == Command::kCopyLine ||
           command == Command::kCopyAllLines;
  }
  if (list >= kFirstFurtherList) return spec.key_scope == KeyScope::kList;
  return list >= 1;
}

std::vector<KeyBinding> KeyTable() {
  std::vector<KeyBinding> table;
  for (const CommandSpec& spec : kCommands) {
    // Commands without keys get no binding.
    if (spec.keys.empty()) continue;
    KeyBinding binding{spec.command, spec.key_scope, spec.keys, false, false,
                       std::string(spec.keys)};
    std::string_view key = spec.keys;
    // Modifiers are taken off the front in any order and any number: "Ctrl+Shift+S" sets ctrl and
    // shift and leaves the key "S", while `text` keeps the whole "Ctrl+Shift+S".
    for (;;) {
      if (key.starts_with("Ctrl+")) {
        binding.ctrl = true;
        key.remove_prefix(5);
      } else if (key.starts_with("Shift+")) {
        binding.shift = true;
        key.remove_prefix(6);
      } else {
        break;
      }
    }
    binding.key = key;
    // An Enter binding yields two entries, "Return" first, with the same modifiers and command.
    if (key == "Enter") {
      // The main Enter key and the keypad's.
      KeyBinding main_key = binding;
      main_key.key = "Return";
      main_key.text = "Return";
      table.push_back(std::move(main_key));
    }
    table.push_back(std::move(binding));
  }
  return table;
}

std::string CheckStatus(const Catalog& texts, CheckKind check,
                        const CheckOutcome& outcome) {
  // The check's status name is looked up through its button and translated before the shared form
  // below builds the text.
  return CheckStatus(texts, texts.Tr(ButtonFor(check).status_name), outcome);
}

std::string CheckStatus(const Catalog& texts, std::string_view status_name,
                        const CheckOutcome& outcome) {
  // For example, "<name> 09:05:03: 2 lines added · <count> · <count> · <count> · 1 warning", the
  // counts in the catalog's words.
  std::string text = std::string(status_name) + " " +
                     Clock(outcome.time) + ": ";
  switch (outcome.end) {
    case CheckOutcome::End::kCancelled:
      text += texts.Tr("cancelled, the lists are as they were");
      // A cancelled check that counted nothing ends after "cancelled"; one that did count goes on
      // to its counts after a dot.
      if (!outcome.counted) return text;
      text += " \u00b7 ";
      break;
    case CheckOutcome::End::kFailed:
      // A failed check shows only its error after the time, with no counts.
      return text + outcome.error;
    case CheckOutcome::End::kDone:
      break;
  }
  // Added lines are told only for a finished check that added at least one.
  if (outcome.end == CheckOutcome::End::kDone && outcome.added &&
      *outcome.added > 0) {
    text += texts.TrN("%1 line added", "%1 lines added", uint64_t(*outcome.added));
    text += " \u00b7 ";
  }
  const auto& c = outcome.counts;
  // "no findings" replaces the counts only when the first three counts are all zero.
  if (c[0] == 0 && c[1] == 0 && c[2] == 0) {
    text += texts.Tr("no findings");
  } else {
    // Every check counts its lists in the same words.
    const ButtonBehaviour& button = kButtons[0];
    // Any nonzero count shows every count, zeros included, each with its own singular and plural.
    for (size_t i = 0; i < c.size(); ++i) {
      if (i > 0) text += " \u00b7 ";
      text += texts.TrN(button.count_names[i][0], button.count_names[i][1],
                        uint64_t(c[i]));
    }
  }
  // Warnings are added only when counted and above zero.
  if (outcome.warnings && *outcome.warnings > 0) {
    text += " \u00b7 ";
    text += texts.TrN("%1 warning", "%1 warnings", uint64_t(*outcome.warnings));
  }
  return text;
}

std::vector<StatusPart> StatusLineParts(const Catalog& texts,
                                        std::string_view folder,
                                        const std::optional<CheckOutcome>& items,
                                        const std::optional<CheckOutcome>& npcs) {
  std::vector<StatusPart> parts;
  // The folder part always comes first and is always of kind kFolder, which a layout that shortens
  // the folder relies on; absent outcomes add no part.
  parts.push_back({StatusPart::Kind::kFolder,
                   folder.empty() ? std::string(texts.Tr("No data folder"))
                                  : texts.Tr("Folder %1", {folder})});
  if (items) {
    parts.push_back({StatusPart::Kind::kCheck,
                     CheckStatus(texts, CheckKind::kItems, *items)});
  }
  if (npcs) {
    parts.push_back({StatusPart::Kind::kCheck,
                     CheckStatus(texts, CheckKind::kNpcs, *npcs)});
  }
  return parts;
}

std::string JoinedStatus(const std::vector<StatusPart>& parts) {
  std::string line;
  for (const StatusPart& part : parts) {
    // Four spaces between parts, the same gap the status layout measures.
    if (!line.empty()) line += "    ";
    line += part.text;
  }
  return line;
}

std::string StatusLine(const Catalog& texts, std::string_view folder,
                       const std::optional<CheckOutcome>& items,
                       const std::optional<CheckOutcome>& npcs) {
  return JoinedStatus(StatusLineParts(texts, folder, items, npcs));
}

std::string ProgressText(const Catalog& texts, uint64_t done, uint64_t total) {
  const double mb = 1024.0 * 1024.0;
  // A total of 0 reads as 100 %, which avoids dividing by zero. The percent truncates: 5 MiB done
  // of 12 MiB gives 5242880 × 100 / 12582912 = 41.
  const int percent = total == 0 ? 100 : int(done * 100 / total);
  return texts.Tr("Reading the files: %1 of %2 MB (%3 %)",
                  {texts.Decimal(double(done) / mb, 1),
                   texts.Decimal(double(total) / mb, 1), std::to_string(percent)});
}

std::u16string ShownByte(unsigned char byte) {
  const char c = static_cast<char>(byte);
  // A null byte gives an empty text, since ShownLine stops at the first null.
  return ShownLine(std::string_view(&c, 1));
}

std::u16string ShownLine(std::string_view bytes) {
  // Bytes after the first null are dropped before the conversion.
  std::u16string text = Cp1251ToUtf16(UpToByte0(bytes));
  for (char16_t& c : text) {
    // Control characters other than tab become their pictures in the U+2400 block, so that they
    // can be seen: a line feed (0x0A) shows as U+240A.
    if (c < 0x20 && c != u'\t') {
      c = char16_t(0x2400 + c);
    } else if (c == 0x7F) {
      // DEL shows as its own picture, U+2421.
      c = u'\u2421';
    }
  }
  return text;
}

std::string ShownName(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  // Valid UTF-8 sequences are copied byte for byte; each invalid one becomes U+FFFD, and the loop
  // moves on by the length NextUtf8 reports.
  for (size_t i = 0; i < bytes.size();) {
    const Utf8Character c = NextUtf8(bytes.substr(i));
    if (c.valid) {
      shown.append(bytes.substr(i, c.length));
    } else {
      shown += "\uFFFD";
    }
    i += c.length;
  }
  return shown;
}

std::string_view ListLinePart(std::string_view bytes) {
  // At most kListLineMost bytes of the part before any null.
  return bytes.substr(0, std::min(ShownLength(bytes), kListLineMost));
}

size_t ShownLength(std::string_view bytes) {
  // npos from find is larger than any size, so a text without a null keeps its full length.
  return std::min(bytes.find('\0'), bytes.size());
}

std::u16string ListBoxLine(const Catalog& texts, std::string_view part,
                           size_t whole_length) {
  // `whole_length` is the caller's length of the full line, one character per Windows-1251 byte;
  // `part` may already be cut.
  std::u16string text = ShownLine(part.substr(0, kListLineMost));
  // A line longer than the list shows gets an ellipsis and its full length, counted in the
  // catalog's words.
  if (whole_length <= kListLineMost) return text;
  // The length in digits grouped as a person counts them.
  text += u"\u2026 ";
  text += Utf8ToUtf16(
      texts.TrN("(%1 character)", "(%1 characters)", uint64_t(whole_length)));
  return text;
}

std::string SourceText(const Catalog& texts, std::string_view file, int64_t line) {
  return texts.Tr("%1, line %2", {Cp1251ToUtf8(file), std::to_string(line)});
}

std::string LineSourceToolTip(const Catalog& texts, const RecordSource& source,
                              bool mismatch, const RecordSource& client,
                              std::string_view warnings) {
  // Without a source there is no tool tip at all, even when there are warnings.
  if (!source.exists()) return {};
  std::string tip = SourceText(texts, source.file, source.line);
  // A mismatch adds the client's record, or the sentence for no client record.
  if (mismatch) {
    tip += "\n";
    tip += client.exists() ? SourceText(texts, client.file, client.line)
                           : std::string(texts.Tr(kNoClientRecord));
  }
  // Each warning on a line of its own.
  size_t start = 0;
  // Warnings are split at "\n". A final "\n" adds no line, but two newlines in a row give an empty
  // "Warning: " line.
  while (start < warnings.size()) {
    size_t end = warnings.find('\n', start);
    if (end == std::string_view::npos) end = warnings.size();
    tip += "\n";
    tip += texts.Tr("Warning: %1", {Cp1251ToUtf8(warnings.substr(start, end - start))});
    start = end + 1;
  }
  return tip;
}

ErrorBox ErrorBoxFor(const Catalog& texts, Env& env, const std::exception& error,
                     std::string_view folder) {
  const ErrorDescription description = DescribeCheckError(env, error);
  ErrorBox box;
  box.text = description.text;
  // With no file, the location is the data folder alone; otherwise it is the file within the
  // folder.
  box.where = description.file.empty()
                  ? texts.Tr("Data folder: %1", {folder})
                  : texts.Tr("%1 in %2", {description.file, folder});
  box.system_message = description.system_message;
  // A structured missing part is put into words here in the catalog's language; otherwise the
  // description's ready text is used.
  box.missing = description.missing_part
                    ? MissingText(texts, *description.missing_part)
                    : description.missing;
  box.file = description.file;
  box.folder = std::string(folder);
  return box;
}

std::string FailedCheckLine(const Catalog& texts, const ErrorBox& box) {
  // The file, where known, follows the error text.
  const std::string text =
      box.file.empty() ? texts.Tr("The check failed: %1", {box.text})
                       : texts.Tr("The check failed: %1 %2", {box.text, box.file});
  // UTF-8 to Windows-1251, as a line's bytes are.
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    const Utf8Character c = NextUtf8(text.substr(i));
    const int byte = Cp1251Byte(c.code_point);
    // Characters that Windows-1251 lacks, and any that would map to byte 0, become "?", so the
    // line holds no null that ShownLine would stop at.
    bytes += byte < 0 || byte == 0 ? '?' : static_cast<char>(byte);
    i += c.length;
  }
  return bytes;
}

std::string ErrorBoxText(const ErrorBox& box) {
  std::string text = box.text;
  // The main text comes first, then each non-empty extra on its own line: the system message, the
  // location, then what is missing.
  for (const std::string* more : {&box.system_message, &box.where, &box.missing}) {
    if (!more->empty()) text += "\n" + *more;
  }
  return text;
}

std::string ErrorBoxDetail(const ErrorBox& box) {
  std::string text;
  // The same extras without the main text, with no leading line break.
  for (const std::string* more : {&box.system_message, &box.where, &box.missing}) {
    if (more->empty()) continue;
    if (!text.empty()) text += "\n";
    text += *more;
  }
  return text;
}

std::string ErrorBoxDetail(const ErrorBox& box, std::string_view question) {
  const std::string detail = ErrorBoxDetail(box);
  // A blank line sets the question apart; with no detail the question stands alone.
  return detail.empty() ? std::string(question) : detail + "\n\n" + std::string(question);
}

std::string SettingsRefusedText(const Catalog& texts, std::string_view path) {
  return texts.Tr("The settings file %1 is not a regular file, so it is "
                  "neither read nor written.",
                  {path});
}

std::string NoSuchFolderText(const Catalog& texts, std::string_view folder) {
  return texts.Tr("There is no folder %1. Choose the data folder with "
                  "\u201cOpen data folder\u2026\u201d.",
                  {folder});
}

std::string CannotOpenText(const Catalog& texts, std::string_view path,
                           bool tried_editor) {
  return tried_editor
             ? texts.Tr("Neither the editor command nor the desktop could "
                        "open %1. Set an editor command (with %f for the "
                        "file and %l for the line) in the settings.",
                        {path})
             : texts.Tr("No program could open %1. Set an editor command "
                        "(with %f for the file and %l for the line) in the "
                        "settings.",
                        {path});
}

std::string NotARegularFileText(const Catalog& texts, std::string_view path) {
  return texts.Tr("%1 is not a regular file: the lines are saved only to a file.",
                  {path});
}

std::string CannotSaveText(const Catalog& texts, std::string_view path, unsigned long code,
                           std::string_view reason) {
  // The numeric code shows only when the system gave no reason text.
  return std::string(texts.Tr(kCannotSave)) + "\n\n" + texts.Tr("File: %1", {path}) + "\n" +
         (reason.empty() ? texts.Tr("Error %1", {std::to_string(code)}) : std::string(reason));
}

std::string ReportText(const Catalog& texts, std::string_view folder,
                       std::string_view time,
                       const std::array<std::vector<ReportLine>, 6>& lists) {
  std::string text = "Velkaro " VELKARO_VERSION "\n";
  text += texts.Tr("Folder: %1", {folder});
  text += "\n";
  text += texts.Tr("Time: %1", {time});
  text += "\n";
  for (const ResultListInfo& info : kResultLists) {
    // Lists are indexed by their number less one, so each entry of kResultLists is numbered 1 to 6
    // to fit the array of six.
    const std::vector<ReportLine>& lines = lists[size_t(info.number - 1)];
    text += '\n';
    text += std::to_string(info.number);
    text += ". ";
    text += Cp1251ToUtf8(info.caption);
    text += ": ";
    text += texts.TrN("%1 line", "%1 lines", lines.size());
    text += '\n';
    for (const ReportLine& line : lines) {
      // Each line is indented four spaces, and its source, if any, follows in parentheses.
      text += "    " + line.text;
      if (line.source.exists()) {
        text += "  (" + SourceText(texts, line.source.file, line.source.line);
        // A mismatch adds the client's location, or a note that no client record has this id.
        if (line.mismatch) {
          text += line.client.exists()
                      ? texts.Tr("; client: %1",
                                 {SourceText(texts, line.client.file,
                                             line.client.line)})
                      : std::string(texts.Tr("; no client record with this id"));
        }
        text += ")";
      }
      text += "\n";
    }
  }
  return text;
}

std::string ProposedSaveName(int list) {
  // List 3 is proposed as "velkaro-list-3.txt".
  return "velkaro-list-" + std::to_string(list) + ".txt";
}

std::string WithTextExtension(std::string_view path) {
  const size_t name = path.find_last_of("/\\");
  // Only the last name is searched for a dot, so "dir.d/name" still gains ".txt".
  const std::string_view file =
      name == std::string_view::npos ? path : path.substr(name + 1);
  // A leading dot names a hidden file, not an extension.
  const size_t dot = file.rfind('.');
  // A dot that is neither first nor last in the name marks an existing extension, so "a.csv" stays
  // as it is. ".hidden" becomes ".hidden.txt", and "out." loses its final dot to become "out.txt".
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < file.size()) {
    return std::string(path);
  }
  std::string with(path);
  if (!with.empty() && with.back() == '.') with.pop_back();
  return with + ".txt";
}

std::vector<std::string> EditorArguments(std::string_view command,
                                         std::string_view file, int64_t line) {
  std::vector<std::string> words;
  std::string word;
  // `in_word` lets a pair of quotes with nothing between them still yield an empty word;
  // `has_file` records whether %f was used.
  bool in_word = false, quoted = false, has_file = false;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    // Quotes only switch quoting on and off and never enter the word; only spaces separate words,
    // tabs do not.
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else if (c == '%' && i + 1 < command.size()) {
      const char next = command[++i];
      in_word = true;
      if (next == 'f') {
        word += file;
        has_file = true;
      } else if (next == 'l') {
        word += std::to_string(line);
      } else if (next == '%') {
        word += '%';
      } else {
        word += c;
        word += next;
      }
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  if (!words.empty() && !has_file) words.emplace_back(file);
  return words;
}

}  // namespace velkaro
