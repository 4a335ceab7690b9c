// Warnings: the records that the field rules read in a way the person who
// wrote the data probably did not mean, each with what was read and why.
//
// The field rules (checks/line_fields.h) stay as they are; a warning only
// explains what they read. A record line is a line that makes a record by
// its check's description (checks/check_description.h): every line of a
// file, or those that begin with the file's line prefix. A line that is empty or holds only spaces and tabs
// makes no warning. Lines are counted as the findings count them: every line
// the reader yields, from 1. A line may earn several warnings; they come in
// the order the line is read: the id's first, then the name's.
//
// Ids are compared per table, as the checks keep them: the files of one
// table (the item check's three group files) count as one. A table's second record
// with a non-empty id earns a duplicate-id warning naming the first.
//
// Texts are plain words in Windows-1251 bytes. Bytes of the data that they
// quote are cut after 48 bytes ("..."), and control bytes are written as
// \t or \xNN, so that a text shows what was read and stays on one line.
#ifndef VELKARO_CHECKS_WARNINGS_H_
#define VELKARO_CHECKS_WARNINGS_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_description.h"
#include "checks/env.h"

namespace velkaro {

enum class WarningKind {
  kNoKey,             // a file read by key lacks the key: id or name empty
  kValueAtLineEnd,    // no tab follows the key's value, so it reads empty
  kEmptyValue,        // a tab follows the key at once
  kKeyInsideKey,      // the key was found inside a longer key
  kFewFields,         // no third tab-separated field: the id is empty
  kNoBrackets,        // no "[" followed later by "]"
  kNameNotBracketed,  // a key's name value is not in "[" and "]"
  kOddId,             // not a plain decimal number ("012", "12 ", "1a")
  kDuplicateId,       // an id an earlier record of the table gave already
};

inline constexpr std::array<WarningKind, 9> kWarningKinds = {
    WarningKind::kNoKey,         WarningKind::kValueAtLineEnd,
    WarningKind::kEmptyValue,    WarningKind::kKeyInsideKey,
    WarningKind::kFewFields,     WarningKind::kNoBrackets,
    WarningKind::kNameNotBracketed, WarningKind::kOddId,
    WarningKind::kDuplicateId,
};

// "no-key", "value-at-line-end", "empty-value", "key-inside-key",
// "few-fields", "no-brackets", "name-not-bracketed", "odd-id",
// "duplicate-id".
std::string_view WarningKindName(WarningKind kind);

// One sentence in plain words on when the kind is given (ASCII), for help
// texts and rule lists.
std::string WarningKindSummary(WarningKind kind);

struct Warning {
  WarningKind kind;
  std::string file;  // as the check's description names it
  int64_t line;      // from 1, counted as the findings count
  std::string id;    // the id the record got (bytes; empty when it got none)
  std::string text;  // plain words, Windows-1251 bytes
};

// The warnings of the files of a check: the item check's five, the NPC
// check's two, or those of any description. The files are opened, read and closed as the check
// does it, in the same order, and the warnings come file by file in that
// order, each file's by line. Throws what the check throws for a file that
// cannot be opened or read, or that changed while it was read (IoError,
// TextEncodingError, FileChangedError); memory that runs out is an IoError
// with code 8 for the file being read. Unlike the checks, the lint has no
// table to overflow: a file with more records than a check takes is read to
// its end.
std::vector<Warning> LintCheckFiles(Env& env, const CheckDescription& check);
std::vector<Warning> LintItemFiles(Env& env);
std::vector<Warning> LintNpcFiles(Env& env);

// The warnings of a check's files made as the files are read, a line at a
// time, for a reader that reads them anyway (the loader of
// checks/check_run.h): the same warnings, in the same order, as
// LintCheckFiles gives, from one read of each file.
class CheckLinter {
 public:
  CheckLinter(const CheckDescription& check, std::vector<Warning>& out);
  ~CheckLinter();
  CheckLinter(const CheckLinter&) = delete;
  CheckLinter& operator=(const CheckLinter&) = delete;

  // The next file of the check, read by `rules`; `first` when it is the
  // first file of its table. `file` must outlive its lines.
  void BeginFile(std::string_view file, const RecordRules& rules, bool first);
  // Line `number` (from 1) of the current file.
  void Line(std::string_view line, int64_t number);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The warnings of one line of `file` (named as the checks name it) as if it
// were the file's first line, all but duplicate-id, which needs the table.
// Throws std::invalid_argument for a file that no built-in check reads.
std::vector<Warning> LintLine(std::string_view file, std::string_view line);

// The texts of the warnings of `file`, line `line`, joined by "\n" (for a
// finding's tool tip); empty when the line has none.
std::string WarningsAt(const std::vector<Warning>& warnings,
                       std::string_view file, int64_t line);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_WARNINGS_H_
