#include "checks/warnings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "checks/byte_search.h"
#include "checks/check_description.h"
#include "checks/errors.h"
#include "checks/line_fields.h"
#include "checks/table_loader.h"

namespace velkaro {

namespace {

// How one file's lines make records, as the check that reads it takes them.
struct FileRule {
  std::string_view file;
  RecordRules rules;
  // What a second record with the same id means for the findings.
  std::string_view duplicate_effect;
};

constexpr std::string_view kNamesFromLast = "names are taken from the last one";
constexpr std::string_view kEachChecked =
    "both records are checked, so a finding can show twice";
constexpr std::string_view kAddsNothing =
    "the id is known already, so this line adds nothing";

// The rule of each file of `check`, in the order the check reads them.
template <typename Visit>
void ForEachFileRule(const CheckDescription& check, Visit visit) {
  const bool one_table = check.names_from_id_files();
  if (!one_table) {
    for (std::string_view f : check.client_names.files) {
      visit(FileRule{f, check.client_names.rules, kNamesFromLast});
    }
  }
  visit(FileRule{check.script_file, check.script, kEachChecked});
  for (std::string_view f : check.client_ids.files) {
    visit(one_table ? FileRule{f, check.client_names.rules, kNamesFromLast}
                    : FileRule{f, check.client_ids.rules, kAddsNothing});
  }
}

// "third" for 3: the words the texts use for a field's place.
std::string Ordinal(int n) {
  static constexpr std::string_view kWords[] = {
      "first", "second", "third",  "fourth", "fifth",
      "sixth", "seventh", "eighth", "ninth",  "tenth"};
  if (n >= 1 && n <= 10) return std::string(kWords[n - 1]);
  const int last = n % 10;
  const bool teen = n % 100 >= 11 && n % 100 <= 13;
  return std::to_string(n) +
         (teen ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th");
}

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
        return {static_cast<size_t>(r.file_and_line & 0xFF), r.file_and_line >> 8};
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
    int64_t file_and_line;  // line << 8 | file: a table has up to 256 files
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
                        line << 8 | static_cast<int64_t>(file)});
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
  // The next file of the table; up to kMaxFilesOfTable (FirstRecords
  // keeps the index of a record's file in eight bits).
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

  // Reads the value as `rule` does and warns where that is not what was
  // meant. Returns the value.
  std::string_view Value(const FieldRule& rule, bool is_name);
  std::string_view KeyValue(std::string_view key, bool is_name, bool strip);
  std::string_view FieldValue(int n, bool is_name);
  std::string_view BracketValue(bool is_name);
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
  const RecordRules& rules = rule_->rules;
  if (!rules.MakesRecord(line)) return;
  line_ = line;
  number_ = number;
  id_ = {};
  // The id's own warnings are made while it is read, before it is known,
  // so they get it after.
  const size_t first = out_.size();
  const std::string_view id = Value(rules.id, false);
  for (size_t i = first; i < out_.size(); ++i) out_[i].id = id;
  id_ = id;
  IdWarnings();
  Value(rules.name, true);
}

std::string_view Linter::Value(const FieldRule& rule, bool is_name) {
  switch (rule.kind) {
    case FieldKind::kNone: return {};
    case FieldKind::kKeyValue: return KeyValue(rule.key, is_name, false);
    case FieldKind::kKeyValueInner: return KeyValue(rule.key, is_name, true);
    case FieldKind::kField: return FieldValue(rule.field, is_name);
    case FieldKind::kBracketName: return BracketValue(is_name);
  }
  return {};
}

std::string_view Linter::KeyValue(std::string_view key, bool is_name,
                                  bool strip) {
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
    AppendRead(text, strip ? StripEnds(value) : value, is_name);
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
  } else if (strip && !(value.size() >= 2 && value.front() == '[' &&
                         value.back() == ']')) {
    std::string& text = Add(WarningKind::kNameNotBracketed);
    std::string shown(key);
    shown += value;
    AppendShown(text, shown);
    text += " is not in brackets: the name read is ";
    AppendRead(text, StripEnds(value), true);
  }
  return strip ? StripEnds(value) : value;
}

std::string_view Linter::FieldValue(int n, bool is_name) {
  // The tabs before and after the field, found as the field rule finds them.
  const char* const begin = line_.data();
  const char* const end = begin + line_.size();
  const char* before = begin - 1;  // the (n-1)th tab, or just before the line
  const char* after = nullptr;
  int found = 0;
  for (const char* from = begin; found < n; ++found) {
    const char* t = FindByte(from, end, '\t');
    if (t == end) break;
    if (found + 1 < n) before = t;
    after = t;
    from = after + 1;
  }
  if (found == n && after > before + 1) {
    return std::string_view(before + 1, static_cast<size_t>(after - before - 1));
  }
  std::string& text = Add(WarningKind::kFewFields);
  if (found == n) {
    text += n == 1 ? std::string("nothing before the first tab")
                   : "nothing between the " + Ordinal(n - 1) + " and the " +
                         Ordinal(n) + " tab";
  } else if (found == 0) {
    text += "no tab in this line";
  } else {
    text += std::to_string(found);
    text += found == 1 ? " tab in this line" : " tabs in this line";
  }
  text += ": the ";
  text += is_name ? "name" : "id";
  text += ", the " + Ordinal(n) + " field, is empty";
  return {};
}

std::string_view Linter::BracketValue(bool is_name) {
  const std::string_view what = is_name ? "name" : "id";
  const Position a = Find("[", line_);
  const Position b = Find("]", line_);
  const std::string_view value = velkaro::BracketName(line_);
  if (a != 0 && b > a) return value;  // the value is what the brackets hold
  std::string& text = Add(WarningKind::kNoBrackets);
  if (a == 0 && b == 0) {
    text += "no [";
    text += what;
    text += "] in this line: its ";
    text += what;
    text += " is empty";
  } else if (b == 0) {
    text += "a [ but no ] in this line: its ";
    text += what;
    text += " is empty";
  } else if (a == 0) {
    text += "a ] but no [ in this line: the ";
    text += what;
    text += " read is ";
    AppendRead(text, Sub(line_, 1, b - 1), is_name);
  } else {
    text += "the first ] comes before the first [: its ";
    text += what;
    text += " is empty";
  }
  return value;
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

// The rule of `file` of `check`, read by `rules`.
FileRule RuleOf(const CheckDescription& check, std::string_view file,
                const RecordRules& rules) {
  FileRule found{file, rules, kEachChecked};
  ForEachFileRule(check, [&](const FileRule& r) {
    if (r.file != file) return;
    found.file = r.file;  // the description's, which outlives the read
    found.duplicate_effect = r.duplicate_effect;
  });
  return found;
}

}  // namespace

class CheckLinter::Impl {
 public:
  Impl(const CheckDescription& check, std::vector<Warning>& out)
      : check_(check), linter_(out) {}
  void BeginFile(std::string_view file, const RecordRules& rules, bool first) {
    if (first) linter_.BeginTable();
    rule_ = RuleOf(check_, file, rules);
    linter_.BeginFile(rule_);
  }
  void Line(std::string_view line, int64_t number) { linter_.Line(line, number); }

 private:
  const CheckDescription& check_;
  Linter linter_;
  FileRule rule_;  // of the file being read; the linter keeps a pointer to it
};

CheckLinter::CheckLinter(const CheckDescription& check, std::vector<Warning>& out)
    : impl_(std::make_unique<Impl>(check, out)) {}
CheckLinter::~CheckLinter() = default;

void CheckLinter::BeginFile(std::string_view file, const RecordRules& rules,
                            bool first) {
  impl_->BeginFile(file, rules, first);
}

void CheckLinter::Line(std::string_view line, int64_t number) {
  impl_->Line(line, number);
}

namespace {

// Lints each file that ReadCheckFiles hands it, table by table.
class LintReader final : public CheckFileReader {
 public:
  LintReader(const CheckDescription& check, std::vector<Warning>& out)
      : linter_(check, out) {}

  void Read(DataFile& file, CheckTable, const RecordRules& rules, bool first,
            std::string_view) override {
    try {
      linter_.BeginFile(file.name, rules, first);
      std::string_view line;
      int64_t number = 0;
      while (file.reader.ReadLine(&line)) linter_.Line(line, ++number);
    } catch (const std::bad_alloc&) {
      throw IoError(8, file.name);  // ERROR_NOT_ENOUGH_MEMORY, as the checks
    }
  }

 private:
  CheckLinter linter_;
};

// What the built-in checks' rules have in common, for the summaries.
struct BuiltInRules {
  std::vector<std::string_view> keys;        // in reading order, once each
  std::vector<std::string_view> inner_keys;  // names in [ and ]
  std::vector<std::string_view> field_files;
  std::vector<std::string_view> bracket_files;
  int field = 0;  // the field number the field rules read; -1: several
};

BuiltInRules GatherBuiltInRules() {
  BuiltInRules r;
  auto add = [](std::vector<std::string_view>& to, std::string_view v) {
    if (std::find(to.begin(), to.end(), v) == to.end()) to.push_back(v);
  };
  for (const CheckDescription* check : kBuiltInChecks) {
    ForEachFileRule(*check, [&](const FileRule& file) {
      for (const FieldRule* rule : {&file.rules.id, &file.rules.name}) {
        switch (rule->kind) {
          case FieldKind::kKeyValueInner:
            add(r.inner_keys, rule->key);
            [[fallthrough]];
          case FieldKind::kKeyValue: add(r.keys, rule->key); break;
          case FieldKind::kField:
            add(r.field_files, file.file);
            r.field = r.field == 0 || r.field == rule->field ? rule->field : -1;
            break;
          case FieldKind::kBracketName: add(r.bracket_files, file.file); break;
          case FieldKind::kNone: break;
        }
      }
    });
  }
  return r;
}

std::string Joined(const std::vector<std::string_view>& words,
                   std::string_view last) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? last : ", ";
    text += words[i];
  }
  return text;
}

std::vector<Warning> LintFiles(Env& env, const CheckDescription& check) {
  std::vector<Warning> out;
  ProgressMeter meter(nullptr);
  ReadBuffer buffer;  // the files are read one after the other
  LintReader reader(check, out);
  ReadCheckFiles(env, check, meter, buffer, reader);
  return out;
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

std::string WarningKindSummary(WarningKind kind) {
  const BuiltInRules rules = GatherBuiltInRules();
  switch (kind) {
    case WarningKind::kNoKey:
      return "A record line lacks the key (" + Joined(rules.keys, ", ") +
             ") that its id or name is read from, so that id or name is "
             "empty.";
    case WarningKind::kValueAtLineEnd:
      return "No tab follows the key's value: a value is read up to the next "
             "tab, so it is empty.";
    case WarningKind::kEmptyValue:
      return "A tab follows the key at once, so its value is empty.";
    case WarningKind::kKeyInsideKey: {
      std::string example;
      for (std::string_view inner : rules.keys) {
        for (std::string_view outer : rules.keys) {
          if (example.empty() && outer != inner &&
              outer.find(inner) != std::string_view::npos) {
            example = " (" + std::string(inner) + " in " + std::string(outer) + ")";
          }
        }
      }
      return "The key was found inside a longer key" + example +
             ", whose value was taken.";
    }
    case WarningKind::kFewFields:
      return "A line of " + Joined(rules.field_files, " or ") + " has " +
             (rules.field > 0 ? "no " + Ordinal(rules.field) +
                                    " tab-separated field"
                              : std::string("too few tab-separated fields")) +
             ", so its id is empty.";
    case WarningKind::kNoBrackets:
      return "A line of " + Joined(rules.bracket_files, " or ") +
             " has no [ followed later by ], so its name is empty or not the "
             "one meant.";
    case WarningKind::kNameNotBracketed:
      return "An " + Joined(rules.inner_keys, " or ") +
             " value is not in [ and ], so dropping its first and last byte "
             "cut real letters.";
    case WarningKind::kOddId:
      return "An id is not a plain decimal number (a space, a letter, a "
             "leading zero), so it matches only an id written the same way.";
    case WarningKind::kDuplicateId: {
      // The files that share a table, as the item check's group files do.
      size_t shared = 0;
      for (const CheckDescription* check : kBuiltInChecks) {
        shared = std::max({shared, check->client_ids.files.size(),
                           check->client_names.files.size()});
      }
      static constexpr std::string_view kCounts[] = {"two", "three", "four"};
      return std::string(
                 "An id that an earlier record of the same table gave "
                 "already") +
             (shared >= 2 && shared <= 4
                  ? " (the " + std::string(kCounts[shared - 2]) +
                        " group files are one table)."
                  : ".");
    }
  }
  return {};
}

std::vector<Warning> LintItemFiles(Env& env) {
  return LintFiles(env, kItemCheck);
}

std::vector<Warning> LintNpcFiles(Env& env) {
  return LintFiles(env, kNpcCheck);
}

std::vector<Warning> LintCheckFiles(Env& env, const CheckDescription& check) {
  return LintFiles(env, check);
}

std::vector<Warning> LintLine(std::string_view file, std::string_view line) {
  for (const CheckDescription* check : kBuiltInChecks) {
    std::vector<Warning> out;
    bool found = false;
    ForEachFileRule(*check, [&](const FileRule& rule) {
      if (found || rule.file != file) return;
      found = true;
      Linter linter(out);
      linter.BeginFile(rule);
      linter.Line(line, 1);
    });
    if (found) return out;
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
