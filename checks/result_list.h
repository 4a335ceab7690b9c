// Where a check puts its findings: an ordered list, appended to at the end
// and never cleared by a check. A window list box, the headless checker and
// the tests each supply their own. An append that fails throws (CheckError
// with kUnableToInsertLine), which ends the check.
//
// A finding is handed over as views into the check's tables: they stay valid
// for the call only, so a list keeps copies of what it shows.
#ifndef VELKARO_CHECKS_RESULT_LIST_H_
#define VELKARO_CHECKS_RESULT_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// The line of a data file that a record came from: the file as the check
// names it ("Script\Itemdata.txt") and its 1-based line number, counting
// every line the file has. An empty file means "no record".
struct RecordSource {
  std::string_view file;
  int64_t line = 0;

  bool exists() const { return !file.empty(); }
};

struct Finding {
  int list = 0;          // 1 to 6
  std::string text;      // the result line, Windows-1251 bytes
  std::string_view id;
  RecordSource source;   // the script record, or the client one in lists 2, 5
  // Lists 3 and 6 only: both names, and the last client record with the id
  // (none when no client record has it).
  std::string_view sysname;
  std::string_view client_sysname;
  RecordSource client;
};

class ResultList {
 public:
  virtual ~ResultList() = default;
  virtual void append(const Finding& finding) = 0;
};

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

#endif  // VELKARO_CHECKS_RESULT_LIST_H_
