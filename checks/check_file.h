// Further checks of a data folder: the file velkaro.toml beside Script and
// client, each [[check]] of it one CheckDescription (checks/check_description.h).
//
//   [[check]]
//   name = "skills"                  # how velkaro-check names it
//   title = "the skill check"        # optional, for messages
//   word = "Skill"                   # optional, begins the missing-id lines
//   [check.script]
//   file = "Script/skilldata.txt"
//   lines = "skill_begin"            # optional: only lines that begin so
//   id = "field 3"
//   name = "brackets"
//   [check.client_ids]
//   files = ["client/skillname-e.txt"]
//   id = "key skill_id="
//   [check.client_names]             # optional: else client_ids give names
//   files = ["client/skillgrp.txt"]
//   id = "key skill_id="
//   name = "key skill_name= without ends"
//   [check.lists]                    # optional: captions and line texts
//   captions = ["...", "...", "..."]
//   lines = ["... {id} ...", "... {id} ...", "... {id} {name} {client_name}"]
//
// A rule is "field N" (the Nth tab-separated field), "key K" (the value
// after K up to the next tab), "key K without ends" (that value less its
// first and last byte, a name in [ ]) or "brackets" (the first [...] of the
// line). Texts are UTF-8 in the file and Windows-1251 in the checks.
//
// Safe by construction: every file named is a relative path inside the data
// folder ("/" or "\" between parts; no "..", no "." , no absolute path, no
// drive), the Env opens no file that a link leads out of the folder to
// (checks/env.h), and the checks only read. The file is at most
// kMaxCheckFileSize bytes and nested at most kMaxCheckFileDepth levels,
// both judged before the TOML parser sees it, so that no text can exhaust
// the memory or the stack. Anything wrong is an error naming the file, the
// line and the cause; a file with an error gives no check at all.
#ifndef VELKARO_CHECKS_CHECK_FILE_H_
#define VELKARO_CHECKS_CHECK_FILE_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_description.h"
#include "checks/env.h"

namespace velkaro {

// The file's name in a data folder.
inline constexpr char kCheckFileName[] = "velkaro.toml";

// A few checks take a few kilobytes.
inline constexpr size_t kMaxCheckFileSize = size_t{1} << 20;
// Tables, the parts of dotted keys and lists within one another, counted
// together; a file of checks needs three or four.
inline constexpr int kMaxCheckFileDepth = 32;

// The number of a further check's first list: the built-in checks' lists
// are 1 to 6, the further checks' follow three by three.
inline constexpr int kFirstFurtherList = 7;
constexpr int FirstListOfFurtherCheck(size_t index) {
  return kFirstFurtherList + 3 * static_cast<int>(index);
}

struct CheckFileError {
  std::string file;  // as given to Parse
  int64_t line = 0;  // from 1; 0 when the error has no line
  std::string cause;

  // "velkaro.toml:12: unknown rule \"field x\"" (UTF-8).
  std::string Text() const;
};

class CheckFile {
 public:
  CheckFile() = default;
  CheckFile(const CheckFile&) = delete;
  CheckFile& operator=(const CheckFile&) = delete;
  CheckFile(CheckFile&&) = default;
  CheckFile& operator=(CheckFile&&) = default;

  // Reads the further checks from `toml`, the UTF-8 text of the file
  // `file_name` (named so in the errors).
  static CheckFile Parse(std::string_view toml, const std::string& file_name);

  // Reads kCheckFileName of the data folder of `env`: no checks when it is
  // not there, an error without a line when it cannot be read or is larger
  // than kMaxCheckFileSize (then read no further). Throws FileChangedError
  // when it changed while it was read (checks/check_runner.h reads it again
  // then).
  static CheckFile Read(Env& env);

  // Empty when the file has an error.
  const std::vector<CheckDescription>& checks() const { return checks_; }
  const std::vector<CheckFileError>& errors() const { return errors_; }

  // The check named `name`, or null.
  const CheckDescription* Find(std::string_view name) const;

 private:
  std::string_view Keep(std::string text);
  std::span<const std::string_view> Keep(std::vector<std::string_view> files);

  // Where the descriptions' views point: element addresses in a deque stay
  // as they are when it grows or moves.
  std::deque<std::string> strings_;
  std::deque<std::vector<std::string_view>> file_lists_;
  std::vector<CheckDescription> checks_;
  std::vector<CheckFileError> errors_;
};

// Whether `name` could be a further check's name: letters, digits, "-" and
// "_", none of items, npcs, all, lint and checks.
bool IsFreeCheckName(std::string_view name);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_FILE_H_
