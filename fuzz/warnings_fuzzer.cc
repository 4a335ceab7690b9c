// The warnings against the field rules: whatever the line, each warning
// carries the id the rules read, an id or name that the rules read as empty
// or otherwise unmeant never goes without a warning, one that they read
// well never gets one, and a file's duplicate-id warnings are exactly its
// repeated ids. Texts stay on one line and short.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/env.h"
#include "checks/errors.h"
#include "checks/line_fields.h"
#include "checks/line_reader.h"
#include "checks/text_encoding.h"
#include "checks/warnings.h"
#include "fuzz/pieces.h"

namespace {

using velkaro::Warning;
using velkaro::WarningKind;

struct Rule {
  const char* file;
  std::string_view id_key;    // empty: the third field
  std::string_view name_key;  // empty: in brackets, or none
  bool bracket_name;
  bool item_begin_only;
  bool item_check;
};

const Rule kRules[] = {
    {"client\\armorgrp.txt", "object_id=", "object_name=", false, false, true},
    {"client\\weapongrp.txt", "object_id=", "object_name=", false, false, true},
    {"client\\etcitemgrp.txt", "object_id=", "object_name=", false, false, true},
    {"Script\\Itemdata.txt", {}, {}, true, true, true},
    {"client\\Itemname-e.txt", "id=", {}, false, false, true},
    {"Script\\npcdata.txt", {}, {}, true, false, false},
    {"client\\npcgrp.txt", "npc_id=", "npc_name=", false, false, false},
};

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

bool IsRecordLine(const Rule& rule, std::string_view line) {
  if (line.find_first_not_of(" \t") == std::string_view::npos) return false;
  return !rule.item_begin_only || line.substr(0, 10) == "item_begin";
}

std::string_view RuleId(const Rule& rule, std::string_view line) {
  return rule.id_key.empty() ? velkaro::ThirdField(line)
                             : velkaro::ExtractKeyValue(line, rule.id_key);
}

bool PlainNumber(std::string_view id) {
  if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  return id == "0" || id[0] != '0';
}

// Whether a key's value was read as meant: the key begins a field, a tab
// ends its value, and the value is not empty (a name's is in brackets).
bool ReadAsMeant(std::string_view line, std::string_view key, bool is_name) {
  const size_t at = line.find(key);
  if (at == std::string_view::npos || (at > 0 && line[at - 1] != '\t')) return false;
  const size_t tab = line.find('\t', at + key.size());
  if (tab == std::string_view::npos) return false;
  const std::string_view value = line.substr(at + key.size(), tab - at - key.size());
  if (value.empty()) return false;
  return !is_name || (value.size() >= 2 && value.front() == '[' && value.back() == ']');
}

// Warnings about a key begin with it ("id=1 ends the line") or name it
// first ("no id= in this line"); the two keys of a file begin differently.
bool IsAbout(const Warning& w, std::string_view key) {
  switch (w.kind) {
    case WarningKind::kNoKey:
      return w.text.rfind("no " + std::string(key) + " ", 0) == 0;
    case WarningKind::kValueAtLineEnd:
    case WarningKind::kEmptyValue:
    case WarningKind::kKeyInsideKey:
    case WarningKind::kNameNotBracketed:
      return w.text.rfind(key, 0) == 0;
    default:
      return false;
  }
}

void CheckLine(const Rule& rule, std::string_view line,
               const std::vector<Warning>& warnings) {
  for (const Warning& w : warnings) {
    Require(w.file == rule.file && w.line == 1, "file and line");
    Require(w.kind != WarningKind::kDuplicateId, "a duplicate in one line");
    Require(w.text.size() < 600, "a short text");
    for (char c : w.text) {
      Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "one line");
    }
  }
  if (!IsRecordLine(rule, line)) {
    Require(warnings.empty(), "no warning for a line that makes no record");
    return;
  }
  const std::string_view id = RuleId(rule, line);
  int odd = 0, id_warnings = 0, name_warnings = 0;
  for (const Warning& w : warnings) {
    Require(w.id == id, "the id the rules read");
    odd += w.kind == WarningKind::kOddId;
    if (rule.id_key.empty()) {
      id_warnings += w.kind == WarningKind::kFewFields;
      name_warnings += w.kind == WarningKind::kNoBrackets;
    } else {
      id_warnings += IsAbout(w, rule.id_key);
      if (!rule.name_key.empty()) name_warnings += IsAbout(w, rule.name_key);
    }
  }
  Require(odd == (!id.empty() && !PlainNumber(id)), "odd-id once for an odd id");
  if (rule.id_key.empty()) {
    Require((id_warnings > 0) == id.empty(), "few-fields for an empty id only");
    const size_t a = line.find('['), b = line.find(']');
    const bool bracketed = a != std::string_view::npos && b != std::string_view::npos && a < b;
    Require((name_warnings > 0) == !bracketed, "no-brackets unless [ comes before ]");
    if (bracketed) {
      Require(velkaro::BracketName(line) == line.substr(a + 1, b - a - 1), "name");
    }
  } else {
    Require((id_warnings > 0) == !ReadAsMeant(line, rule.id_key, false),
            "an id read as unmeant warns, one read as meant does not");
    if (id.empty()) Require(id_warnings > 0, "an empty id warns");
    if (!rule.name_key.empty()) {
      Require((name_warnings > 0) == !ReadAsMeant(line, rule.name_key, true),
              "a name read as unmeant warns, one read as meant does not");
    }
  }
  Require(static_cast<size_t>(odd + id_warnings + name_warnings) == warnings.size(),
          "every warning is about the id or the name");
}

// One data file from the input; every other file is empty.
class OneFileEnv final : public velkaro::Env {
 public:
  OneFileEnv(std::string name, std::string bytes, std::vector<size_t> pieces)
      : name_(std::move(name)), bytes_(std::move(bytes)), pieces_(std::move(pieces)) {}
  std::unique_ptr<velkaro::SequentialFile> OpenForRead(const std::string& name) override {
    return std::make_unique<velkaro::fuzz::PiecesFile>(name == name_ ? bytes_ : "",
                                                       pieces_);
  }
  std::string DiskPath(const std::string& name) override { return name; }
  std::optional<velkaro::MissingPart> FindMissingPart(const std::string&) override {
    return std::nullopt;
  }
  std::optional<velkaro::FileStamp> StampOf(const std::string&) override {
    return std::nullopt;
  }
  int64_t Now() override { return 0; }
  void SleepFor(int64_t) override {}

 private:
  std::string name_, bytes_;
  std::vector<size_t> pieces_;
};

// The file's duplicate-id warnings against the repeated ids of its lines.
void CheckFile(const Rule& rule, const std::string& bytes, std::vector<size_t> pieces) {
  OneFileEnv env(rule.file, bytes, pieces);
  std::vector<Warning> got;
  try {
    got = rule.item_check ? velkaro::LintItemFiles(env) : velkaro::LintNpcFiles(env);
  } catch (const velkaro::CheckError&) {
    return;  // text the file layer refuses (a broken UTF-16 file)
  }
  OneFileEnv same(rule.file, bytes, pieces);
  velkaro::LineReader reader(velkaro::OpenTextFile(same, rule.file), rule.file);
  std::map<std::string, int64_t> first;
  std::vector<std::pair<int64_t, int64_t>> expected;  // line, first line
  std::string_view line;
  for (int64_t n = 1; reader.ReadLine(&line); ++n) {
    if (!IsRecordLine(rule, line)) continue;
    const std::string id(RuleId(rule, line));
    if (id.empty()) continue;
    auto [it, added] = first.emplace(id, n);
    if (!added) expected.emplace_back(n, it->second);
  }
  size_t k = 0;
  int64_t last = 0;
  for (const Warning& w : got) {
    Require(w.file == rule.file, "only the file with lines warns");
    Require(w.line >= last, "warnings in line order");
    last = w.line;
    if (w.kind != WarningKind::kDuplicateId) continue;
    Require(k < expected.size() && w.line == expected[k].first, "a repeated id");
    const std::string at = std::string(rule.file) + ", line " +
                           std::to_string(expected[k].second) + ")";
    Require(w.text.find(at) != std::string::npos, "names the first record");
    ++k;
  }
  Require(k == expected.size(), "every repeated id");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const Rule& rule = kRules[in.ConsumeIntegralInRange<size_t>(0, 6)];
  const bool whole_file = in.ConsumeBool();
  std::vector<size_t> pieces;
  if (whole_file) {
    for (int i = in.ConsumeIntegralInRange(0, 4); i > 0; --i) {
      pieces.push_back(in.ConsumeIntegralInRange<size_t>(1, 64));
    }
  }
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  if (whole_file) {
    CheckFile(rule, bytes, pieces);
  } else {
    CheckLine(rule, bytes, velkaro::LintLine(rule.file, bytes));
  }
  return 0;
}
