// What a check is: its files, the rules that take a record out of each of
// their lines, and the texts of its three lists. One loader, one comparison
// and one lint (checks/check_run.h, checks/warnings.h) run any description;
// the item check and the NPC check are the two rows of kBuiltInChecks, and a
// data folder's velkaro.toml adds rows of its own (checks/check_file.h).
//
// A check has three tables: the script's records (id and name), the client
// ids and the client names. The client id files and the client name files
// may be the same files (one table then serves both, read once), or two
// sets read into two tables. The files of one table fill it in turn, slots
// running on from one to the next, and an overflow names them together.
//
// Its lists:
//   first:  script ids that the client ids lack,
//   second: client ids that the script lacks,
//   third:  script records whose name differs from the client's (the last
//           client name record with the id).
// A list's line is its text with "{id}", "{name}" (the script's) and
// "{client_name}" filled in. Texts are Windows-1251 bytes. A file name is a
// path relative to the data folder, "\" between its parts, as the Env takes
// it (ASCII in the built-in checks, UTF-8 from a velkaro.toml), and so are
// the button caption and the summary.
//
// Descriptions are views: the built-in rows are constants, a file's rows
// view the strings of the CheckFile that read them.
#ifndef VELKARO_CHECKS_CHECK_DESCRIPTION_H_
#define VELKARO_CHECKS_CHECK_DESCRIPTION_H_

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "checks/line_fields.h"

namespace velkaro {

// Which field rule (checks/line_fields.h) takes a value out of a line.
enum class FieldKind {
  kNone,           // no value: the empty string
  kKeyValue,       // ExtractKeyValue(line, key)
  kKeyValueInner,  // StripEnds(ExtractKeyValue(line, key))
  kField,          // the field-th tab-separated field, as ThirdField reads
  kBracketName,    // BracketName(line)
};

struct FieldRule {
  FieldKind kind = FieldKind::kNone;
  std::string_view key;  // kKeyValue, kKeyValueInner
  int field = 0;         // kField: from 1

  // Whether the value is a key's value less its first and last byte: a
  // name in "[" and "]".
  constexpr bool strips_ends() const { return kind == FieldKind::kKeyValueInner; }

  constexpr bool operator==(const FieldRule&) const = default;
};

constexpr FieldRule KeyValueRule(std::string_view key) {
  return {FieldKind::kKeyValue, key, 0};
}
constexpr FieldRule KeyValueInnerRule(std::string_view key) {
  return {FieldKind::kKeyValueInner, key, 0};
}
constexpr FieldRule FieldNumberRule(int field) {
  return {FieldKind::kField, {}, field};
}
constexpr FieldRule BracketNameRule() { return {FieldKind::kBracketName, {}, 0}; }

// The value the rule takes out of `line`: a view into it.
inline std::string_view ApplyFieldRule(const FieldRule& rule,
                                       std::string_view line) {
  switch (rule.kind) {
    case FieldKind::kNone: return {};
    case FieldKind::kKeyValue: return ExtractKeyValue(line, rule.key);
    case FieldKind::kKeyValueInner:
      return StripEnds(ExtractKeyValue(line, rule.key));
    case FieldKind::kField:
      return rule.field == 3 ? ThirdField(line) : NthField(line, rule.field);
    case FieldKind::kBracketName: return BracketName(line);
  }
  return {};
}

// How the lines of one file make records.
struct RecordRules {
  // Only lines that begin with these bytes make records; empty: every line.
  std::string_view line_prefix;
  FieldRule id;
  FieldRule name;  // kNone: the records have no name

  bool MakesRecord(std::string_view line) const {
    return line.substr(0, line_prefix.size()) == line_prefix;
  }

  constexpr bool operator==(const RecordRules&) const = default;
};

// The files that fill one table, in the order they are read.
struct FileGroup {
  std::span<const std::string_view> files;
  RecordRules rules;
};

struct ListTexts {
  std::string_view caption;  // above the list, in the window and the reports
  std::string_view line;     // with {id}, {name}, {client_name}
};

struct CheckDescription {
  std::string_view name;   // as velkaro-check names it: "items"
  std::string_view title;  // for a message: "the item check"
  std::string_view script_file;
  RecordRules script;
  FileGroup client_ids;
  FileGroup client_names;  // may be client_ids' files again
  std::array<ListTexts, 3> lists;
  // The window's button caption, and what the check compares, for its tool
  // tip ("Compares the " + summary + " in " + folder).
  std::string_view button;
  std::string_view summary;

  // Whether the client names come from the client id files (one table):
  // the same files read by the same rules. The same files by other rules
  // fill two tables, each by its own.
  constexpr bool names_from_id_files() const {
    if (client_names.rules != client_ids.rules) return false;
    if (client_names.files.size() != client_ids.files.size()) return false;
    for (size_t i = 0; i < client_ids.files.size(); ++i) {
      if (client_names.files[i] != client_ids.files[i]) return false;
    }
    return true;
  }
};

// ---- The built-in checks -------------------------------------------------

// "отсутсвует в" ("is missing in") in Windows-1251, with a space either
// side, as the built-in lines have always spelt it; scripts and users
// search for it, so it stays so. Further checks' default lines use it too.
#define VELKARO_MISSING_IN " \xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3\xE5\xF2 \xE2 "
inline constexpr std::string_view kMissingIn = VELKARO_MISSING_IN;

inline constexpr std::string_view kItemNameFiles[] = {"client\\Itemname-e.txt"};
inline constexpr std::string_view kItemGroupFiles[] = {
    "client\\armorgrp.txt", "client\\weapongrp.txt", "client\\etcitemgrp.txt"};
inline constexpr std::string_view kNpcGroupFiles[] = {"client\\npcgrp.txt"};

// The window's captions name files with other letter cases and a leading
// "\" than the paths the checks open, and list 2's line has a "\" before
// "Script" that list 5's lacks ("Mithmatch" too is spelt as it has always
// been): all kept exactly, for the people and scripts that know them.
inline constexpr CheckDescription kItemCheck{
    "items",
    "the item check",
    "Script\\Itemdata.txt",
    {"item_begin", FieldNumberRule(3), BracketNameRule()},
    {kItemNameFiles, {{}, KeyValueRule("id="), {}}},
    {kItemGroupFiles,
     {{}, KeyValueRule("object_id="), KeyValueInnerRule("object_name=")}},
    {{{"Missing IDs in \\client\\itemname-e.txt",
       "Item id= {id}" VELKARO_MISSING_IN "client\\Itemname-e.txt"},
      {"Missing IDs in \\script\\itemdata.txt",
       "Item id= {id}" VELKARO_MISSING_IN "\\Script\\Itemdata.txt"},
      {"Sysname mismatches (require \\client\\armorgrp.txt, "
       "\\client\\weapongrp.txt, \\client\\etcitemgrp.txt)",
       "Sysname Mithmatch!!!itemdata.id= {id}, itemdata.sysname={name}, "
       "client Sysname={client_name}"}}},
    "Compare id from \\script\\Itemdata.txt to \\client\\itemname-e.txt",
    "item ids and names of Script\\Itemdata.txt with client\\Itemname-e.txt "
    "and the item group files",
};

inline constexpr CheckDescription kNpcCheck{
    "npcs",
    "the NPC check",
    "Script\\npcdata.txt",
    {{}, FieldNumberRule(3), BracketNameRule()},
    {kNpcGroupFiles,
     {{}, KeyValueRule("npc_id="), KeyValueInnerRule("npc_name=")}},
    {kNpcGroupFiles,
     {{}, KeyValueRule("npc_id="), KeyValueInnerRule("npc_name=")}},
    {{{"Missing IDs in \\client\\npcgrp.txt",
       "Npc id= {id}" VELKARO_MISSING_IN "client\\npcgrp.txt"},
      {"Missing IDs in \\script\\npcdata.txt",
       "Npc id= {id}" VELKARO_MISSING_IN "Script\\npcdata.txt"},
      {"Sysname mismatches",
       "Sysname Mithmatch!!!npcdata.id= {id}, npcdata.sysname={name}, "
       "client Sysname={client_name}"}}},
    "Compare id from \\script\\npcdata.txt to \\client\\npcgrp.txt",
    "NPC ids and names of Script\\npcdata.txt with client\\npcgrp.txt",
};

#undef VELKARO_MISSING_IN

// In the order "all" runs them; their lists are numbered 1 to 6 in turn.
inline constexpr std::array<const CheckDescription*, 2> kBuiltInChecks = {
    &kItemCheck, &kNpcCheck};

// Each file a check reads, once, in the order script, client ids, client
// names (a file that both client parts name comes with the ids).
template <typename Visit>
constexpr void ForEachFileOf(const CheckDescription& check, Visit visit) {
  visit(check.script_file);
  for (std::string_view f : check.client_ids.files) visit(f);
  for (std::string_view f : check.client_names.files) {
    bool among_ids = false;
    for (std::string_view id_file : check.client_ids.files) {
      among_ids = among_ids || id_file == f;
    }
    if (!among_ids) visit(f);
  }
}

constexpr size_t BuiltInFileCount() {
  size_t n = 0;
  for (const CheckDescription* check : kBuiltInChecks) {
    ForEachFileOf(*check, [&n](std::string_view) { ++n; });
  }
  return n;
}

// The files of the built-in checks, check by check.
constexpr std::array<std::string_view, BuiltInFileCount()> BuiltInFiles() {
  std::array<std::string_view, BuiltInFileCount()> files{};
  size_t n = 0;
  for (const CheckDescription* check : kBuiltInChecks) {
    ForEachFileOf(*check, [&](std::string_view f) { files[n++] = f; });
  }
  return files;
}

// Whether `name` is one of the built-in checks' files, as they name them.
constexpr bool IsBuiltInFile(std::string_view name) {
  for (std::string_view file : BuiltInFiles()) {
    if (file == name) return true;
  }
  return false;
}

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_DESCRIPTION_H_
