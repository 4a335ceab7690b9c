// The three findings loops that both checks share. They visit the slots the
// current load wrote, in order: first the script ids that the client lacks,
// then the client ids that the script lacks, then the script records whose
// sysname differs from the client's (the last client record with the id).
#ifndef VELKARO_CHECKS_FINDINGS_H_
#define VELKARO_CHECKS_FINDINGS_H_

#include <string>

#include "checks/record_tables.h"
#include "checks/finding.h"

namespace velkaro {

// "отсутсвует в" ("is missing in") in Windows-1251, with a space either side.
// The word is spelt as the result lines have always had it; scripts and
// users search for it, so it stays so.
inline constexpr char kMissingIn[] =
    " \xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3\xE5\xF2 \xE2 ";

struct FindingTexts {
  int first_list;                    // 1 for the item check, 4 for NPCs
  std::string id_prefix;             // "Item id= "
  std::string client_file;           // as named after kMissingIn
  std::string script_file;
  std::string script_table;          // "itemdata", in the mismatch line
};

void ReportFindings(const RecordTable& script, const RecordTable& client_ids,
                    const RecordTable& client_names, const FindingTexts& texts,
                    ResultList& missing_in_client,
                    ResultList& missing_in_script, ResultList& mismatches);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_FINDINGS_H_
