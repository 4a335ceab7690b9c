// The github form: one GitHub Actions workflow command a line, which the
// runner takes out of the job's log and shows on the pull request beside
// the file and line, in private repositories too (code scanning, which
// reads SARIF, is not in every plan):
//   ::error file=PATH,line=N,title=LIST::TEXT      a finding
//   ::warning file=PATH,line=N,title=KIND::TEXT    a warning
//   ::error file=PATH[,line=N],title=...::TEXT     an error
// PATH is the record's path with '/' between folders and no leading "./":
// with a folder given relative to the top of the repository, the path the
// pull request knows.
//
// The runner reads a command up to the line's end and takes "::" and ","
// as its marks, so each value is escaped by its rules: '%', CR and LF as
// %25, %0D and %0A, and in a property ':' and ',' as %3A and %2C too.
// Other control bytes are shown as \xNN, as the text form shows them, so
// that no line of data can colour or move the log.

#include <string>

#include "checks/check_file.h"
#include "checks/cp1251.h"
#include "checks/warnings.h"
#include "cli/report.h"

namespace velkaro {

namespace {

// `utf8` escaped as a command's message (`property` false) or as the value
// of one of its properties.
std::string Escaped(std::string_view utf8, bool property) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(utf8.size());
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '%') {
      out += "%25";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else if (property && c == ':') {
      out += "%3A";
    } else if (property && c == ',') {
      out += "%2C";
    } else if (IsShownEscaped(c)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

void PutCommand(Output& out, std::string_view command, std::string_view path,
                int64_t line, std::string_view title, std::string_view text) {
  out.Put("::");
  out.Put(command);
  bool first = true;
  auto property = [&](std::string_view name, std::string_view value) {
    out.Put(first ? " " : ",");
    first = false;
    out.Put(name);
    out.Put('=');
    out.Put(Escaped(value, true));
  };
  if (!path.empty()) property("file", RepositoryPath(path));
  if (!path.empty() && line > 0) property("line", std::to_string(line));
  property("title", title);
  out.Put("::");
  out.Put(Escaped(text, false));
  out.Put('\n');
}

}  // namespace

void WriteGithub(const Report& report, Output& out) {
  for (const CheckFailure& e : report.failures) {
    const std::string title =
        Report::IsCheckFileError(e) ? std::string(kCheckFileName) + " error"
                                    : e.check + " stopped";
    PutCommand(out, "error", e.path, e.line, title, ErrorLine(e.description));
  }
  for (int number : report.lists) {
    const std::string title =
        report.ListKey(number) + ". " + Cp1251ToUtf8(report.ListCaption(number));
    for (const StoredFinding& f : report.list(number)) {
      PutCommand(out, "error", f.file().path, f.line(), title,
                 Cp1251ToUtf8(f.text()));
    }
  }
  if (report.shows_warnings()) {
    for (const Warning& w : report.warnings) {
      PutCommand(out, "warning", report.PathOf(w.file), w.line,
                 WarningKindName(w.kind), Cp1251ToUtf8(w.text));
    }
  }
}

}  // namespace velkaro
