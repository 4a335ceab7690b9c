// po_table: turns a .po file into the C++ table of a catalog
// (ui/catalog_table.h) when the windows are built, so that neither program
// needs gettext when it runs. Runs on the build machine, also in a cross
// build.
//
//   po_table ru.po ru_catalog.cc RussianCatalogTable ru
//
// Fuzzy and untranslated entries are left out: the window shows their
// English. A plural entry must have as many forms as the file's
// Plural-Forms rule names, and that rule must give a form that exists for
// every count.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "po_file.h"

namespace {

// A C++ string literal of any bytes: printable ASCII as it is, the rest in
// octal, which ends after three digits whatever follows.
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += ch;
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    }
  }
  return out + "\"";
}

struct Row {
  std::string key;
  std::vector<std::string> forms;
};

int Fail(const std::string& file, const std::string& what) {
  std::cerr << "po_table: " << file << ": " << what << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: po_table FILE.po OUT.cc FUNCTION LANGUAGE\n";
    return 2;
  }
  const std::string input = argv[1], output = argv[2], function = argv[3],
                    language = argv[4];
  std::ifstream in(input, std::ios::binary);
  if (!in) return Fail(input, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();

  velkaro::po::PoFile file;
  velkaro::po::PluralRule rule;
  try {
    file = velkaro::po::ParsePo(text.str());
    const std::string type = velkaro::po::HeaderField(file.header, "Content-Type");
    if (type.find("charset=UTF-8") == std::string::npos) {
      return Fail(input, "the header must say Content-Type: text/plain; charset=UTF-8");
    }
    const std::string forms = velkaro::po::HeaderField(file.header, "Plural-Forms");
    if (forms.empty()) return Fail(input, "the header has no Plural-Forms");
    rule = velkaro::po::ParsePluralForms(forms);
  } catch (const std::exception& error) {
    return Fail(input, error.what());
  }
  // Every count must find a form; the rules repeat within the first
  // thousands, but a long stretch costs nothing here.
  for (unsigned long n = 0; n <= 1000000; ++n) {
    if (rule.plural.Evaluate(n) >= static_cast<unsigned long>(rule.forms)) {
      return Fail(input, "Plural-Forms gives form " +
                             std::to_string(rule.plural.Evaluate(n)) + " for " +
                             std::to_string(n) + ", past its " +
                             std::to_string(rule.forms) + " forms");
    }
  }

  std::vector<Row> rows;
  for (const velkaro::po::PoEntry& entry : file.entries) {
    const std::string where = "line " + std::to_string(entry.line) + ": ";
    if (entry.has_plural && entry.translations.size() != size_t(rule.forms)) {
      return Fail(input, where + "a plural entry needs " +
                             std::to_string(rule.forms) + " forms");
    }
    const auto has_nul = [](const std::string& s) {
      return s.find('\0') != std::string::npos;
    };
    if (has_nul(entry.id) || std::any_of(entry.translations.begin(),
                                         entry.translations.end(), has_nul)) {
      return Fail(input, where + "a byte 0 in a string");
    }
    if (!entry.translated()) continue;
    Row row;
    row.key = entry.has_context ? entry.context + '\x04' + entry.id : entry.id;
    row.forms = entry.translations;
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.key < b.key; });
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].key == rows[i - 1].key) {
      return Fail(input, "two entries for " + Literal(rows[i].key));
    }
  }

  std::ostringstream cc;
  cc << "// Made from " << input.substr(input.find_last_of("/\\") + 1)
     << " by po_table when the program is built.\n"
     << "#include <iterator>\n\n#include \"ui/catalog_table.h\"\n\n"
     << "namespace velkaro {\nnamespace {\n\n"
     << "[[maybe_unused]] constexpr unsigned long Truth(bool b) { return b ? 1UL : 0UL; }\n"
     << "[[maybe_unused]] constexpr unsigned long Div(unsigned long a, unsigned long b) {\n"
     << "  return b == 0 ? 0 : a / b;\n}\n"
     << "[[maybe_unused]] constexpr unsigned long Mod(unsigned long a, unsigned long b) {\n"
     << "  return b == 0 ? 0 : a % b;\n}\n\n"
     << "// Plural-Forms: " << velkaro::po::HeaderField(file.header, "Plural-Forms") << "\n"
     << "int PluralForm(unsigned long n) {\n"
     << "  return static_cast<int>(" << rule.plural.Cpp() << ");\n}\n\n"
     ;
  if (rows.empty()) {
    cc << "constexpr const CatalogEntry* kEntries = nullptr;\n"
       << "constexpr size_t kEntryCount = 0;\n";
  } else {
    cc << "constexpr CatalogEntry kEntries[] = {\n";
  }
  for (const Row& row : rows) {
    cc << "    {" << Literal(row.key) << ",\n     {";
    for (size_t i = 0; i < row.forms.size(); ++i) {
      cc << (i ? ",\n      " : "") << Literal(row.forms[i]);
    }
    cc << "},\n     " << row.forms.size() << "},\n";
  }
  if (!rows.empty()) cc << "};\nconstexpr size_t kEntryCount = std::size(kEntries);\n";
  cc << "\n}  // namespace\n\n"
     << "const CatalogTable& " << function << "() {\n"
     << "  static constexpr CatalogTable table{" << Literal(language) << ", "
     << rule.forms << ", &PluralForm, kEntries, kEntryCount};\n"
     << "  return table;\n}\n\n}  // namespace velkaro\n";

  // Written only when it changed, so that nothing is compiled again for a
  // .po file whose entries stayed.
  const std::string made = cc.str();
  {
    std::ifstream old(output, std::ios::binary);
    std::stringstream before;
    if (old) before << old.rdbuf();
    if (old && before.str() == made) return 0;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << made;
  out.close();
  if (!out) return Fail(output, "cannot be written");
  return 0;
}
