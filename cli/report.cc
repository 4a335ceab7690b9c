#include "cli/report.h"

#include "checks/cp1251.h"
#include "checks/list_info.h"

namespace velkaro {

namespace {

void AppendShown(std::string* out, std::string_view bytes, bool raw) {
  if (raw) {
    out->append(bytes);
  } else {
    out->append(Cp1251ToUtf8(bytes));
  }
}

void AppendNumber(std::string* out, int64_t n) { out->append(std::to_string(n)); }

// "Script\Itemdata.txt, line 12", and for a mismatch the client record too.
void AppendWhereabouts(std::string* out, int list, const Finding& f) {
  out->append(f.source.file);
  out->append(", line ");
  AppendNumber(out, f.source.line);
  if (IsMismatchList(list)) {
    if (f.client.exists()) {
      out->append("; client: ");
      out->append(f.client.file);
      out->append(", line ");
      AppendNumber(out, f.client.line);
    } else {
      out->append("; no client record with this id");
    }
  }
}

nlohmann::ordered_json JsonOf(int list, const Finding& f) {
  nlohmann::ordered_json item = {
      {"text", Cp1251ToUtf8(f.text)},
      {"id", Cp1251ToUtf8(f.id)},
      {"file", Cp1251ToUtf8(f.source.file)},
      {"line", f.source.line},
  };
  if (IsMismatchList(list)) {
    item["sysname"] = Cp1251ToUtf8(f.sysname);
    item["client_sysname"] = Cp1251ToUtf8(f.client_sysname);
    if (f.client.exists()) {
      item["client_file"] = Cp1251ToUtf8(f.client.file);
      item["client_line"] = f.client.line;
    } else {
      item["client_file"] = nullptr;
      item["client_line"] = nullptr;
    }
  }
  return item;
}

}  // namespace

ReportedList::ReportedList(int number, ReportStyle& style)
    : number_(number), style_(&style), json_(nlohmann::ordered_json::array()) {}

void ReportedList::append(const Finding& f) {
  ++size_;
  const bool raw = style_->raw;
  switch (style_->format) {
    case ReportFormat::kText:
      lines_ += "    ";
      AppendShown(&lines_, f.text, raw);
      lines_ += "  (";
      AppendWhereabouts(&lines_, number_, f);
      lines_ += ")\n";
      break;
    case ReportFormat::kTsv:
      AppendNumber(&lines_, number_);
      lines_ += '\t';
      AppendShown(&lines_, f.text, raw);
      lines_ += '\n';
      break;
    case ReportFormat::kJson:
      json_.push_back(JsonOf(number_, f));
      break;
    case ReportFormat::kGnu: {
      // A run reads seven files: each one's path is asked for once.
      auto at = style_->disk_paths.find(f.source.file);
      if (at == style_->disk_paths.end()) {
        std::string name(f.source.file);
        std::string path = style_->disk_path(name);
        at = style_->disk_paths.emplace(std::move(name), std::move(path)).first;
      }
      lines_ += at->second;
      lines_ += ':';
      AppendNumber(&lines_, f.source.line);
      lines_ += ": ";
      AppendShown(&lines_, f.text, raw);
      lines_ += '\n';
      break;
    }
  }
}

bool WriteReport(const std::vector<ReportedList>& lists,
                 const ReportStyle& style, const ReportWriter& write) {
  switch (style.format) {
    case ReportFormat::kText: {
      bool first = true;
      for (const ReportedList& list : lists) {
        std::string caption;
        if (!first) caption += '\n';
        first = false;
        AppendNumber(&caption, list.number());
        caption += ". ";
        caption += ResultListOf(list.number()).caption;
        caption += ": ";
        AppendNumber(&caption, static_cast<int64_t>(list.size()));
        caption += list.size() == 1 ? " line\n" : " lines\n";
        if (!write(caption) || !write(list.lines_)) return false;
      }
      return true;
    }
    case ReportFormat::kTsv:
    case ReportFormat::kGnu:
      for (const ReportedList& list : lists) {
        if (!write(list.lines_)) return false;
      }
      return true;
    case ReportFormat::kJson: {
      nlohmann::ordered_json doc = nlohmann::ordered_json::object();
      for (const ReportedList& list : lists) {
        doc[std::to_string(list.number())] = list.json_;
      }
      return write(doc.dump(2) + '\n');
    }
  }
  return true;
}

}  // namespace velkaro
