// Where an output form writes: an ordered stream of pieces, passed on in
// blocks. A long piece goes through at once and a line is converted in
// slices as it goes, so writing never holds a second copy of the output.
// After a failed write nothing more is written and ok() is false.
#ifndef VELKARO_CLI_OUTPUT_H_
#define VELKARO_CLI_OUTPUT_H_

#include <functional>
#include <string>
#include <string_view>

namespace velkaro {

class Output {
 public:
  // `write` passes a block on and says whether that worked.
  explicit Output(std::function<bool(std::string_view)> write);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Put(std::string_view piece);
  void Put(char c) { Put(std::string_view(&c, 1)); }
  void PutNumber(int64_t n);

  // A Windows-1251 line or name for a person: converted to UTF-8 unless
  // `raw`; with `escape_controls`, a control byte (below 0x20 except tab,
  // and 0x7F) is written as \xNN, so it cannot move the terminal's cursor
  // or break the line.
  void PutShown(std::string_view cp1251, bool raw, bool escape_controls);

  // Text already in the output's encoding, control bytes as \xNN.
  void PutEscaped(std::string_view bytes);

  // Writes what is kept; false when any write failed.
  bool Finish();
  bool ok() const { return ok_; }

 private:
  void Flush();

  std::function<bool(std::string_view)> write_;
  std::string block_;
  bool ok_ = true;
};

// Whether `c` is shown as \xNN by the text and gnu forms.
constexpr bool IsShownEscaped(unsigned char c) {
  return (c < 0x20 && c != '\t') || c == 0x7F;
}

// The length of the UTF-8 sequence at the start of `s` (not empty), 0 when
// it is none: a stray or overlong byte, a surrogate, a cut sequence.
size_t Utf8SequenceLength(std::string_view s);

// `bytes` with each byte that IsShownEscaped as \xNN, for a line of
// standard error.
std::string EscapeControls(std::string_view bytes);

}  // namespace velkaro

#endif  // VELKARO_CLI_OUTPUT_H_
