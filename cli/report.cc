#include "cli/report.h"

#include "checks/list_info.h"
#include "cli/json_writer.h"

namespace velkaro {

namespace {

// "Script\Itemdata.txt, line 12", and for a mismatch the client record too.
void PutWhereabouts(Output& out, int list, const StoredFinding& f) {
  out.PutEscaped(f.file().name);
  out.Put(", line ");
  out.PutNumber(f.line());
  if (IsMismatchList(list)) {
    if (f.client_file() != nullptr) {
      out.Put("; client: ");
      out.PutEscaped(f.client_file()->name);
      out.Put(", line ");
      out.PutNumber(f.client_line());
    } else {
      out.Put("; no client record with this id");
    }
  }
}

void PutBaselineLine(const Report& report, Output& out) {
  if (!report.baseline) return;
  out.PutNumber(report.baseline->left_out);
  out.Put(report.baseline->left_out == 1 ? " known finding left out; "
                                         : " known findings left out; ");
  out.PutNumber(report.baseline->gone);
  out.Put(" in the baseline no longer occur\n");
}

}  // namespace

void WriteText(const Report& report, Output& out) {
  bool first = true;
  for (int number : report.lists) {
    const auto& findings = report.list(number);
    if (!first) out.Put('\n');
    first = false;
    out.PutNumber(number);
    out.Put(". ");
    out.Put(ResultListOf(number).caption);
    out.Put(": ");
    out.PutNumber(static_cast<int64_t>(findings.size()));
    out.Put(findings.size() == 1 ? " line\n" : " lines\n");
    for (const StoredFinding& f : findings) {
      out.Put("    ");
      out.PutShown(f.text(), report.raw, !report.raw);
      out.Put("  (");
      PutWhereabouts(out, number, f);
      out.Put(")\n");
    }
  }
  PutBaselineLine(report, out);
}

void WriteTsv(const Report& report, Output& out) {
  for (int number : report.lists) {
    for (const StoredFinding& f : report.list(number)) {
      out.PutNumber(number);
      out.Put('\t');
      out.PutShown(f.text(), report.raw, false);
      out.Put('\n');
    }
  }
}

void WriteGnu(const Report& report, Output& out) {
  for (int number : report.lists) {
    for (const StoredFinding& f : report.list(number)) {
      out.PutEscaped(f.file().path);
      out.Put(':');
      out.PutNumber(f.line());
      out.Put(": ");
      out.PutShown(f.text(), report.raw, !report.raw);
      out.Put('\n');
    }
  }
}

void WriteJson(const Report& report, Output& out) {
  JsonWriter json(out);
  json.BeginObject();
  for (int number : report.lists) {
    json.Key(std::to_string(number));
    json.BeginArray();
    for (const StoredFinding& f : report.list(number)) {
      json.BeginObject();
      json.Key("text");
      json.Cp1251String(f.text());
      json.Key("id");
      json.Cp1251String(f.id());
      json.Key("file");
      json.Cp1251String(f.file().name);
      json.Key("line");
      json.Number(f.line());
      if (IsMismatchList(number)) {
        json.Key("sysname");
        json.Cp1251String(f.sysname());
        json.Key("client_sysname");
        json.Cp1251String(f.client_sysname());
        json.Key("client_file");
        if (f.client_file() != nullptr) {
          json.Cp1251String(f.client_file()->name);
        } else {
          json.Null();
        }
        json.Key("client_line");
        if (f.client_file() != nullptr) {
          json.Number(f.client_line());
        } else {
          json.Null();
        }
      }
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  json.End();
}

const OutputForm* FindOutputForm(std::string_view name) {
  for (const OutputForm& form : kOutputForms) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

}  // namespace velkaro
