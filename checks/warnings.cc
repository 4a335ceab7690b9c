#include "checks/warnings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "checks/errors.h"
#include "checks/line_fields.h"
#include "checks/table_loader.h"

namespace velkaro {

namespace {

// How one file's lines make records, as the check that reads it takes them.
struct FileRule {
  std::string_view file;
  std::string_view id_key;    // empty: the id is the third field
  std::string_view name_key;  // empty: no name, or the name is in brackets
  bool bracket_name;          // the name is the first [...] of the line
  bool item_begin_only;       // only lines that begin with item_begin
  // What a second record with the same id means for the findings.
  std::string_view duplicate_effect;
};

constexpr std::string_view kNamesFromLast = "names are taken from the last one";
constexpr std::string_view kEachChecked =
    "both records are checked, so a finding can show twice";
constexpr std::string_view kAddsNothing =
    "the id is known already, so this line adds nothing";

constexpr FileRule kArmor{"client\\armorgrp.txt", "object_id=", "object_name=",
                          false, false, kNamesFromLast};
constexpr FileRule kWeapon{"client\\weapongrp.txt", "object_id=",
                           "object_name=", false, false, kNamesFromLast};
constexpr FileRule kEtcItem{"client\\etcitemgrp.txt", "object_id=",
                            "object_name=", false, false, kNamesFromLast};
constexpr FileRule kItemData{"Script\\Itemdata.txt", {}, {}, true, true,
                             kEachChecked};
constexpr FileRule kItemName{"client\\Itemname-e.txt", "id=", {}, false, false,
                             kAddsNothing};
constexpr FileRule kNpcData{"Script\\npcdata.txt", {}, {}, true, false,
                            kEachChecked};
constexpr FileRule kNpcGrp{"client\\npcgrp.txt", "npc_id=", "npc_name=", false,
                           false, kNamesFromLast};

constexpr const FileRule* kRules[] = {&kArmor,    &kWeapon,   &kEtcItem,
                                      &kItemData, &kItemName, &kNpcData,
                                      &kNpcGrp};

constexpr size_t kShownBytes = 48;

// Data bytes as a text quotes them: control bytes made visible, long values
// cut, so that the text shows what was read on one line.
void AppendShown(std::string& out, std::string_view bytes) {
  const bool cut = bytes.size() > kShownBytes;
  if (cut) bytes = bytes.substr(0, kShownBytes);
  for (char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  if (cut) out += "...";
}

void AppendQuoted(std::string& out, std::string_view bytes) {
  out += '"';
  AppendShown(out, bytes);
  out += '"';
}

bool IsPlainNumber(std::string_view id) {
  if (id.empty() || (id[0] == '0' && id.size() > 1)) return false;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An id as the texts name it: a plain number as it is, anything else quoted.
void AppendId(std::string& out, std::string_view id) {
  if (IsPlainNumber(id)) {
    out += id;
  } else {
    AppendQuoted(out, id);
  }
}

// A value read: quoted for a name, as AppendId for an id, "empty" for none.
void AppendRead(std::string& out, std::string_view value, bool is_name) {
  if (value.empty()) {
    out += "empty";
  } else if (is_name) {
    AppendQuoted(out, value);
  } else {
    AppendId(out, value);
  }
}

// The first record of each id of one table. Open addressing over one block
// of id bytes, with 16 bytes a record: the memory a table needs is a few
// blocks, not a node and a string for each record, and it serves the next
// table once cleared (every page first touched costs as much as reading a
// few lines).
class FirstRecords {
 public:
  struct First {
    size_t file;  // the index of its file among the table's files
    int64_t line;
  };

  // The first record with `id`; when there is none, notes this one as the
  // first and returns it empty (line 0).
  First Note(std::string_view id, size_t file, int64_t line) {
    if ((records_.size() + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(id) & mask;; i = (i + 1) & mask) {
      const uint32_t slot = slots_[i];
      if (slot == 0) {
        Add(id, file, line);
        slots_[i] = static_cast<uint32_t>(records_.size());
        return {0, 0};
      }
      const Record& r = records_[slot - 1];
      if (IdOf(r) == id) {
        return {static_cast<size_t>(r.file_and_line & 3), r.file_and_line >> 2};
      }
    }
  }

  // Forgets every record, keeping the memory.
  void Clear() {
    records_.clear();
    bytes_.clear();
    std::fill(slots_.begin(), slots_.end(), 0);
  }

 private:
  struct Record {
    uint32_t offset;  // of the id in bytes_
    uint32_t size;
    int64_t file_and_line;  // line << 2 | file: a table has up to 3 files
  };

  static size_t Hash(std::string_view id) {
    return std::hash<std::string_view>()(id);
  }

  std::string_view IdOf(const Record& r) const {
    return std::string_view(bytes_).substr(r.offset, r.size);
  }

  void Add(std::string_view id, size_t file, int64_t line) {
    // Ids beyond 4 GB in all would not fit the offsets: as memory that
    // runs out, which it nearly is.
    if (id.size() > UINT32_MAX - bytes_.size()) throw std::bad_alloc();
    if (records_.capacity() == 0) records_.reserve(kExpectedRecords);
    records_.push_back({static_cast<uint32_t>(bytes_.size()),
                        static_cast<uint32_t>(id.size()),
                        line << 2 | static_cast<int64_t>(file)});
    bytes_ += id;
  }

  void Grow() {
    std::vector<uint32_t> slots(std::max<size_t>(4096, slots_.size() * 2), 0);
    const size_t mask = slots.size() - 1;
    for (size_t n = 0; n < records_.size(); ++n) {
      size_t i = Hash(IdOf(records_[n])) & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = static_cast<uint32_t>(n + 1);
    }
    slots_.swap(slots);
  }

  // A full table of the checks; memory reserved is touched only as filled.
  static constexpr size_t kExpectedRecords = 16384;

  std::vector<uint32_t> slots_;  // 1 + the record's index; 0 for none
  std::vector<Record> records_;
  std::string bytes_;
};

// The warnings of the files read, table by table.
class Linter {
 public:
  explicit Linter(std::vector<Warning>& out) : out_(out) {}

  // Starts a table: the ids of the tables before are forgotten.
  void BeginTable() {
    first_.Clear();
    files_.clear();
  }
  // The next file of the table; up to four (FirstRecords keeps the index
  // of a record's file in two bits).
  void BeginFile(const FileRule& rule) {
    files_.push_back(rule.file);
    rule_ = &rule;
  }
  void Line(std::string_view line, int64_t number);

 private:
  // Starts a warning of the current line; its text is appended after.
  std::string& Add(WarningKind kind) {
    out_.push_back(Warning{kind, std::string(rule_->file), number_,
                           std::string(id_), {}});
    return out_.back().text;
  }

  // Reads the value of `key` as ExtractKeyValue does and warns where that
  // is not what was meant. Returns the value.
  std::string_view KeyValue(std::string_view key, bool is_name);
  std::string_view ThirdFieldId();
  void BracketName();
  void IdWarnings();

  std::vector<Warning>& out_;
  FirstRecords first_;
  std::vector<std::string_view> files_;  // of the table, so far
  const FileRule* rule_ = nullptr;  // of the file being read
  // The line being read.
  std::string_view line_;
  int64_t number_ = 0;
  std::string_view id_;
};

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

void Linter::Line(std::string_view line, int64_t number) {
  if (IsBlank(line)) return;
  const FileRule& rule = *rule_;
  if (rule.item_begin_only && Sub(line, 1, 10) != "item_begin") return;
  line_ = line;
  number_ = number;
  id_ = {};
  // The id's own warnings are made while it is read, before it is known,
  // so they get it after.
  const size_t first = out_.size();
  const std::string_view id =
      rule.id_key.empty() ? ThirdFieldId() : KeyValue(rule.id_key, false);
  for (size_t i = first; i < out_.size(); ++i) out_[i].id = id;
  id_ = id;
  IdWarnings();
  if (rule.bracket_name) {
    BracketName();
  } else if (!rule.name_key.empty()) {
    KeyValue(rule.name_key, true);
  }
}

std::string_view Linter::KeyValue(std::string_view key, bool is_name) {
  const std::string_view what = is_name ? "name" : "id";
  const Position p = Find(key, line_);
  if (p == 0) {
    std::string& text = Add(WarningKind::kNoKey);
    text += "no ";
    text += key;
    text += " in this line: its ";
    text += what;
    text += " is empty";
    return {};
  }
  const Position len = static_cast<Position>(key.size());
  const Position tab = FindFrom("\t", line_, p);
  const std::string_view value = Sub(line_, p + len, tab - p - len);
  const size_t at = static_cast<size_t>(p - 1);  // the key's first byte
  if (at > 0 && line_[at - 1] != '\t') {
    // The longer key runs from the start of its field to the end of ours.
    const size_t field = line_.rfind('\t', at - 1);
    const size_t start = field == std::string_view::npos ? 0 : field + 1;
    std::string_view longer = line_.substr(start, at + key.size() - start);
    std::string& text = Add(WarningKind::kKeyInsideKey);
    text += key;
    text += " found inside ";
    if (longer.size() > kShownBytes) {
      text += "...";
      longer = longer.substr(longer.size() - kShownBytes);
    }
    AppendShown(text, longer);
    text += ": the ";
    text += what;
    text += " read is ";
    AppendRead(text, is_name ? StripEnds(value) : value, is_name);
  }
  if (tab == 0) {
    std::string& text = Add(WarningKind::kValueAtLineEnd);
    AppendShown(text, line_.substr(at));
    text += " ends the line: a value is read up to the next tab, so this ";
    text += what;
    text += " is empty";
  } else if (value.empty()) {
    std::string& text = Add(WarningKind::kEmptyValue);
    text += key;
    text += " has no value: its ";
    text += what;
    text += " is empty";
  } else if (is_name && !(value.size() >= 2 && value.front() == '[' &&
                          value.back() == ']')) {
    std::string& text = Add(WarningKind::kNameNotBracketed);
    std::string shown(key);
    shown += value;
    AppendShown(text, shown);
    text += " is not in brackets: the name read is ";
    AppendRead(text, StripEnds(value), true);
  }
  return value;
}

std::string_view Linter::ThirdFieldId() {
  // The three tabs, found as ThirdField finds them.
  const char* const begin = line_.data();
  const char* const end = begin + line_.size();
  const char* tabs[3];
  int found = 0;
  for (const char* from = begin; found < 3; ++found) {
    const void* t = std::memchr(from, '\t', static_cast<size_t>(end - from));
    if (t == nullptr) break;
    tabs[found] = static_cast<const char*>(t);
    from = tabs[found] + 1;
  }
  if (found == 3 && tabs[2] > tabs[1] + 1) {
    return std::string_view(tabs[1] + 1, static_cast<size_t>(tabs[2] - tabs[1] - 1));
  }
  std::string& text = Add(WarningKind::kFewFields);
  if (found == 3) {
    text += "nothing between the second and the third tab";
  } else if (found == 0) {
    text += "no tab in this line";
  } else {
    text += found == 1 ? "1 tab in this line" : "2 tabs in this line";
  }
  text += ": the id, the third field, is empty";
  return {};
}

void Linter::BracketName() {
  const Position a = Find("[", line_);
  const Position b = Find("]", line_);
  if (a != 0 && b > a) return;  // the name is what the brackets hold
  std::string& text = Add(WarningKind::kNoBrackets);
  if (a == 0 && b == 0) {
    text += "no [name] in this line: its name is empty";
  } else if (b == 0) {
    text += "a [ but no ] in this line: its name is empty";
  } else if (a == 0) {
    text += "a ] but no [ in this line: the name read is ";
    AppendRead(text, Sub(line_, 1, b - 1), true);
  } else {
    text += "the first ] comes before the first [: its name is empty";
  }
}

void Linter::IdWarnings() {
  if (id_.empty()) return;
  if (!IsPlainNumber(id_)) {
    // Spaces and leading zeros around digits: say which number it is not.
    std::string digits;
    int spaces = 0;
    bool only_digits = true;
    for (char c : id_) {
      if (c == ' ') {
        ++spaces;
      } else if (c >= '0' && c <= '9') {
        digits += c;
      } else {
        only_digits = false;
        break;
      }
    }
    std::string& text = Add(WarningKind::kOddId);
    text += "id ";
    AppendQuoted(text, id_);
    if (only_digits && !digits.empty()) {
      const size_t nonzero = digits.find_first_not_of('0');
      const std::string number =
          nonzero == std::string::npos ? "0" : digits.substr(nonzero);
      const bool leading_zero = digits.size() > number.size();
      text += " has ";
      if (spaces > 0) text += spaces == 1 ? "a space" : "spaces";
      if (spaces > 0 && leading_zero) text += " and ";
      if (leading_zero) text += "a leading zero";
      text += ": it differs from ";
      text += number;
    } else {
      text += " is not a plain number: it matches only an id written the same way";
    }
  }
  const FirstRecords::First first = first_.Note(id_, files_.size() - 1, number_);
  if (first.line != 0) {
    std::string& text = Add(WarningKind::kDuplicateId);
    text += "id ";
    AppendId(text, id_);
    text += " again (first at ";
    text += files_[first.file];
    text += ", line ";
    text += std::to_string(first.line);
    text += "): ";
    text += rule_->duplicate_effect;
  }
}

void LintFile(DataFile& file, const FileRule& rule, Linter& linter) {
  try {
    linter.BeginFile(rule);
    std::string_view line;
    int64_t number = 0;
    while (file.reader.ReadLine(&line)) linter.Line(line, ++number);
  } catch (const std::bad_alloc&) {
    throw IoError(8, file.name);  // ERROR_NOT_ENOUGH_MEMORY, as the checks
  }
}

}  // namespace

std::string_view WarningKindName(WarningKind kind) {
  switch (kind) {
    case WarningKind::kNoKey: return "no-key";
    case WarningKind::kValueAtLineEnd: return "value-at-line-end";
    case WarningKind::kEmptyValue: return "empty-value";
    case WarningKind::kKeyInsideKey: return "key-inside-key";
    case WarningKind::kFewFields: return "few-fields";
    case WarningKind::kNoBrackets: return "no-brackets";
    case WarningKind::kNameNotBracketed: return "name-not-bracketed";
    case WarningKind::kOddId: return "odd-id";
    case WarningKind::kDuplicateId: return "duplicate-id";
  }
  return "unknown";
}

std::string_view WarningKindSummary(WarningKind kind) {
  switch (kind) {
    case WarningKind::kNoKey:
      return "A record line lacks the key (object_id=, object_name=, id=, "
             "npc_id=, npc_name=) that its id or name is read from, so that "
             "id or name is empty.";
    case WarningKind::kValueAtLineEnd:
      return "No tab follows the key's value: a value is read up to the next "
             "tab, so it is empty.";
    case WarningKind::kEmptyValue:
      return "A tab follows the key at once, so its value is empty.";
    case WarningKind::kKeyInsideKey:
      return "The key was found inside a longer key (id= in object_id=), "
             "whose value was taken.";
    case WarningKind::kFewFields:
      return "A line of Script\\Itemdata.txt or Script\\npcdata.txt has no "
             "third tab-separated field, so its id is empty.";
    case WarningKind::kNoBrackets:
      return "A line of Script\\Itemdata.txt or Script\\npcdata.txt has no [ "
             "followed later by ], so its name is empty or not the one meant.";
    case WarningKind::kNameNotBracketed:
      return "An object_name= or npc_name= value is not in [ and ], so "
             "dropping its first and last byte cut real letters.";
    case WarningKind::kOddId:
      return "An id is not a plain decimal number (a space, a letter, a "
             "leading zero), so it matches only an id written the same way.";
    case WarningKind::kDuplicateId:
      return "An id that an earlier record of the same table gave already "
             "(the three group files are one table).";
  }
  return {};
}

std::vector<Warning> LintItemFiles(Env& env) {
  std::vector<Warning> out;
  Linter linter(out);
  ProgressMeter meter(nullptr);
  ReadBuffer buffer;
  DataFile armor(env, std::string(kArmor.file), meter, buffer);
  DataFile weapon(env, std::string(kWeapon.file), meter, buffer);
  DataFile etc(env, std::string(kEtcItem.file), meter, buffer);
  DataFile script(env, std::string(kItemData.file), meter, buffer);
  DataFile names(env, std::string(kItemName.file), meter, buffer);
  linter.BeginTable();  // the three group files are one table
  LintFile(armor, kArmor, linter);
  LintFile(weapon, kWeapon, linter);
  LintFile(etc, kEtcItem, linter);
  armor.reader.Close();
  weapon.reader.Close();
  etc.reader.Close();
  linter.BeginTable();
  LintFile(script, kItemData, linter);
  linter.BeginTable();
  LintFile(names, kItemName, linter);
  script.reader.Close();
  names.reader.Close();
  return out;
}

std::vector<Warning> LintNpcFiles(Env& env) {
  std::vector<Warning> out;
  Linter linter(out);
  ProgressMeter meter(nullptr);
  ReadBuffer buffer;
  DataFile script(env, std::string(kNpcData.file), meter, buffer);
  DataFile client(env, std::string(kNpcGrp.file), meter, buffer);
  linter.BeginTable();
  LintFile(script, kNpcData, linter);
  linter.BeginTable();
  LintFile(client, kNpcGrp, linter);
  script.reader.Close();
  client.reader.Close();
  return out;
}

std::vector<Warning> LintLine(std::string_view file, std::string_view line) {
  for (const FileRule* rule : kRules) {
    if (rule->file == file) {
      std::vector<Warning> out;
      Linter linter(out);
      linter.BeginFile(*rule);
      linter.Line(line, 1);
      return out;
    }
  }
  throw std::invalid_argument("not a data file: " + std::string(file));
}

std::string WarningsAt(const std::vector<Warning>& warnings,
                       std::string_view file, int64_t line) {
  std::string texts;
  for (const Warning& w : warnings) {
    if (w.line != line || w.file != file) continue;
    if (!texts.empty()) texts += '\n';
    texts += w.text;
  }
  return texts;
}

}  // namespace velkaro
