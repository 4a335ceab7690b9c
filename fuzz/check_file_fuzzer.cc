// A velkaro.toml of any bytes: reading it never fails but with its errors,
// and a file without errors gives only checks that are safe and whole:
// every file a relative path inside the folder, names free and unique,
// rules complete, line texts with known fields only.

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "checks/check_file.h"
#include "checks/errors.h"
#include "checks/findings.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

// A file name must be relative and use backslashes only: no leading or trailing backslash, no
// colon and no slash. Each part between backslashes must be non-empty and neither "." nor "..".
// For example, "client\a.txt" passes, while "a\\b" has an empty middle part and aborts.
void CheckFileName(std::string_view name) {
  Require(!name.empty() && name.front() != '\\' && name.back() != '\\');
  Require(name.find(':') == std::string_view::npos);
  Require(name.find('/') == std::string_view::npos);
  size_t start = 0;
  for (;;) {
    const size_t end = name.find('\\', start);
    // On the last part, end is npos, so end - start is huge and substr simply takes the rest of
    // the name.
    const std::string_view part = name.substr(start, end - start);
    Require(!part.empty() && part != "." && part != "..");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// A required rule must say where its value comes from. A field number must lie in 1..1000, and
// both key kinds need a non-empty key.
void CheckRule(const velkaro::FieldRule& rule, bool required) {
  using velkaro::FieldKind;
  if (required) Require(rule.kind != FieldKind::kNone);
  if (rule.kind == FieldKind::kField) Require(rule.field >= 1 && rule.field <= 1000);
  if (rule.kind == FieldKind::kKeyValue || rule.kind == FieldKind::kKeyValueInner) {
    Require(!rule.key.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const velkaro::CheckFile file = velkaro::CheckFile::Parse(text, velkaro::kCheckFileName);
  // A file with any error must give no checks at all, and each error needs a line of 0 or more and
  // a cause.
  if (!file.errors().empty()) {
    Require(file.checks().empty());
    for (const velkaro::CheckFileError& e : file.errors()) {
      Require(e.line >= 0 && !e.cause.empty());
    }
    return 0;
  }
  std::set<std::string> names;
  for (const velkaro::CheckDescription& d : file.checks()) {
    Require(velkaro::IsFreeCheckName(d.name));
    // Names are compared lowercased, so "Abc" and "abc" count as a repeat and abort.
    std::string lower(d.name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Require(names.insert(lower).second);
    CheckFileName(d.script_file);
    // Both client sides need at least one file, and each must pass the same path test as the
    // script file.
    Require(!d.client_ids.files.empty() && !d.client_names.files.empty());
    for (std::string_view f : d.client_ids.files) CheckFileName(f);
    for (std::string_view f : d.client_names.files) CheckFileName(f);
    CheckRule(d.script.id, true);
    CheckRule(d.script.name, true);
    CheckRule(d.client_ids.rules.id, true);
    CheckRule(d.client_names.rules.id, true);
    CheckRule(d.client_names.rules.name, true);
    std::string line;
    for (const velkaro::ListTexts& list : d.lists) {
      Require(velkaro::LineTemplate::UnknownField(list.line).empty());
      // Filling must not fail for any accepted line text. The output is thrown away, and the one
      // buffer is reused for every list.
      velkaro::LineTemplate(list.line).Fill(line, "1", "a", "b");
    }
  }
  return 0;
}
