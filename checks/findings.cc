#include "checks/findings.h"

#include <string>
#include <string_view>
#include <utility>

namespace velkaro {

namespace {

// A text this long is handed over to be kept, not copied: its memory goes
// with it. Shorter ones are copied, so that `f` keeps its string's room for
// the next finding.
constexpr size_t kHandOverAbove = 64 * 1024;

constexpr std::string_view kClientSysname = ", client Sysname=";

void Hand(Finding& f, ResultList& out) {
  if (f.text.size() > kHandOverAbove) {
    out.take(std::move(f));
    f.text = std::string();  // valid, whatever the list left of it
  } else {
    out.append(f);
  }
}

}  // namespace

void ReportFindings(const RecordTable& script, const RecordTable& client_ids,
                    const RecordTable& client_names, const FindingTexts& texts,
                    ResultList& missing_in_client,
                    ResultList& missing_in_script, ResultList& mismatches) {
  const std::string client_suffix = kMissingIn + texts.client_file;
  const std::string script_suffix = kMissingIn + texts.script_file;
  // "Mithmatch" is how the lines have always been spelt; kept for the
  // scripts that look for it.
  const std::string mismatch_prefix =
      "Sysname Mithmatch!!!" + texts.script_table + ".id= ";
  const std::string mismatch_middle = ", " + texts.script_table + ".sysname=";

  Finding f;
  // The ids of `from` that `other` lacks, each with its record in `from`.
  auto report_missing = [&](const RecordTable& from, const RecordTable& other,
                            int list, const std::string& suffix,
                            ResultList& out) {
    f.list = list;
    for (int n = 1; n <= from.size(); ++n) {
      const std::string_view id = from.slot(n).id;
      if (!other.HasId(id)) {
        f.text.reserve(texts.id_prefix.size() + id.size() + suffix.size());
        f.text = texts.id_prefix;
        f.text += id;
        f.text += suffix;
        f.id = id;
        f.source = from.Source(n);
        Hand(f, out);
      }
    }
  };
  report_missing(script, client_ids, texts.first_list, client_suffix,
                 missing_in_client);
  report_missing(client_ids, script, texts.first_list + 1, script_suffix,
                 missing_in_script);

  f.list = texts.first_list + 2;
  for (int n = 1; n <= script.size(); ++n) {
    const unirec r = script.slot(n);
    const int client_slot = client_names.LookupSlot(r.id);
    const std::string_view client = client_names.slot(client_slot).sysname;
    if (r.sysname != client) {
      // Room for the whole line first: a long name would otherwise be
      // copied once more as the line grows past it.
      f.text.reserve(mismatch_prefix.size() + r.id.size() + mismatch_middle.size() +
                     r.sysname.size() + kClientSysname.size() + client.size());
      f.text = mismatch_prefix;
      f.text += r.id;
      f.text += mismatch_middle;
      f.text += r.sysname;
      f.text += kClientSysname;
      f.text += client;
      f.id = r.id;
      f.source = script.Source(n);
      f.sysname = r.sysname;
      f.client_sysname = client;
      f.client = client_slot > 0 ? client_names.Source(client_slot) : RecordSource{};
      Hand(f, mismatches);
    }
  }
}

}  // namespace velkaro
