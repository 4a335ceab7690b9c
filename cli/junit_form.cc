// The junit form: JUnit XML, as the test views of Jenkins, Azure DevOps and
// GitLab read it. A test suite per check that ran, with a test case per
// list (named by its number and caption, so that a CI's history follows
// each list from run to run); a list with findings fails with one failure
// per finding, its message the line and its body the record's path and
// line. A check that stopped marks each of its lists' cases with the error.
// Where warnings are shown they are a suite of their own, a case per kind.
// An error of the further checks' file is a suite of its own before them,
// one case named for the file with the error, so that no CI shows a run
// with a bad velkaro.toml as passed.
//
// The whole document is UTF-8. A byte that XML 1.0 cannot hold (a control
// byte other than tab, LF and CR, or a stray byte of a path) is written as
// \xNN or U+FFFD, so the document always parses.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "checks/check_file.h"
#include "checks/cp1251.h"
#include "checks/list_info.h"
#include "checks/warnings.h"
#include "cli/report.h"

namespace velkaro {

namespace {

// UTF-8 text as XML character data or an attribute's value.
void PutXml(Output& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '&': out.Put("&amp;"); ++i; continue;
      case '<': out.Put("&lt;"); ++i; continue;
      case '>': out.Put("&gt;"); ++i; continue;
      case '"': out.Put("&quot;"); ++i; continue;
      default: break;
    }
    if (c < 0x20 && c != '\t') {
      const char escaped[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
      out.Put(std::string_view(escaped, 4));
      ++i;
      continue;
    }
    const size_t n = Utf8SequenceLength(utf8.substr(i));
    if (n == 0) {
      out.Put("\xEF\xBF\xBD");  // U+FFFD
      ++i;
      continue;
    }
    // U+FFFE and U+FFFF are no XML characters either.
    const std::string_view sequence = utf8.substr(i, n);
    if (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF") {
      out.Put("\xEF\xBF\xBD");
    } else {
      out.Put(sequence);
    }
    i += n;
  }
}

void PutCp1251Xml(Output& out, std::string_view cp1251) {
  PutXml(out, Cp1251ToUtf8(cp1251));
}

void PutAttribute(Output& out, std::string_view name, std::string_view utf8) {
  out.Put(' ');
  out.Put(name);
  out.Put("=\"");
  PutXml(out, utf8);
  out.Put('"');
}

void PutCount(Output& out, std::string_view name, int64_t n) {
  PutAttribute(out, name, std::to_string(n));
}

struct SuiteCounts {
  int64_t tests = 0, failures = 0, errors = 0;
};

const CheckFailure* FailureOf(const Report& report, std::string_view check) {
  for (const CheckFailure& f : report.failures) {
    if (f.check == check) return &f;
  }
  return nullptr;
}

void BeginSuite(Output& out, std::string_view name, const SuiteCounts& counts) {
  out.Put("  <testsuite");
  PutAttribute(out, "name", name);
  PutCount(out, "tests", counts.tests);
  PutCount(out, "failures", counts.failures);
  PutCount(out, "errors", counts.errors);
  out.Put(">\n");
}

void BeginCase(Output& out, std::string_view suite, std::string_view name) {
  out.Put("    <testcase");
  PutAttribute(out, "classname", "velkaro-check." + std::string(suite));
  PutAttribute(out, "name", name);
}

// "velkaro.toml" for "data/velkaro.toml" or "data\velkaro.toml".
std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The further checks' file's suite: one case, in error with the first of
// its errors, every one of them in the body as PATH:LINE: CAUSE.
void PutCheckFileSuite(const Report& report, Output& out) {
  const CheckFailure* first = nullptr;
  for (const CheckFailure& f : report.failures) {
    if (Report::IsCheckFileError(f)) {
      first = &f;
      break;
    }
  }
  if (first == nullptr) return;
  const std::string name(BaseName(first->path.empty() ? std::string_view(kCheckFileName)
                                                      : std::string_view(first->path)));
  BeginSuite(out, name, {1, 0, 1});
  BeginCase(out, name, name);
  out.Put(">\n      <error");
  PutAttribute(out, "message", ErrorLine(first->description));
  PutAttribute(out, "type", "check-file-error");
  out.Put('>');
  bool more = false;
  for (const CheckFailure& f : report.failures) {
    if (!Report::IsCheckFileError(f)) continue;
    if (more) out.Put('\n');
    more = true;
    PutXml(out, ErrorLine(f.description));
  }
  out.Put("</error>\n    </testcase>\n  </testsuite>\n");
}

bool HasCheckFileError(const Report& report) {
  for (const CheckFailure& f : report.failures) {
    if (Report::IsCheckFileError(f)) return true;
  }
  return false;
}

// The failures of checks, not of the further checks' file.
int64_t CheckFailureCount(const Report& report) {
  int64_t n = 0;
  for (const CheckFailure& f : report.failures) n += Report::IsCheckFileError(f) ? 0 : 1;
  return n;
}

std::string CaseName(const Report& report, int list) {
  return report.ListKey(list) + ". " + Cp1251ToUtf8(report.ListCaption(list));
}

// A check's suite: its three lists, or its error in each of them.
void PutCheckSuite(const Report& report, Output& out, std::string_view check,
                   int first) {
  const CheckFailure* failure = FailureOf(report, check);
  SuiteCounts counts;
  counts.tests = 3;
  for (int n = first; n < first + 3; ++n) {
    if (failure != nullptr) {
      ++counts.errors;
    } else if (!report.list(n).empty()) {
      ++counts.failures;
    }
  }
  BeginSuite(out, check, counts);
  for (int n = first; n < first + 3; ++n) {
    BeginCase(out, check, CaseName(report, n));
    if (failure != nullptr) {
      out.Put(">\n      <error");
      PutAttribute(out, "message", ErrorLine(failure->description));
      PutAttribute(out, "type", "check-error");
      out.Put("/>\n    </testcase>\n");
      continue;
    }
    const FindingVector& findings = report.list(n);
    if (findings.empty()) {
      out.Put("/>\n");
      continue;
    }
    out.Put(">\n");
    for (const StoredFinding& f : findings) {
      out.Put("      <failure message=\"");
      PutCp1251Xml(out, f.text());
      out.Put("\"");
      PutAttribute(out, "type", SarifRuleId(report, n));
      out.Put('>');
      PutXml(out, f.file().path);
      out.Put(':');
      out.PutNumber(f.line());
      out.Put(": ");
      PutCp1251Xml(out, f.text());
      if (IsMismatchList(n)) {
        out.Put("\nclient record: ");
        if (f.client_file() != nullptr) {
          PutXml(out, f.client_file()->path);
          out.Put(':');
          out.PutNumber(f.client_line());
        } else {
          out.Put("none with this id");
        }
      }
      out.Put("</failure>\n");
    }
    out.Put("    </testcase>\n");
  }
  out.Put("  </testsuite>\n");
}

// The warnings' suite; for lint, a check whose files could not be read is
// a case in error there too, as lint has no suites of the checks.
void PutWarningsSuite(const Report& report, Output& out) {
  SuiteCounts counts;
  counts.tests = static_cast<int64_t>(kWarningKinds.size());
  if (report.lint) {
    counts.tests += CheckFailureCount(report);
    counts.errors += CheckFailureCount(report);
  }
  for (WarningKind kind : kWarningKinds) {
    for (const Warning& w : report.warnings) {
      if (w.kind == kind) {
        ++counts.failures;
        break;
      }
    }
  }
  BeginSuite(out, "warnings", counts);
  for (const CheckFailure& failure : report.failures) {
    if (!report.lint) break;
    if (Report::IsCheckFileError(failure)) continue;
    BeginCase(out, "warnings", failure.check + " files");
    out.Put(">\n      <error");
    PutAttribute(out, "message", ErrorLine(failure.description));
    PutAttribute(out, "type", "check-error");
    out.Put("/>\n    </testcase>\n");
  }
  for (WarningKind kind : kWarningKinds) {
    BeginCase(out, "warnings", WarningKindName(kind));
    bool any = false;
    for (const Warning& w : report.warnings) {
      if (w.kind != kind) continue;
      if (!any) out.Put(">\n");
      any = true;
      out.Put("      <failure message=\"");
      PutCp1251Xml(out, w.text);
      out.Put("\"");
      PutAttribute(out, "type", WarningKindName(kind));
      out.Put('>');
      PutXml(out, report.PathOf(w.file));
      out.Put(':');
      out.PutNumber(w.line);
      out.Put(": warning: ");
      PutCp1251Xml(out, w.text);
      out.Put("</failure>\n");
    }
    out.Put(any ? "    </testcase>\n" : "/>\n");
  }
  out.Put("  </testsuite>\n");
}

}  // namespace

void WriteJunit(const Report& report, Output& out) {
  struct CheckSuite {
    std::string_view check;
    int first_list;
  };
  // The built-in checks, then the further ones, each by its first list.
  std::vector<CheckSuite> checks;
  int first_list = 1;
  for (const CheckDescription* c : kBuiltInChecks) {
    checks.push_back({c->name, first_list});
    first_list += 3;
  }
  for (size_t i = 0; i < report.further_lists.size(); ++i) {
    const ListLabel& label = report.further_lists[i];
    if (label.place == 1) {
      checks.push_back({label.check, kFirstFurtherList + static_cast<int>(i)});
    }
  }
  std::vector<const CheckSuite*> suites;
  SuiteCounts total;
  if (!report.lint) {
    for (const CheckSuite& c : checks) {
      const bool ran =
          FailureOf(report, c.check) != nullptr ||
          std::find(report.lists.begin(), report.lists.end(), c.first_list) !=
              report.lists.end();
      if (!ran) continue;
      suites.push_back(&c);
      total.tests += 3;
      for (int n = c.first_list; n < c.first_list + 3; ++n) {
        if (FailureOf(report, c.check) != nullptr) {
          ++total.errors;
        } else if (!report.list(n).empty()) {
          ++total.failures;
        }
      }
    }
  }
  if (report.shows_warnings()) {
    total.tests += static_cast<int64_t>(kWarningKinds.size());
    if (report.lint) {
      total.tests += CheckFailureCount(report);
      total.errors += CheckFailureCount(report);
    }
    for (WarningKind kind : kWarningKinds) {
      for (const Warning& w : report.warnings) {
        if (w.kind == kind) {
          ++total.failures;
          break;
        }
      }
    }
  }
  if (HasCheckFileError(report)) {
    ++total.tests;
    ++total.errors;
  }
  out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites");
  PutAttribute(out, "name", "velkaro-check");
  PutCount(out, "tests", total.tests);
  PutCount(out, "failures", total.failures);
  PutCount(out, "errors", total.errors);
  out.Put(">\n");
  PutCheckFileSuite(report, out);
  for (const CheckSuite* c : suites) {
    PutCheckSuite(report, out, c->check, c->first_list);
  }
  if (report.shows_warnings()) PutWarningsSuite(report, out);
  out.Put("</testsuites>\n");
}

}  // namespace velkaro
