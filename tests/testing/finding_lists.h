// Result lists that keep what a check appends, for tests and benchmarks.
#ifndef VELKARO_TESTS_TESTING_FINDING_LISTS_H_
#define VELKARO_TESTS_TESTING_FINDING_LISTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "checks/finding.h"

namespace velkaro {

// A result list of the lines alone, kept in memory.
class LineList final : public ResultList {
 public:
  void append(const Finding& finding) override {
    lines.push_back(finding.text);
  }
  std::vector<std::string> lines;
};

// A finding that owns its strings.
struct StoredFinding {
  explicit StoredFinding(const Finding& f)
      : list(f.list),
        text(f.text),
        id(f.id),
        file(f.source.file),
        line(f.source.line),
        sysname(f.sysname),
        client_sysname(f.client_sysname),
        client_file(f.client.file),
        client_line(f.client.line) {}

  int list;
  std::string text;
  std::string id;
  std::string file;
  int64_t line;
  std::string sysname;
  std::string client_sysname;
  std::string client_file;  // empty when no client record has the id
  int64_t client_line;
};

// A result list that keeps whole findings.
class FindingList final : public ResultList {
 public:
  void append(const Finding& finding) override { findings.emplace_back(finding); }
  std::vector<StoredFinding> findings;
};

}  // namespace velkaro

#endif  // VELKARO_TESTS_TESTING_FINDING_LISTS_H_
