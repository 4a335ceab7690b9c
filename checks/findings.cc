/*
 * Turns the record tables into findings. Each LineTemplate cuts a list's line text into pieces
 * once, and ReportFindings fills them into one reused Finding for every line. Because the same
 * Finding is reused, its string's room carries over from one line to the next. Each filled finding
 * reaches its list through Hand, which copies short lines and hands long ones over.
 */
#include "checks/findings.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace velkaro {

namespace {

constexpr std::array<std::pair<std::string_view, LineTemplate::Field>, 3>
    kFields = {{{"{id}", LineTemplate::Field::kId},
                {"{name}", LineTemplate::Field::kName},
                {"{client_name}", LineTemplate::Field::kClientName}}};

// A text this long is handed over to be kept, not copied: its memory goes
// with it. Shorter ones are copied, so that `f` keeps its string's room for
// the next finding.
constexpr size_t kHandOverAbove = 64 * 1024;

void Hand(Finding& f, ResultList& out) {
  if (f.text.size() > kHandOverAbove) {
    out.take(std::move(f));
    f.text = std::string();  // valid, whatever the list left of it
  } else {
    out.append(f);
  }
}

}  // namespace

// Each known mark closes a piece that holds the text before it, and the last piece holds the rest
// with no field. For example, "x{id}y" gives ("x", kId) and ("y", none), while a '{' that starts
// no mark stays in the text.
LineTemplate::LineTemplate(std::string_view text) {
  size_t from = 0;
  for (size_t at = text.find('{'); at != std::string_view::npos;
       at = text.find('{', at + 1)) {
    for (const auto& [mark, field] : kFields) {
      if (text.substr(at, mark.size()) == mark) {
        pieces_.push_back({text.substr(from, at - from), true, field});
        from = at + mark.size();
        // The loop's `at + 1` then searches again right after the mark.
        at = from - 1;
        break;
      }
    }
  }
  pieces_.push_back({text.substr(from), false, Field::kId});
}

// Each '{' is taken up to the next '}', and an unclosed '{' ends the search with nothing found.
// For example, "{a{id}" is returned whole, because its mark runs from the first '{'.
std::string_view LineTemplate::UnknownField(std::string_view text) {
  for (size_t at = text.find('{'); at != std::string_view::npos;
       at = text.find('{', at + 1)) {
    const size_t end = text.find('}', at);
    if (end == std::string_view::npos) return {};
    const std::string_view mark = text.substr(at, end - at + 1);
    bool known = false;
    for (const auto& field : kFields) known = known || field.first == mark;
    if (!known) return mark;
  }
  return {};
}

void LineTemplate::Fill(std::string& out, std::string_view id,
                        std::string_view name,
                        std::string_view client_name) const {
  auto field_of = [&](const Piece& p) {
    return p.field == Field::kId     ? id
           : p.field == Field::kName ? name
                                     : client_name;
  };
  // Room for the whole line first: a long name would otherwise be copied
  // once more as the line grows past it.
  size_t size = 0;
  for (const Piece& p : pieces_) {
    size += p.text.size() + (p.has_field ? field_of(p).size() : 0);
  }
  out.clear();
  out.reserve(size);
  for (const Piece& p : pieces_) {
    out += p.text;
    if (p.has_field) out += field_of(p);
  }
}

// The lines of the three lists are read from check.lists[0], [1] and [2], in that order.
void ReportFindings(const RecordTable& script, const RecordTable& client_ids,
                    const RecordTable& client_names,
                    const CheckDescription& check, int first_list,
                    ResultList& missing_in_client,
                    ResultList& missing_in_script, ResultList& mismatches) {
  const LineTemplate missing_client_line(check.lists[0].line);
  const LineTemplate missing_script_line(check.lists[1].line);
  const LineTemplate mismatch_line(check.lists[2].line);

  // The missing loops never set sysname, client_sysname or client, so those stay empty until the
  // mismatch loop, which sets all of them for each line.
  Finding f;
  // The ids of `from` that `other` lacks, each with its record in `from`.
  auto report_missing = [&](const RecordTable& from, const RecordTable& other,
                            int list, const LineTemplate& line,
                            ResultList& out) {
    f.list = list;
    // Slots are counted from 1 up to size().
    for (int n = 1; n <= from.size(); ++n) {
      const unirec r = from.slot(n);
      if (!other.HasId(r.id)) {
        line.Fill(f.text, r.id, r.sysname, {});
        f.id = r.id;
        f.source = from.Source(n);
        Hand(f, out);
      }
    }
  };
  report_missing(script, client_ids, first_list, missing_client_line,
                 missing_in_client);
  report_missing(client_ids, script, first_list + 1, missing_script_line,
                 missing_in_script);

  f.list = first_list + 2;
  for (int n = 1; n <= script.size(); ++n) {
    const unirec r = script.slot(n);
    // Whatever LookupSlot returns goes straight into slot(), and the name found there is compared
    // even when no client slot was found.
    const int client_slot = client_names.LookupSlot(r.id);
    const std::string_view client = client_names.slot(client_slot).sysname;
    if (r.sysname != client) {
      mismatch_line.Fill(f.text, r.id, r.sysname, client);
      f.id = r.id;
      f.source = script.Source(n);
      f.sysname = r.sysname;
      f.client_sysname = client;
      // When no client slot was found, the finding has no client record, because an empty file
      // means none.
      f.client = client_slot > 0 ? client_names.Source(client_slot) : RecordSource{};
      Hand(f, mismatches);
    }
  }
}

}  // namespace velkaro
