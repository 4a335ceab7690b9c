// JSON written as it is produced, laid out as nlohmann::json's dump(2) lays
// it out (two spaces an indent, "key": value, [] and {} when empty), so a
// report of any size is never built whole in memory.
#ifndef VELKARO_CLI_JSON_WRITER_H_
#define VELKARO_CLI_JSON_WRITER_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/output.h"

namespace velkaro {

class JsonWriter {
 public:
  explicit JsonWriter(Output& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // Inside an object: the next value's key (ASCII).
  void Key(std::string_view key);

  // Text that should be UTF-8: a byte that is not is written as U+FFFD, so
  // the document stays valid whatever a path holds.
  void String(std::string_view utf8);
  // Windows-1251 bytes, converted to UTF-8.
  void Cp1251String(std::string_view bytes);
  void Number(int64_t n);
  void Bool(bool b);
  void Null();

  // Ends the document with a line end.
  void End();

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void Indent(size_t depth);
  void PutStringBody(std::string_view utf8);

  Output& out_;
  std::vector<int64_t> counts_;  // members so far, per open container
  bool after_key_ = false;
};

}  // namespace velkaro

#endif  // VELKARO_CLI_JSON_WRITER_H_
