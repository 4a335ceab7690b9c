#include "checks/findings.h"

#include <string_view>

namespace velkaro {

void ReportFindings(const RecordTable& script, const RecordTable& client_ids,
                    const RecordTable& client_names, const FindingTexts& texts,
                    ResultList& missing_in_client,
                    ResultList& missing_in_script, ResultList& mismatches) {
  const std::string client_suffix = kMissingIn + texts.client_file;
  const std::string script_suffix = kMissingIn + texts.script_file;
  const std::string mismatch_prefix =
      "Sysname Mithmatch!!!" + texts.script_table + ".id= ";
  const std::string mismatch_middle = ", " + texts.script_table + ".sysname=";

  for (int n = 1; n <= script.size(); ++n) {
    const std::string& id = script.slot(n).id;
    if (!client_ids.HasId(id)) {
      missing_in_client.append(texts.id_prefix + id + client_suffix);
    }
  }
  for (int n = 1; n <= client_ids.size(); ++n) {
    const std::string& id = client_ids.slot(n).id;
    if (!script.HasId(id)) {
      missing_in_script.append(texts.id_prefix + id + script_suffix);
    }
  }
  for (int n = 1; n <= script.size(); ++n) {
    const unirec& r = script.slot(n);
    std::string_view client = client_names.LookupSysname(r.id);
    if (r.sysname != client) {
      std::string line = mismatch_prefix;
      line += r.id;
      line += mismatch_middle;
      line += r.sysname;
      line += ", client Sysname=";
      line += client;
      mismatches.append(line);
    }
  }
}

}  // namespace velkaro
