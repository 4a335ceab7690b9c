#include "cli/finding_store.h"

namespace velkaro {

FindingStore::FindingStore(int lists) {
  lists_.reserve(static_cast<size_t>(lists));
  for (int n = 1; n <= lists; ++n) {
    lists_.emplace_back(&memory_);
    sinks_.emplace_back(this, n);
  }
}

const SourceFile& FindingStore::File(std::string_view name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Keep(name);
}

const SourceFile& FindingStore::Keep(std::string_view name) {
  // A run reads a few files: a look along them is all it takes.
  for (const SourceFile& f : files_) {
    if (f.name == name) return f;
  }
  return files_.emplace_back(SourceFile{std::string(name), std::string()});
}

const SourceFile* FindingStore::Find(std::string_view name) const {
  for (const SourceFile& f : files_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

void FindingStore::Drop(int number) {
  std::lock_guard<std::mutex> lock(mutex_);
  findings(number).clear();
  findings(number).shrink_to_fit();
}

void FindingStore::Append(int number, const Finding& f, std::string* text) {
  std::lock_guard<std::mutex> lock(mutex_);
  StoredFinding s(&memory_);
  s.text_size_ = f.text.size();
  if (text != nullptr) {
    s.taken_ = std::move(*text);
  } else {
    s.bytes_.reserve(f.text.size());
    s.bytes_ = f.text;
  }
  // A field is the piece of the line where it stands (the names come in
  // order, the client's last), or else its own bytes after the line.
  auto place = [&s](std::string_view field, bool last) {
    StoredFinding::Span span;
    span.size = field.size();
    if (field.empty()) return span;
    const std::string_view line = s.Bytes().substr(0, s.text_size_);
    size_t at = last ? line.rfind(field) : line.find(field);
    if (at == std::string_view::npos) {
      at = s.Bytes().size();
      if (s.taken_.empty()) {
        s.bytes_ += field;
      } else {
        s.taken_ += field;
      }
    }
    span.offset = at;
    return span;
  };
  s.id_ = place(f.id, false);
  s.sysname_ = place(f.sysname, false);
  s.client_sysname_ = place(f.client_sysname, true);
  s.file_ = &Keep(f.source.file);
  s.line_ = f.source.line;
  if (f.client.exists()) {
    s.client_file_ = &Keep(f.client.file);
    s.client_line_ = f.client.line;
  }
  lists_[Index(number)].push_back(std::move(s));
}

}  // namespace velkaro
