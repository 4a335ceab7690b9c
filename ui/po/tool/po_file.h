// A GNU gettext .po file as the catalog generator reads it: its entries
// (context, message id, plural id, translations, whether fuzzy) and the
// header's plural rule, parsed into an expression that can be evaluated
// and written out as C++. Only what the windows' catalog needs: UTF-8
// files, the C escapes of the format, obsolete entries skipped.
#ifndef VELKARO_UI_PO_TOOL_PO_FILE_H_
#define VELKARO_UI_PO_TOOL_PO_FILE_H_

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::po {

// A mistake in the file, with its line.
class PoError : public std::runtime_error {
 public:
  PoError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what),
        line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

struct PoEntry {
  int line = 0;  // of its msgid
  bool has_context = false;
  std::string context;
  std::string id;
  bool has_plural = false;
  std::string plural_id;
  std::vector<std::string> translations;  // msgstr, or msgstr[0..]
  bool fuzzy = false;
  bool translated() const;  // every form not empty, and not fuzzy
};

struct PoFile {
  std::string header;  // the msgstr of msgid ""
  std::vector<PoEntry> entries;  // in file order, the header left out
};

PoFile ParsePo(std::string_view text);

// The header field `name` ("Plural-Forms"), without its name; empty when
// absent.
std::string HeaderField(std::string_view header, std::string_view name);

// The C expression of a Plural-Forms rule, over n, as gettext reads it.
class PluralExpression {
 public:
  struct Node;
  PluralExpression();
  ~PluralExpression();
  PluralExpression(PluralExpression&&) noexcept;
  PluralExpression& operator=(PluralExpression&&) noexcept;

  // "plural=(n%10==1 && n%100!=11 ? 0 : ...)"'s right side.
  static PluralExpression Parse(std::string_view text);
  unsigned long Evaluate(unsigned long n) const;
  // As a C++ expression over `unsigned long n`, with Div and Mod for / and
  // % (which give 0 for a divisor of 0, as gettext does).
  std::string Cpp() const;

 private:
  std::unique_ptr<Node> root_;
};

struct PluralRule {
  int forms = 2;
  PluralExpression plural;
};

// From the header's "Plural-Forms: nplurals=3; plural=...;".
PluralRule ParsePluralForms(std::string_view field);

}  // namespace velkaro::po

#endif  // VELKARO_UI_PO_TOOL_PO_FILE_H_
