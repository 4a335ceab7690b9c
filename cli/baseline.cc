#include "cli/baseline.h"

#include <algorithm>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <streambuf>

#include "checks/check_file.h"
#include "checks/cp1251.h"

namespace velkaro {

namespace {

using Json = nlohmann::json;

// A report is three levels deep (report, list, finding); a little room is
// left for what later versions may add. Deeper input is no report, and
// refusing it keeps the parser's own stack small.
constexpr size_t kMaxDepth = 16;

// A warning's kind and text as one key of its file's counts. A duplicate
// id's text names the line of the id's first record, so it is known by its
// id instead, and stays known when records move.
std::string WarningKey(std::string_view kind, std::string_view text,
                       std::string_view id) {
  std::string key(kind);
  key += '\0';
  key += kind == WarningKindName(WarningKind::kDuplicateId) ? id : text;
  return key;
}

// The bytes of a ReadFunction as a stream for the parser, refusing more
// than `max_bytes`.
class BaselineStream final : public std::streambuf {
 public:
  BaselineStream(const Baseline::ReadFunction& read, uint64_t max_bytes)
      : read_(read), max_bytes_(max_bytes) {}
  uint64_t total() const { return total_; }

 protected:
  int_type underflow() override {
    const size_t n = read_(block_, sizeof block_);
    total_ += n;
    if (total_ > max_bytes_) {
      throw BaselineError(max_bytes_ == kMaxBaselineBytes
                              ? "larger than 1 GiB"
                              : "larger than " + std::to_string(max_bytes_) + " bytes");
    }
    if (n == 0) return traits_type::eof();
    setg(block_, block_, block_ + n);
    return traits_type::to_int_type(block_[0]);
  }

 private:
  const Baseline::ReadFunction& read_;
  uint64_t max_bytes_;
  uint64_t total_ = 0;
  char block_[64 * 1024];
};

}  // namespace

// The parser's events turned into the baseline's counts. Only the texts of
// findings and the kind, file and text of warnings are kept; every other
// value is looked at and dropped. The first thing wrong ends the parse, with
// its words in error().
class BaselineReader {
 public:
  explicit BaselineReader(Baseline* baseline) : baseline_(baseline) {}

  const std::optional<std::string>& error() const { return error_; }
  bool complete() const { return has_version_ && has_errors_; }

  bool null() { return Scalar(); }
  bool boolean(bool) { return Scalar(); }
  bool number_integer(Json::number_integer_t) { return Scalar(); }
  bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return Scalar(); }
  bool binary(Json::binary_t&) { return Scalar(); }

  bool string(Json::string_t& value) {
    if (frames_.size() == 1 && key_ == "version") {
      has_version_ = true;
      return true;
    }
    if (frames_.size() == 3 && !frames_.back().is_array) {
      Frame& record = frames_.back();
      if (record.what == What::kFinding && key_ == "text") {
        record.text = std::move(value);
        record.has_text = true;
      } else if (record.what == What::kWarning) {
        if (key_ == "text") record.text = std::move(value), record.has_text = true;
        if (key_ == "kind") record.kind = std::move(value), record.has_kind = true;
        if (key_ == "file") record.file = std::move(value), record.has_file = true;
        if (key_ == "id") record.id = std::move(value);
      }
    }
    return Scalar();
  }

  bool key(Json::string_t& name) {
    key_ = std::move(name);
    return true;
  }

  bool start_object(size_t) { return Open(false); }
  bool start_array(size_t) { return Open(true); }
  bool end_array() { return Close(); }

  bool end_object() {
    Frame& f = frames_.back();
    if (f.what == What::kFinding) {
      if (!f.has_text) return Fail(NoText(f.list));
      ++baseline_->texts_[f.list][f.text];
    } else if (f.what == What::kWarning) {
      if (!f.has_kind || !f.has_file || !f.has_text) {
        return Fail("a warning has no \"kind\", \"file\" and \"text\"");
      }
      ++baseline_->warnings_[f.file][WarningKey(f.kind, f.text, f.id)];
    }
    return Close();
  }

  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Without nlohmann's own tag: "parse error at line 7, column 19: ...".
    std::string what = e.what();
    const size_t tag = what.find("] ");
    if (tag != std::string::npos) what.erase(0, tag + 2);
    // A number too large for a double is valid JSON, but no report has one.
    const bool syntax = dynamic_cast<const Json::parse_error*>(&e) != nullptr;
    error_ = (syntax ? "not JSON: " : "not a Velkaro json report: ") + what;
    return false;
  }

 private:
  enum class What { kOther, kRoot, kList, kFinding, kWarnings, kWarning };
  struct Frame {
    What what = What::kOther;
    bool is_array = false;
    std::string list;  // kList, kFinding: the list's key, "3" or "skills.1"
    std::string text, kind, file, id;
    bool has_text = false, has_kind = false, has_file = false;
  };

  static std::string NoText(const std::string& list) {
    return "a finding of list " + list + " has no \"text\"";
  }

  bool Fail(const std::string& why) {
    error_ = "not a Velkaro json report: " + why;
    return false;
  }

  // The key when it names a list of the report (the built-in lists by
  // number, a further check's as "name.place"), else empty.
  std::string ListKey() const {
    if (key_.size() == 1 && key_[0] >= '1' && key_[0] <= '6') return key_;
    const size_t dot = key_.rfind('.');
    const bool further = dot != std::string::npos && dot > 0 &&
                         dot + 2 == key_.size() && key_[dot + 1] >= '1' &&
                         key_[dot + 1] <= '3' &&
                         IsFreeCheckName(std::string_view(key_).substr(0, dot));
    return further ? key_ : std::string();
  }

  // A value that is no container, in the frame on top.
  bool Scalar() {
    if (frames_.empty()) return Fail("not an object");
    const Frame& f = frames_.back();
    if (f.what == What::kRoot) {
      if (!ListKey().empty()) return Fail("list " + key_ + " is not an array");
      if (key_ == "warnings") return Fail("\"warnings\" is not an array");
    }
    if (f.what == What::kList) return Fail(NoText(f.list));
    if (f.what == What::kWarnings) return Fail("a warning is not an object");
    return true;
  }

  bool Open(bool is_array) {
    if (frames_.size() >= kMaxDepth) return Fail("nested too deeply");
    What what = What::kOther;
    std::string list;
    if (frames_.empty()) {
      if (is_array) return Fail("not an object");
      what = What::kRoot;
    } else {
      const Frame& f = frames_.back();
      if (f.what == What::kRoot) {
        if (!(list = ListKey()).empty() || key_ == "warnings") {
          if (!is_array) {
            return Fail(!list.empty() ? "list " + key_ + " is not an array"
                                  : "\"warnings\" is not an array");
          }
          what = !list.empty() ? What::kList : What::kWarnings;
          // A key given twice counts as JSON readers take it: the last one.
          if (!list.empty()) baseline_->texts_[list].clear();
          if (list.empty()) baseline_->warnings_.clear();
        } else if (key_ == "errors" && is_array) {
          has_errors_ = true;
        }
      } else if (f.what == What::kList) {
        if (is_array) return Fail(NoText(f.list));
        what = What::kFinding;
        list = f.list;
      } else if (f.what == What::kWarnings) {
        if (is_array) return Fail("a warning is not an object");
        what = What::kWarning;
      }
    }
    Frame frame;
    frame.what = what;
    frame.is_array = is_array;
    frame.list = list;
    frames_.push_back(std::move(frame));
    return true;
  }

  bool Close() {
    frames_.pop_back();
    return true;
  }

  Baseline* baseline_;
  std::vector<Frame> frames_;
  std::string key_;  // the last key read
  bool has_version_ = false;
  bool has_errors_ = false;
  std::optional<std::string> error_;
};

Baseline Baseline::Read(const ReadFunction& read, uint64_t max_bytes) {
  Baseline baseline;
  BaselineStream buffer(read, max_bytes);
  std::istream in(&buffer);
  BaselineReader reader(&baseline);
  const bool parsed = Json::sax_parse(in, &reader);
  if (buffer.total() == 0) throw BaselineError("is empty");
  if (!parsed || reader.error()) {
    throw BaselineError(reader.error().value_or("not JSON"));
  }
  if (!reader.complete()) {
    throw BaselineError("not a Velkaro json report: no \"version\" and \"errors\"");
  }
  return baseline;
}

Baseline Baseline::Parse(std::string_view json) {
  bool done = false;
  return Read([&](char* buf, size_t n) -> size_t {
    if (done) return 0;
    done = true;
    if (json.size() > n) {
      // The rest in the following reads.
      done = false;
      json.copy(buf, n);
      json.remove_prefix(n);
      return n;
    }
    json.copy(buf, json.size());
    return json.size();
  });
}

BaselineSummary Baseline::Apply(const std::vector<int>& lists,
                                FindingStore& store,
                                const std::vector<ListLabel>& further) const {
  BaselineSummary summary;
  Report labels;
  labels.further_lists = further;
  for (int list : lists) {
    const auto of_list = texts_.find(labels.ListKey(list));
    // The counts still to match.
    std::map<std::string, int64_t, std::less<>> left;
    if (of_list != texts_.end()) left = of_list->second;
    FindingVector& findings = store.findings(list);
    auto known = [&](const StoredFinding& f) {
      auto at = left.find(Cp1251ToUtf8(f.text()));
      if (at == left.end() || at->second == 0) return false;
      --at->second;
      ++summary.left_out;
      return true;
    };
    findings.erase(std::remove_if(findings.begin(), findings.end(), known),
                   findings.end());
    for (const auto& [text, count] : left) summary.gone += count;
  }
  return summary;
}

void Baseline::ApplyToWarnings(std::vector<Warning>& warnings,
                               const std::vector<std::string_view>& files_read,
                               BaselineSummary* summary) const {
  std::map<std::string, Counts, std::less<>> left;  // of the files read
  for (std::string_view file : files_read) {
    const std::string name = Cp1251ToUtf8(file);
    auto at = warnings_.find(name);
    if (at != warnings_.end()) left[name] = at->second;
  }
  auto known = [&](const Warning& w) {
    auto file = left.find(Cp1251ToUtf8(w.file));
    if (file == left.end()) return false;
    auto at = file->second.find(
        WarningKey(WarningKindName(w.kind), Cp1251ToUtf8(w.text), Cp1251ToUtf8(w.id)));
    if (at == file->second.end() || at->second == 0) return false;
    --at->second;
    ++summary->warnings_left_out;
    return true;
  };
  warnings.erase(std::remove_if(warnings.begin(), warnings.end(), known),
                 warnings.end());
  for (const auto& [file, counts] : left) {
    for (const auto& [key, count] : counts) summary->warnings_gone += count;
  }
}

}  // namespace velkaro
