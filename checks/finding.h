// Where a check puts its findings: an ordered list, appended to at the end
// and never cleared by a check. A window list box, the headless checker and
// the tests each supply their own. An append that fails throws (CheckError
// with kUnableToInsertLine), which ends the check.
//
// A finding is handed over as views into the check's tables: they stay valid
// for the call only, so a list keeps copies of what it shows.
#ifndef VELKARO_CHECKS_FINDING_H_
#define VELKARO_CHECKS_FINDING_H_

#include <cstdint>
#include <string>
#include <string_view>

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
  // As append, for a finding whose text the check no longer needs: a list
  // may keep that string itself rather than a copy, which spares a long
  // line's second copy. The check gives its long lines so.
  virtual void take(Finding&& finding) { append(finding); }
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_FINDING_H_
