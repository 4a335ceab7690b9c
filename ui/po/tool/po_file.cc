/*
 * Reads the text of a .po file into entries and a header, reads single fields from that header,
 * and turns a Plural-Forms rule into an expression tree that can be evaluated or printed as C++.
 * ParsePo runs a small state machine that tracks the last keyword, whether a block is open and
 * where continuation strings go. A closure files each closed block as the header, as a kept entry,
 * or drops it. Unquote undoes the C escapes of every quoted string and throws PoError with the
 * line number. ParsePluralForms splits the field on ';' and hands the plural value to a
 * recursive-descent Parser, whose Node tree Evaluate and Cpp walk.
 */
#include "po_file.h"

#include <cctype>
#include <initializer_list>
#include <utility>

namespace velkaro::po {
namespace {

// Strips spaces and tabs from both ends and a '\r' from the end only, so CRLF lines read like LF
// ones.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A quoted string of the file, its escapes undone.
std::string Unquote(std::string_view s, int line) {
  s = Trim(s);
  // The size check also refuses a lone '"', whose front and back are the same character.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    throw PoError(line, "a string in double quotes expected");
  }
  s = s.substr(1, s.size() - 2);
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Two strings on one line, such as "a" "b", fail here rather than being joined.
    if (c == '"') throw PoError(line, "a double quote inside a string");
    if (c != '\\') {
      out += c;
      continue;
    }
    // The pre-increment moves i onto the escape letter; a backslash as the last content character
    // has none to read.
    if (++i == s.size()) throw PoError(line, "a string ends in a backslash");
    const char e = s[i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case '\'': out += '\''; break;
      case '?': out += '?'; break;
      case 'x': {
        int value = 0, digits = 0;
        // Hex digits are read greedily: \x2F gives 2*16+15 = 47.
        while (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
          const char h = s[++i];
          value = value * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                    ? h - '0'
                                    : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
          // The count is checked after each digit, so a third digit throws before a fourth is
          // read, and an accepted value stays within one byte.
          if (++digits > 2) throw PoError(line, "a \\x escape of more than two digits");
        }
        if (digits == 0) throw PoError(line, "a \\x escape without digits");
        out += static_cast<char>(value);
        break;
      }
      default:
        // Up to three octal digits, e counted as the first: \101 gives 1, then 1*8+0 = 8, then
        // 8*8+1 = 65; in \1012 the last '2' stays a plain character.
        if (e >= '0' && e <= '7') {
          int value = e - '0', digits = 1;
          while (digits < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
            value = value * 8 + (s[++i] - '0');
            ++digits;
          }
          // Three octal digits reach 0777 = 511, so values past one byte are refused.
          if (value > 0xFF) throw PoError(line, "an octal escape past 377");
          out += static_cast<char>(value);
        } else {
          throw PoError(line, std::string("an unknown escape \\") + e);
        }
    }
  }
  return out;
}

}  // namespace

// A fuzzy entry, one with no msgstr, or one with any empty form counts as untranslated.
bool PoEntry::translated() const {
  if (fuzzy || translations.empty()) return false;
  for (const std::string& t : translations) {
    if (t.empty()) return false;
  }
  return true;
}

// A block ends at a blank line, at a comment after a msgstr, at a msgctxt or msgid after a msgstr,
// or at the end of the text; each end goes through finish.
PoFile ParsePo(std::string_view text) {
  PoFile file;
  PoEntry entry;
  // in_entry is set by any line of the block, comments included; obsolete marks a block with a
  // "#~" line, whose other lines are then ignored.
  bool in_entry = false, obsolete = false;
  bool have_header = false;
  // Where a continuation line ("...") goes.
  std::string* continuing = nullptr;
  // part is the last keyword read in the current block; kString means a msgstr has come, and part
  // decides whether a keyword closes the entry or is an error.
  enum class Part { kNone, kContext, kId, kPlural, kString } part = Part::kNone;

  // Resets all state after filing the block, so the next block starts empty whatever the last one
  // held.
  auto finish = [&](int line) {
    if (!in_entry) return;
    if (obsolete || part == Part::kNone) {
      // "#~" entries are kept by the tools only for history; comments
      // alone make no entry.
    } else if (part == Part::kContext || part == Part::kId || part == Part::kPlural) {
      // A block that reached msgctxt, msgid or msgid_plural but no msgstr fails, reported at the
      // line that closed it.
      throw PoError(line, "an entry without msgstr");
    } else if (!entry.has_context && entry.id.empty()) {
      if (have_header) throw PoError(entry.line, "a second header");
      have_header = true;
      file.header = entry.translations.empty() ? "" : entry.translations[0];
    } else {
      file.entries.push_back(std::move(entry));
    }
    // entry was moved from just above, so it is assigned a fresh value before reuse.
    entry = PoEntry{};
    in_entry = false;
    obsolete = false;
    // continuing pointed into the finished entry; clearing it makes a stray "..." line after a
    // blank line an error.
    continuing = nullptr;
    part = Part::kNone;
  };

  // number counts lines from 1 and is raised before a line is handled, so every error names the
  // line being read.
  int number = 0;
  size_t start = 0;
  // The <= lets a last line without '\n' be read. For "a\n", a second pass reads an empty line at
  // the end, which calls finish and then breaks.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++number;
    std::string_view line = Trim(raw);
    if (line.empty()) {
      finish(number);
      if (end == text.size()) break;
      continue;
    }
    // A "#~" line after a live block closes it first, so the obsolete lines cannot swallow it; a
    // block still lacking msgstr throws there.
    if (line.starts_with("#~")) {
      // An obsolete entry: its lines are comments to a reader.
      if (in_entry && !obsolete) finish(number);
      in_entry = true;
      obsolete = true;
      continue;
    }
    // Comments before a msgid, "#," flags among them, belong to the entry that follows.
    if (line.front() == '#') {
      // A comment after a msgstr starts the next entry.
      if (part == Part::kString) finish(number);
      if (line.starts_with("#,")) {
        const std::string_view flags = line.substr(2);
        // A match counts only with a space, a comma or the flags' start or end on each side: "#,
        // fuzzy, c-format" sets the flag, "#, no-fuzzy" does not.
        size_t at = flags.find("fuzzy");
        while (at != std::string_view::npos) {
          const bool left = at == 0 || flags[at - 1] == ' ' || flags[at - 1] == ',';
          const size_t after = at + 5;
          const bool right = after == flags.size() || flags[after] == ',' || flags[after] == ' ';
          if (left && right) entry.fuzzy = true;
          at = flags.find("fuzzy", after);
        }
      }
      in_entry = true;
      continue;
    }
    // Inside an obsolete block every line that is not a comment is skipped unread.
    if (obsolete) continue;
    if (line.front() == '"') {
      // A continuation is appended to the string the last keyword opened; there is none at the
      // start or after finish.
      if (continuing == nullptr) throw PoError(number, "a string that follows no keyword");
      *continuing += Unquote(line, number);
      continue;
    }
    // The keyword ends at the first space or tab; rest keeps that space, which Unquote trims.
    const size_t space = line.find_first_of(" \t");
    if (space == std::string_view::npos) throw PoError(number, "a keyword without a string");
    const std::string_view keyword = line.substr(0, space);
    const std::string_view rest = line.substr(space);
    // A msgctxt or msgid after a msgstr starts the next entry even without a blank line between
    // them.
    if ((keyword == "msgctxt" || keyword == "msgid") && part == Part::kString) {
      finish(number);
    }
    in_entry = true;
    // A msgid after msgid or msgid_plural, or a msgctxt after any of msgctxt, msgid and
    // msgid_plural, means a msgstr was skipped; a msgid after msgctxt is the normal order.
    const bool awaits_string = part == Part::kId || part == Part::kPlural;
    if ((keyword == "msgid" && awaits_string) ||
        (keyword == "msgctxt" && (awaits_string || part == Part::kContext))) {
      throw PoError(number, std::string(keyword) + " where a msgstr belongs");
    }
    if (keyword == "msgctxt") {
      entry.has_context = true;
      entry.context = Unquote(rest, number);
      continuing = &entry.context;
      part = Part::kContext;
    } else if (keyword == "msgid") {
      // The entry's line is that of its msgid, not of the comments above it.
      entry.line = number;
      entry.id = Unquote(rest, number);
      continuing = &entry.id;
      part = Part::kId;
    } else if (keyword == "msgid_plural") {
      if (part != Part::kId) throw PoError(number, "msgid_plural not after msgid");
      entry.has_plural = true;
      entry.plural_id = Unquote(rest, number);
      continuing = &entry.plural_id;
      part = Part::kPlural;
    } else if (keyword == "msgstr") {
      // Requiring part kId also refuses a second plain msgstr, since part is then kString.
      if (part != Part::kId) throw PoError(number, "msgstr not after msgid");
      if (entry.has_plural) throw PoError(number, "a plural entry needs msgstr[N]");
      entry.translations.push_back(Unquote(rest, number));
      continuing = &entry.translations.back();
      part = Part::kString;
    } else if (keyword.starts_with("msgstr[") && keyword.ends_with("]")) {
      if (!entry.has_plural) throw PoError(number, "msgstr[N] without msgid_plural");
      if (part != Part::kPlural && part != Part::kString) {
        throw PoError(number, "msgstr[N] not after msgid_plural");
      }
      // Strips "msgstr[" and "]"; "msgstr[]" leaves an empty index that never equals a count.
      const std::string_view index = keyword.substr(7, keyword.size() - 8);
      if (index != std::to_string(entry.translations.size())) {
        throw PoError(number, "msgstr[N] out of order");
      }
      entry.translations.push_back(Unquote(rest, number));
      continuing = &entry.translations.back();
      part = Part::kString;
    } else {
      throw PoError(number, "an unknown keyword " + std::string(keyword));
    }
    // Stops after the last line when the text has no final newline.
    if (end == text.size()) break;
  }
  // Closes the last block; without a trailing blank line this call stores it or throws.
  finish(number);
  return file;
}

// Returns the first line that starts with name followed directly by ':', case-sensitive and not
// indented, its value trimmed: "Plural-Forms: nplurals=2; plural=n != 1;" gives "nplurals=2;
// plural=n != 1;".
std::string HeaderField(std::string_view header, std::string_view name) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(start, end - start);
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
      return std::string(Trim(line.substr(name.size() + 1)));
    }
    start = end + 1;
  }
  return {};
}

// ---- The plural expression ----------------------------------------------

struct PluralExpression::Node {
  // kNumber uses value, kNot uses a, kBinary uses a and b with op, kChoice reads a ? b : c.
  enum class Kind { kNumber, kN, kNot, kBinary, kChoice } kind;
  unsigned long value = 0;
  std::string op;  // of kBinary
  std::unique_ptr<Node> a, b, c;
};

namespace {

using Node = PluralExpression::Node;

// Recursive descent over C's precedence: ?:, ||, &&, == !=, < > <= >=,
// + -, * / %, !.
class Parser {
 public:
  // Only views the text, which must outlive the parser.
  explicit Parser(std::string_view text) : text_(text) {}

  // One full ?: expression must cover the whole text, trailing whitespace aside.
  std::unique_ptr<Node> Whole() {
    auto node = Choice();
    Skip();
    if (at_ != text_.size()) Fail("unexpected " + std::string(text_.substr(at_, 1)));
    return node;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::invalid_argument("plural rule \"" + std::string(text_) + "\": " + what);
  }
  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Skips whitespace even when the operator does not match, which later matching tolerates.
  bool Take(std::string_view op) {
    Skip();
    if (text_.substr(at_, op.size()) != op) return false;
    // "<" is not "<=", "!" is not "!=", "|" alone is no operator here.
    const std::string_view after = text_.substr(at_ + op.size(), 1);
    if ((op == "<" || op == ">" || op == "!" || op == "=") && after == "=") return false;
    at_ += op.size();
    return true;
  }
  static std::unique_ptr<Node> Binary(std::string op, std::unique_ptr<Node> a,
                                      std::unique_ptr<Node> b) {
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::kBinary;
    node->op = std::move(op);
    node->a = std::move(a);
    node->b = std::move(b);
    return node;
  }
  // Both branches recurse into Choice, so "a ? b : c ? d : e" groups as a ? b : (c ? d : e).
  std::unique_ptr<Node> Choice() {
    auto condition = Or();
    if (!Take("?")) return condition;
    auto node = std::make_unique<Node>();
    node->kind = Node::Kind::kChoice;
    node->a = std::move(condition);
    node->b = Choice();
    if (!Take(":")) Fail("':' expected");
    node->c = Choice();
    return node;
  }
  // Each binary level loops, so operators group to the left: "n - 1 - 2" is (n-1)-2.
  std::unique_ptr<Node> Or() {
    auto node = And();
    while (Take("||")) node = Binary("||", std::move(node), And());
    return node;
  }
  std::unique_ptr<Node> And() {
    auto node = Equality();
    while (Take("&&")) node = Binary("&&", std::move(node), Equality());
    return node;
  }
  std::unique_ptr<Node> Equality() {
    auto node = Relation();
    for (;;) {
      if (Take("==")) node = Binary("==", std::move(node), Relation());
      else if (Take("!=")) node = Binary("!=", std::move(node), Relation());
      else return node;
    }
  }
  std::unique_ptr<Node> Relation() {
    auto node = Sum();
    for (;;) {
      if (Take("<=")) node = Binary("<=", std::move(node), Sum());
      else if (Take(">=")) node = Binary(">=", std::move(node), Sum());
      else if (Take("<")) node = Binary("<", std::move(node), Sum());
      else if (Take(">")) node = Binary(">", std::move(node), Sum());
      else return node;
    }
  }
  std::unique_ptr<Node> Sum() {
    auto node = Product();
    for (;;) {
      if (Take("+")) node = Binary("+", std::move(node), Product());
      else if (Take("-")) node = Binary("-", std::move(node), Product());
      else return node;
    }
  }
  std::unique_ptr<Node> Product() {
    auto node = Unary();
    for (;;) {
      if (Take("*")) node = Binary("*", std::move(node), Unary());
      else if (Take("/")) node = Binary("/", std::move(node), Unary());
      else if (Take("%")) node = Binary("%", std::move(node), Unary());
      else return node;
    }
  }
  // "!" may repeat; there is no unary minus, so "-1" fails in Primary.
  std::unique_ptr<Node> Unary() {
    if (Take("!")) {
      auto node = std::make_unique<Node>();
      node->kind = Node::Kind::kNot;
      node->a = Unary();
      return node;
    }
    return Primary();
  }
  std::unique_ptr<Node> Primary() {
    Skip();
    if (Take("(")) {
      auto node = Choice();
      if (!Take(")")) Fail("')' expected");
      return node;
    }
    auto node = std::make_unique<Node>();
    if (at_ < text_.size() && text_[at_] == 'n') {
      ++at_;
      node->kind = Node::Kind::kN;
      return node;
    }
    if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      node->kind = Node::Kind::kNumber;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        // Checked before each multiply, so values up to 1000000009 pass, which fits even a 32-bit
        // unsigned long.
        if (node->value > 100000000) Fail("a number too large");
        node->value = node->value * 10 + static_cast<unsigned long>(text_[at_++] - '0');
      }
      return node;
    }
    // Fail never returns, so Primary needs no return after it.
    Fail(at_ < text_.size() ? "unexpected " + std::string(text_.substr(at_, 1))
                            : std::string("the rule ends early"));
  }

  std::string_view text_;
  size_t at_ = 0;
};

// Uses unsigned arithmetic with truth values as 0 or 1; || and && read b only when needed, and
// subtraction wraps, so "n - 2" at n = 1 gives the largest unsigned long.
unsigned long Evaluate(const Node& node, unsigned long n) {
  switch (node.kind) {
    case Node::Kind::kNumber: return node.value;
    case Node::Kind::kN: return n;
    case Node::Kind::kNot: return Evaluate(*node.a, n) == 0;
    case Node::Kind::kChoice:
      return Evaluate(*node.a, n) != 0 ? Evaluate(*node.b, n) : Evaluate(*node.c, n);
    case Node::Kind::kBinary: break;
  }
  const std::string& op = node.op;
  const unsigned long a = Evaluate(*node.a, n);
  if (op == "||") return a != 0 || Evaluate(*node.b, n) != 0;
  if (op == "&&") return a != 0 && Evaluate(*node.b, n) != 0;
  const unsigned long b = Evaluate(*node.b, n);
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  if (op == "+") return a + b;
  if (op == "-") return a - b;
  if (op == "*") return a * b;
  // Division and remainder by zero give 0, as the Div and Mod helpers the generated C++ calls do,
  // so both agree.
  if (op == "/") return b == 0 ? 0 : a / b;
  return b == 0 ? 0 : a % b;  // "%"
}

// Appended piece by piece: GCC 12 warns falsely about "literal" + string.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out += part;
  return out;
}

// Prints every node parenthesized or inside a call, so the output's grouping never depends on C++
// precedence: "n%10==1" becomes "Truth(Mod(n, 10UL) == 1UL)".
std::string Cpp(const Node& node) {
  switch (node.kind) {
    case Node::Kind::kNumber: return Join({std::to_string(node.value), "UL"});
    case Node::Kind::kN: return "n";
    case Node::Kind::kNot: return Join({"Truth(", Cpp(*node.a), " == 0UL)"});
    case Node::Kind::kChoice:
      return Join({"(", Cpp(*node.a), " != 0UL ? ", Cpp(*node.b), " : ",
                   Cpp(*node.c), ")"});
    case Node::Kind::kBinary: break;
  }
  const std::string a = Cpp(*node.a), b = Cpp(*node.b);
  if (node.op == "/") return Join({"Div(", a, ", ", b, ")"});
  if (node.op == "%") return Join({"Mod(", a, ", ", b, ")"});
  if (node.op == "+" || node.op == "-" || node.op == "*") {
    return Join({"(", a, " ", node.op, " ", b, ")"});
  }
  if (node.op == "||" || node.op == "&&") {
    // Operands are compared with 0UL so the C++ && and || short-circuit on truth, as Evaluate
    // does.
    return Join({"Truth(", a, " != 0UL ", node.op, " ", b, " != 0UL)"});
  }
  return Join({"Truth(", a, " ", node.op, " ", b, ")"});
}

}  // namespace

// Defined here, where Node is complete, as unique_ptr<Node> needs the full type to destroy it.
PluralExpression::PluralExpression() = default;
PluralExpression::~PluralExpression() = default;
PluralExpression::PluralExpression(PluralExpression&&) noexcept = default;
PluralExpression& PluralExpression::operator=(PluralExpression&&) noexcept = default;

// A rule that does not parse throws std::invalid_argument naming the rule text.
PluralExpression PluralExpression::Parse(std::string_view text) {
  PluralExpression expression;
  expression.root_ = Parser(text).Whole();
  return expression;
}

unsigned long PluralExpression::Evaluate(unsigned long n) const {
  return po::Evaluate(*root_, n);
}

std::string PluralExpression::Cpp() const { return po::Cpp(*root_); }

// Pieces split on ';' are trimmed and empty ones skipped, so a trailing ';' is fine; "plural=n==1"
// splits at its first '=', leaving "n==1". A repeated name keeps its last value.
PluralRule ParsePluralForms(std::string_view field) {
  PluralRule rule;
  bool have_forms = false, have_plural = false;
  size_t start = 0;
  while (start < field.size()) {
    size_t end = field.find(';', start);
    if (end == std::string_view::npos) end = field.size();
    const std::string_view part = Trim(field.substr(start, end - start));
    start = end + 1;
    if (part.empty()) continue;
    const size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      throw std::invalid_argument("Plural-Forms: no '=' in " + std::string(part));
    }
    const std::string_view name = Trim(part.substr(0, equals));
    const std::string_view value = Trim(part.substr(equals + 1));
    if (name == "nplurals") {
      // Exactly one digit from 1 to 6, so "0", "06" and "10" all fail.
      if (value.empty() || value.size() > 1 || value[0] < '1' || value[0] > '6') {
        throw std::invalid_argument("Plural-Forms: nplurals must be 1 to 6");
      }
      rule.forms = value[0] - '0';
      have_forms = true;
    } else if (name == "plural") {
      rule.plural = PluralExpression::Parse(value);
      have_plural = true;
    } else {
      throw std::invalid_argument("Plural-Forms: unknown " + std::string(name));
    }
  }
  if (!have_forms || !have_plural) {
    throw std::invalid_argument("Plural-Forms needs nplurals and plural");
  }
  return rule;
}

}  // namespace velkaro::po
