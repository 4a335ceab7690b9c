// The three findings loops that every check shares. They visit the slots the
// current load wrote, in order: first the script ids that the client lacks,
// then the client ids that the script lacks, then the script records whose
// name differs from the client's (the last client record with the id). Each
// finding's line is its list's text (checks/check_description.h) filled in.
#ifndef VELKARO_CHECKS_FINDINGS_H_
#define VELKARO_CHECKS_FINDINGS_H_

#include <string>
#include <string_view>
#include <vector>

#include "checks/check_description.h"
#include "checks/finding.h"
#include "checks/record_tables.h"

namespace velkaro {

// A list's line text cut at its "{id}", "{name}" and "{client_name}".
class LineTemplate {
 public:
  enum class Field { kId, kName, kClientName };

  explicit LineTemplate(std::string_view text);

  // The line with the fields filled in, into `out` (emptied first).
  void Fill(std::string& out, std::string_view id, std::string_view name,
            std::string_view client_name) const;

  // The first "{...}" of `text` that is none of the three; empty if none.
  static std::string_view UnknownField(std::string_view text);

 private:
  struct Piece {
    std::string_view text;  // before the field
    bool has_field;
    Field field;
  };
  std::vector<Piece> pieces_;
};

// `first_list` numbers the check's first list (1 for the item check, 4 for
// the NPC check); the others follow it.
void ReportFindings(const RecordTable& script, const RecordTable& client_ids,
                    const RecordTable& client_names,
                    const CheckDescription& check, int first_list,
                    ResultList& missing_in_client,
                    ResultList& missing_in_script, ResultList& mismatches);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_FINDINGS_H_
