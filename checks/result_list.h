// Where a check puts its findings: an ordered list of lines, appended to at
// the end and never cleared by a check. A window list box, the headless
// checker and the tests each supply their own. An append that fails throws
// (CheckError with kUnableToInsertLine), which ends the check.
#ifndef VELKARO_CHECKS_RESULT_LIST_H_
#define VELKARO_CHECKS_RESULT_LIST_H_

#include <string>
#include <vector>

namespace velkaro {

class ResultList {
 public:
  virtual ~ResultList() = default;
  virtual void append(const std::string& line) = 0;
};

// A result list kept in memory.
class LineList final : public ResultList {
 public:
  void append(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_RESULT_LIST_H_
