/*
 * Reads a data folder's velkaro.toml and turns each [[check]] table into a CheckDescription that
 * the shared loader, comparison and lint can run. Read gets the file's bytes through the Env and
 * hands them to Parse, which parses them with toml++ and checks every key, rule, file name and
 * text, noting each problem with the file and its line. Texts are turned from UTF-8 into
 * Windows-1251 bytes, while file names stay UTF-8 and get "\" between their parts. A description
 * holds only views, so each string it needs is first stored in the CheckFile through Keep. Texts a
 * check leaves out default to the NPC check's texts, rewritten with this check's files, word and
 * table name.
 */
#include "checks/check_file.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <toml++/toml.h>

#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/findings.h"
#include "checks/table_loader.h"

namespace velkaro {

namespace {

// Names velkaro-check gives its own commands.
constexpr std::string_view kReservedNames[] = {"items", "npcs", "all", "lint",
                                               "checks"};

// At most this many files fill one table (the warnings tell a table's
// files apart by eight bits).
constexpr size_t kMaxFilesOfTable = 255;

// UTF-8 as Windows-1251 bytes; nothing when a character has no byte there.
std::optional<std::string> ToCp1251(std::string_view utf8) {
  // Decodes one UTF-8 sequence per turn: the lead byte gives the length n and its payload bits,
  // and each following byte adds six bits. For "\xD0\x90", cp starts as 0xD0 & 0x1F = 0x10 and
  // becomes 0x10 << 6 | 0x10 = 0x410, with n = 2.
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c, n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, n = 4;
    } else {
      // A lead byte of the form 10xxxxxx, or one above 11110xxx, starts no sequence here, so the
      // whole text is refused.
      return std::nullopt;
    }
    // A sequence cut short by the end of the text fails the same way as a character that has no
    // Windows-1251 byte.
    if (i + n > utf8.size()) return std::nullopt;
    for (size_t k = 1; k < n; ++k) {
      cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    const int byte = Cp1251Byte(cp);
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
    i += n;
  }
  return out;
}

// The line toml++ records for where the node begins, used in every error message that points at a
// key or value.
int64_t LineOf(const toml::node& node) {
  return static_cast<int64_t>(node.source().begin.line);
}

// What is wrong with `path` as a data file's name; empty when nothing.
// On success `name` is the path as the checks name files ("\" between
// parts).
std::string PathProblem(std::string_view path, std::string* name) {
  // The checks run in order: empty, any ':' (a drive such as "C:" or an NTFS stream), a leading
  // separator, and then each part between "/" or "\" separators.
  if (path.empty()) return "an empty file name";
  if (path.find(':') != std::string_view::npos) {
    return "a drive or stream in a file name";
  }
  if (path.front() == '/' || path.front() == '\\') return "an absolute path";
  name->clear();
  size_t start = 0;
  // The bound is <= so that the last part, which ends at path.size(), is read too; start then
  // becomes size + 1 and the loop ends. A trailing separator leaves an empty last part, so "a/" is
  // refused.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty()) return "an empty part in the file name";
    if (part == "..") return "\"..\" leads out of the data folder";
    if (part == ".") return "\".\" in a file name";
    for (char c : part) {
      if (static_cast<unsigned char>(c) < 0x20) {
        return "a control character in a file name";
      }
    }
    // Parts are joined with "\" whatever separator the text used, so "client/npcgrp.txt" becomes
    // "client\npcgrp.txt".
    if (!name->empty()) *name += '\\';
    *name += part;
    start = end + 1;
  }
  return {};
}

// The rule `text` names, or the cause why it names none.
std::optional<FieldRule> ParseRule(std::string_view text, std::string* key,
                                   std::string* why) {
  constexpr std::string_view kField = "field ";
  constexpr std::string_view kKey = "key ";
  constexpr std::string_view kWithoutEnds = " without ends";
  // Four forms are accepted: "brackets", "field N", "key K" and "key K without ends". Anything
  // else fills *why and returns nothing.
  if (text == "brackets") return BracketNameRule();
  if (text.substr(0, kField.size()) == kField) {
    const std::string_view number = text.substr(kField.size());
    int n = 0;
    // from_chars has to use up the whole rest of the text, so "field 3x" and "field " are refused,
    // and so is any N outside 1 to 1000.
    const auto [end, ec] =
        std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec == std::errc() && end == number.data() + number.size() && n >= 1 &&
        n <= 1000) {
      return FieldNumberRule(n);
    }
    *why = "the field of \"" + std::string(text) +
           "\" is not a number from 1 to 1000";
    return std::nullopt;
  }
  if (text.substr(0, kKey.size()) == kKey) {
    std::string_view k = text.substr(kKey.size());
    bool inner = false;
    // The strict > means a key must remain before the suffix. In "key without ends", k is "without
    // ends", one byte shorter than the suffix, so it stays whole and is then refused for its
    // space.
    if (k.size() > kWithoutEnds.size() &&
        k.substr(k.size() - kWithoutEnds.size()) == kWithoutEnds) {
      k.remove_suffix(kWithoutEnds.size());
      inner = true;
    }
    if (k.empty() || k.find('\t') != std::string_view::npos ||
        k.find(' ') != std::string_view::npos) {
      *why = "the key of \"" + std::string(text) +
             "\" is empty or holds a space or tab";
      return std::nullopt;
    }
    std::optional<std::string> bytes = ToCp1251(k);
    if (!bytes) {
      *why = "the key of \"" + std::string(text) +
             "\" cannot be written in Windows-1251";
      return std::nullopt;
    }
    *key = std::move(*bytes);
    return inner ? KeyValueInnerRule({}) : KeyValueRule({});
  }
  *why = "unknown rule \"" + std::string(text) +
         "\" (rules: \"field N\", \"key K\", \"key K without ends\", "
         "\"brackets\")";
  return std::nullopt;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values. The
  // length never changes, so WithFile can use positions in the lowered copy on the original text.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// `text` with its first mention of the file `from` (in any ASCII letter
// case, as the captions write names) made `to`.
std::string WithFile(std::string_view text, std::string_view from,
                     std::string_view to) {
  const std::string lower_text = Lower(text);
  const size_t at = lower_text.find(Lower(from));
  std::string out(text);
  // Only the first match is replaced, and the original letter case around it is kept. Pattern
  // caption "Missing IDs in \script\npcdata.txt" matches "Script\npcdata.txt" in spite of the "S".
  if (at != std::string::npos) out.replace(at, from.size(), to);
  return out;
}

// `text` with every `from` made `to`.
std::string WithWord(std::string_view text, std::string_view from,
                     std::string_view to) {
  std::string out;
  size_t start = 0;
  // Matching here is exact in case. Every match is replaced, and the search goes on after each
  // one, so the inserted `to` is never searched again.
  for (size_t at; (at = text.find(from, start)) != std::string_view::npos;
       start = at + from.size()) {
    out.append(text.substr(start, at - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

// "skilldata" for "Script\skilldata.txt": the table a mismatch line names.
std::string TableNameOf(std::string_view file) {
  // When there is no "\", rfind gives npos and npos + 1 wraps to 0, so the whole name is used. The
  // same happens without a ".": "Script\skilldata.txt" gives "skilldata", and "README" gives
  // "readme".
  std::string_view base = file.substr(file.rfind('\\') + 1);
  base = base.substr(0, base.rfind('.'));
  return Lower(base);
}

}  // namespace

std::string CheckFileError::Text() const {
  std::string text = file;
  if (line > 0) text += ":" + std::to_string(line);
  return text + ": " + cause;
}

bool IsFreeCheckName(std::string_view name) {
  if (name.empty()) return false;
  // Only ASCII letters, digits, '-' and '_' are allowed, so the name can be typed as a
  // velkaro-check command.
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) return false;
  }
  for (std::string_view reserved : kReservedNames) {
    // Reserved names are compared in lower case, so "Items" or "ALL" is also refused.
    if (Lower(name) == reserved) return false;
  }
  return true;
}

const CheckDescription* CheckFile::Find(std::string_view name) const {
  // The comparison is exact, so case matters here, unlike the duplicate test in Parse.
  for (const CheckDescription& check : checks_) {
    if (check.name == name) return &check;
  }
  return nullptr;
}

std::string_view CheckFile::Keep(std::string text) {
  // The returned view points into the element stored in strings_, and that element is what the
  // descriptions' views refer to.
  return strings_.emplace_back(std::move(text));
}

std::span<const std::string_view> CheckFile::Keep(
    std::vector<std::string_view> files) {
  return file_lists_.emplace_back(std::move(files));
}

CheckFile CheckFile::Read(Env& env) {
  std::string text;
  try {
    std::unique_ptr<SequentialFile> in = env.OpenForRead(kCheckFileName);
    char buffer[16384];
    // The whole file is read in 16 KiB pieces until a read returns 0 bytes.
    for (size_t n; (n = in->Read(buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    in->Close();
  } catch (const IoError& e) {
    CheckFile file;
    if (e.code() != 2) {  // a file that is not there holds no checks
      file.errors_.push_back({env.DiskPath(kCheckFileName), 0,
                              "cannot be read: " + IoErrorText(e.code())});
    }
    return file;
  } catch (const CheckError& e) {
    CheckFile file;
    file.errors_.push_back({env.DiskPath(kCheckFileName), 0,
                            std::string("cannot be read: ") + e.what()});
    return file;
  }
  // Errors name the file by its disk path, so the user sees where the file lies.
  return Parse(text, env.DiskPath(kCheckFileName), env);
}

// Any error anywhere discards every check in the file, and all errors are returned together. A
// TOML syntax error stops parsing at once and gives only that one error.
CheckFile CheckFile::Parse(std::string_view toml_text,
                           const std::string& file_name, Env& env) {
  CheckFile file;
  auto error = [&](int64_t line, std::string cause) {
    file.errors_.push_back({file_name, line, std::move(cause)});
  };
  toml::table root;
  try {
    root = toml::parse(toml_text, file_name);
  } catch (const toml::parse_error& e) {
    error(static_cast<int64_t>(e.source().begin.line), std::string(e.description()));
    return file;
  }

  // Each key of `table` must be one of `known`.
  auto known_keys = [&](const toml::table& table,
                        std::initializer_list<std::string_view> known,
                        std::string_view where) {
    // Each unknown key is reported at its own line, and checking goes on, so one pass lists every
    // stray key.
    for (const auto& [key, node] : table) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || key.str() == k;
      if (!ok) {
        error(LineOf(node), "unknown key \"" + std::string(key.str()) + "\"" +
                                std::string(where));
      }
    }
  };
  known_keys(root, {"check"}, " (the file holds [[check]] tables)");
  // A single [check] table or a plain value under "check" is refused as a whole, because the loop
  // below expects an array of tables.
  if (root.contains("check") && !root["check"].is_array_of_tables()) {
    error(LineOf(*root.get("check")), "\"check\" must be [[check]] tables");
    return file;
  }
  const toml::array* checks = root["check"].as_array();
  // A file with no "check" key parses without error and holds no checks.
  if (checks == nullptr) return file;

  std::vector<CheckDescription> described;
  for (const toml::node& node : *checks) {
    const toml::table& check = *node.as_table();
    const int64_t check_line = LineOf(check);
    // This count lets the missing-client_names error be given only when this check has no earlier
    // error, for example when a bad name rule in client_ids already left that rule as kNone.
    const size_t errors_before = file.errors_.size();
    known_keys(check, {"name", "title", "word", "script", "client_ids",
                       "client_names", "lists"},
               " in [[check]]");

    // A string of `table`; `required` makes its absence an error.
    auto text_of = [&](const toml::table& table, int64_t table_line,
                       std::string_view key, std::string_view part,
                       bool required) -> std::optional<std::string> {
      const toml::node* value = table.get(key);
      if (value == nullptr) {
        if (required) {
          error(table_line, "missing part: " + std::string(part) + " has no " +
                                std::string(key));
        }
        return std::nullopt;
      }
      if (!value->is_string()) {
        error(LineOf(*value), std::string(part) + "." + std::string(key) +
                                  " must be a string");
        return std::nullopt;
      }
      // A string that cannot be converted gives nothing after its error, so an optional text falls
      // back to its default and a required one goes unset.
      std::optional<std::string> bytes = ToCp1251(value->as_string()->get());
      if (!bytes) {
        error(LineOf(*value), std::string(part) + "." + std::string(key) +
                                  " cannot be written in Windows-1251");
      }
      return bytes;
    };
    // A file's name, checked to lie inside the data folder.
    auto file_name_of = [&](const toml::node& value,
                            std::string_view part) -> std::optional<std::string> {
      if (!value.is_string()) {
        error(LineOf(value), std::string(part) + ": a file name must be a string");
        return std::nullopt;
      }
      // Names stay UTF-8, as the data folder's own path is.
      std::string name;
      std::string why = PathProblem(value.as_string()->get(), &name);
      // The checks on the text come first. Env::LeadsOutOfFolder then looks at the name in its "\"
      // form.
      if (why.empty() && env.LeadsOutOfFolder(name)) {
        why = "a link in the path leads out of the data folder";
      }
      if (!why.empty()) {
        error(LineOf(value), std::string(part) + ": " + why + ": \"" +
                                 std::string(value.as_string()->get()) + "\"");
        return std::nullopt;
      }
      return name;
    };
    auto rule_of = [&](const toml::table& table, int64_t table_line,
                       std::string_view key, std::string_view part,
                       bool required) -> FieldRule {
      std::optional<std::string> text =
          text_of(table, table_line, key, part, required);
      // When the text is missing or bad, the rule is left at kNone. The error is already recorded,
      // so the empty result never reaches checks_.
      if (!text) return {};
      std::string rule_key, why;
      std::optional<FieldRule> rule = ParseRule(*text, &rule_key, &why);
      if (!rule) {
        error(LineOf(*table.get(key)), std::string(part) + "." +
                                           std::string(key) + ": " + why);
        return {};
      }
      rule->key = file.Keep(std::move(rule_key));
      return *rule;
    };
    auto table_of = [&](std::string_view key,
                        bool required) -> const toml::table* {
      const toml::node* value = check.get(key);
      if (value == nullptr) {
        if (required) error(check_line, "missing part: no [check." + std::string(key) + "]");
        return nullptr;
      }
      if (!value->is_table()) {
        error(LineOf(*value), std::string(key) + " must be a table");
        return nullptr;
      }
      return value->as_table();
    };
    // The files of a client part: one name or a list of names.
    auto files_of = [&](const toml::table& table, int64_t table_line,
                        std::string_view part) {
      std::vector<std::string_view> names;
      const toml::node* value = table.get("files");
      if (value == nullptr) {
        error(table_line, "missing part: " + std::string(part) + " has no files");
        return names;
      }
      auto add = [&](const toml::node& n) {
        if (std::optional<std::string> name = file_name_of(n, part)) {
          names.push_back(file.Keep(std::move(*name)));
        }
      };
      // A list is checked item by item, and an empty or too-long list is also reported. A value
      // that is neither an array nor a string goes to add, which reports that it is not a string.
      if (const toml::array* list = value->as_array()) {
        for (const toml::node& n : *list) add(n);
        if (list->empty()) error(LineOf(*value), std::string(part) + " names no file");
        if (list->size() > kMaxFilesOfTable) {
          error(LineOf(*value), std::string(part) + " names more than " +
                                    std::to_string(kMaxFilesOfTable) + " files");
        }
      } else {
        add(*value);
      }
      return names;
    };

    CheckDescription d;
    std::optional<std::string> name = text_of(check, check_line, "name", "[[check]]", true);
    if (name) {
      if (!IsFreeCheckName(*name)) {
        error(LineOf(*check.get("name")),
              "the name \"" + *name +
                  "\" is taken or not a plain word (letters, digits, - and _; "
                  "not items, npcs, all, lint or checks)");
      } else {
        for (const CheckDescription& other : described) {
          // Names are compared in lower case, so "Skills" and "skills" clash just as reserved
          // names do.
          if (Lower(other.name) == Lower(*name)) {
            error(LineOf(*check.get("name")),
                  "two checks are named \"" + *name + "\"");
          }
        }
      }
      // The name is kept even when it was refused. Any error empties checks_, so a refused name
      // never gets out.
      d.name = file.Keep(*name);
    }
    // "?" only stands in the default title and word, which matter only when the name was given,
    // since otherwise the file has an error.
    const std::string shown_name = name.value_or("?");
    d.title = file.Keep(text_of(check, check_line, "title", "[[check]]", false)
                            .value_or("the " + shown_name + " check"));
    std::string word = shown_name;
    // The default word is the name with its first ASCII letter made upper case, so "skills" gives
    // "Skills" and lines such as "Skills id= {id}".
    if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    word = text_of(check, check_line, "word", "[[check]]", false).value_or(word);

    if (const toml::table* script = table_of("script", true)) {
      const int64_t line = LineOf(*script);
      known_keys(*script, {"file", "lines", "id", "name"}, " in [check.script]");
      if (const toml::node* f = script->get("file")) {
        if (std::optional<std::string> n = file_name_of(*f, "script.file")) {
          d.script_file = file.Keep(std::move(*n));
        }
      } else {
        error(line, "missing part: script has no file");
      }
      d.script.line_prefix =
          file.Keep(text_of(*script, line, "lines", "script", false).value_or(""));
      d.script.id = rule_of(*script, line, "id", "script", true);
      d.script.name = rule_of(*script, line, "name", "script", true);
    }
    if (const toml::table* ids = table_of("client_ids", true)) {
      const int64_t line = LineOf(*ids);
      known_keys(*ids, {"files", "id", "name"}, " in [check.client_ids]");
      d.client_ids.files = file.Keep(files_of(*ids, line, "client_ids"));
      d.client_ids.rules.id = rule_of(*ids, line, "id", "client_ids", true);
      // The name rule here is optional. It is needed only when client_names is absent and the id
      // files give the names.
      d.client_ids.rules.name = rule_of(*ids, line, "name", "client_ids", false);
    }
    if (const toml::table* names = table_of("client_names", false)) {
      const int64_t line = LineOf(*names);
      known_keys(*names, {"files", "id", "name"}, " in [check.client_names]");
      d.client_names.files = file.Keep(files_of(*names, line, "client_names"));
      d.client_names.rules.id = rule_of(*names, line, "id", "client_names", true);
      d.client_names.rules.name =
          rule_of(*names, line, "name", "client_names", true);
    } else {
      // The client id files give the names too, by their name rule.
      d.client_names = d.client_ids;
      if (file.errors_.size() == errors_before &&
          d.client_ids.rules.name.kind == FieldKind::kNone) {
        error(check_line,
              "missing part: no [check.client_names], and client_ids has no "
              "name rule to take the client names by");
      }
    }

    // Defaults in the built-in lines' style.
    // The lines and captions name the files in Windows-1251.
    auto shown = [](std::string_view utf8) {
      // A name with no Windows-1251 form is shown as its UTF-8 bytes rather than refusing the
      // check.
      return ToCp1251(utf8).value_or(std::string(utf8));
    };
    const std::string script = shown(d.script_file);
    const std::string first_client =
        shown(d.client_ids.files.empty() ? std::string_view() : d.client_ids.files[0]);
    const std::string_view first_client_utf8 =
        d.client_ids.files.empty() ? std::string_view() : d.client_ids.files[0];
    // Defaults: the NPC check's texts, which name one client file, with
    // this check's files, word and script table in place of its own.
    const CheckDescription& pattern = kNpcCheck;
    const std::string_view pattern_script = pattern.script_file;
    const std::string_view pattern_client = pattern.client_ids.files[0];
    const std::string table = TableNameOf(script);
    auto after_word = [](std::string_view line) {
      // after_word drops the pattern's "Npc" word. "Npc id= {id}..." keeps " id= {id}..." and this
      // check's word is put in front. With no " id= " the result is empty.
      return line.substr(std::min(line.find(" id= "), line.size()));
    };
    std::array<std::string, 3> captions = {
        WithFile(pattern.lists[0].caption, pattern_client, first_client),
        WithFile(pattern.lists[1].caption, pattern_script, script),
        std::string(pattern.lists[2].caption)};
    // Line three swaps the pattern's table name "npcdata" for this check's, giving
    // "...!!!skilldata.id= {id}, skilldata.sysname=..." for "Script\skilldata.txt".
    std::array<std::string, 3> lines = {
        word + WithFile(after_word(pattern.lists[0].line), pattern_client, first_client),
        word + WithFile(after_word(pattern.lists[1].line), pattern_script, script),
        WithWord(pattern.lists[2].line, TableNameOf(pattern_script), table)};
    if (const toml::table* lists = table_of("lists", false)) {
      known_keys(*lists, {"captions", "lines"}, " in [check.lists]");
      for (auto [key, into] : {std::pair{"captions", &captions}, std::pair{"lines", &lines}}) {
        const toml::node* value = lists->get(key);
        if (value == nullptr) continue;
        const toml::array* list = value->as_array();
        // Exactly three strings are needed, one for each list. A wrong length skips this key, and
        // the defaults are kept for it.
        if (list == nullptr || list->size() != 3) {
          error(LineOf(*value), std::string("lists.") + key +
                                    " must be a list of three strings");
          continue;
        }
        for (size_t i = 0; i < 3; ++i) {
          const toml::node& item = *list->get(i);
          std::optional<std::string> bytes =
              item.is_string() ? ToCp1251(item.as_string()->get()) : std::nullopt;
          if (!bytes) {
            error(LineOf(item), std::string("lists.") + key +
                                    ": a string in Windows-1251 characters, please");
            continue;
          }
          // Only lines are checked for unknown {fields}, because captions are shown as they stand.
          const std::string_view unknown = LineTemplate::UnknownField(*bytes);
          if (std::string_view(key) == "lines" && !unknown.empty()) {
            error(LineOf(item), "lists.lines: unknown field " + std::string(unknown) +
                                    " (fields: {id}, {name}, {client_name})");
          }
          (*into)[i] = std::move(*bytes);
        }
      }
    }
    for (size_t i = 0; i < 3; ++i) {
      d.lists[i].caption = file.Keep(captions[i]);
      d.lists[i].line = file.Keep(lines[i]);
    }
    // The button and summary use the UTF-8 names, not the converted ones, because those texts are
    // UTF-8 like the file names.
    d.button = file.Keep(WithFile(WithFile(pattern.button, pattern_script, d.script_file),
                                  pattern_client, first_client_utf8));
    std::vector<std::string_view> client_files(d.client_ids.files.begin(),
                                               d.client_ids.files.end());
    // Name files are added only when they form a second table, so the summary does not list the
    // same files twice.
    if (!d.names_from_id_files()) {
      client_files.insert(client_files.end(), d.client_names.files.begin(),
                          d.client_names.files.end());
    }
    // The pattern summary is cut to begin at "ids and names", which drops "NPC ". The rest names
    // the script file and, through JoinFileNames, all client files.
    const std::string_view summary = pattern.summary.substr(
        std::min(pattern.summary.find("ids and names"), pattern.summary.size()));
    d.summary = file.Keep(WithFile(WithFile(summary, pattern_script, d.script_file),
                                   pattern_client, JoinFileNames(client_files)));
    described.push_back(d);
  }
  // described holds views into strings that file keeps. They are moved in only when the whole file
  // is free of errors, so one bad check means no checks are taken from the file.
  if (file.errors_.empty()) file.checks_ = std::move(described);
  return file;
}

}  // namespace velkaro
