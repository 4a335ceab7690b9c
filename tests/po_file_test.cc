// The .po reader of po_table, the catalog generator: the entries it keeps
// and leaves out, the format's escapes and continuation lines, its
// mistakes, and plural rules of several languages evaluated as gettext
// evaluates them.
#include "po_file.h"

#include <gtest/gtest.h>

#include <string>

namespace velkaro::po {
namespace {

// Header entry with an empty msgid. Its Plural-Forms value is split across two quoted strings,
// which must be joined before the rule is parsed.
constexpr char kHeader[] =
    "# comment\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : \"\n"
    "\"n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n"
    "\n";

TEST(PoFileTest, ReadsEntriesWithTheirFormsAndFlags) {
  const std::string text = std::string(kHeader) +
                           "#: ui/a.cc:12\n"
                           "#, qt-format\n"
                           "msgid \"%1 finding\"\n"
                           "msgid_plural \"%1 findings\"\n"
                           "msgstr[0] \"%1 находка\"\n"
                           "msgstr[1] \"%1 находки\"\n"
                           "msgstr[2] \"%1 находок\"\n"
                           "\n"
                           "#, fuzzy, qt-format\n"
                           "msgid \"Copy\"\n"
                           "msgstr \"Копировать\"\n"
                           "msgctxt \"menu\"\n"  // no blank line between entries
                           "msgid \"Open\"\n"
                           "msgstr \"\"\n"
                           "\"Откр\"\n"
                           "\"ыть\"\n"
                           "\n"
                           "msgid \"Untranslated\"\n"
                           "msgstr \"\"\n"
                           "\n"
                           "#~ msgid \"Old\"\n"
                           "#~ msgstr \"Старое\"\n";
  // Four entries are expected: the header goes to file.header and the #~ entry is left out.
  const PoFile file = ParsePo(text);
  EXPECT_EQ(HeaderField(file.header, "Content-Type"), "text/plain; charset=UTF-8");
  const PluralRule rule = ParsePluralForms(HeaderField(file.header, "Plural-Forms"));
  EXPECT_EQ(rule.forms, 3);
  // For 21, 21%10 is 1 and 21%100 is 21, not 11, so the first choice gives form 0.
  EXPECT_EQ(rule.plural.Evaluate(21), 0u);
  ASSERT_EQ(file.entries.size(), 4u);

  const PoEntry& plural = file.entries[0];
  EXPECT_EQ(plural.id, "%1 finding");
  EXPECT_EQ(plural.plural_id, "%1 findings");
  ASSERT_EQ(plural.translations.size(), 3u);
  EXPECT_EQ(plural.translations[2], "%1 находок");
  EXPECT_TRUE(plural.translated());
  EXPECT_EQ(plural.line, 10);

  EXPECT_TRUE(file.entries[1].fuzzy);
  // A fuzzy entry counts as untranslated even though its msgstr is not empty.
  EXPECT_FALSE(file.entries[1].translated());

  const PoEntry& with_context = file.entries[2];
  EXPECT_TRUE(with_context.has_context);
  EXPECT_EQ(with_context.context, "menu");
  // The continuation strings are joined with nothing between them.
  EXPECT_EQ(with_context.translations[0], "Открыть");
  EXPECT_FALSE(with_context.fuzzy);

  // An empty msgstr is untranslated.
  EXPECT_FALSE(file.entries[3].translated());
}

TEST(PoFileTest, UndoesTheEscapesOfC) {
  const PoFile file = ParsePo(
      "msgid \"a\\\"b\\\\c\\n\\td\"\n"
      "msgstr \"\\101\\x42\\303\\251\\? \\'\"\n");
  ASSERT_EQ(file.entries.size(), 1u);
  EXPECT_EQ(file.entries[0].id, "a\"b\\c\n\td");
  // Octal \101 is 65, "A"; hex \x42 is 66, "B"; octal \303\251 are bytes 0xC3 0xA9, the UTF-8 of
  // U+00E9.
  EXPECT_EQ(file.entries[0].translations[0], "AB\u00e9? '");
}

TEST(PoFileTest, NamesTheLineOfAMistake) {
  struct Case {
    const char* text;
    int line;
  };
  // The expected line is where the parser notices the mistake. A msgid with no msgstr is reported
  // at the blank line after it (2), and a second header at its own msgid line (4).
  const Case cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", 2},             // no closing quote
      {"msgid \"a\"\n\n", 2},                       // no msgstr
      {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"\"\n", 2},
      {"\"alone\"\n", 1},
      {"msgid \"a\"\nmsgstr[0] \"b\"\n", 2},        // no msgid_plural
      {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"c\"\n", 3},
      {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n", 3},
      {"msgid \"a\"\nmsgstr \"\\q\"\n", 2},
      {"msgid \"a\"\nmsgstr \"x\"y\"\n", 2},
      {"msgid \"a\"\nmsgtext \"x\"\n", 2},
      {"msgid \"\"\nmsgstr \"\"\n\nmsgid \"\"\nmsgstr \"\"\n", 4},  // two headers
  };
  for (const Case& c : cases) {
    try {
      ParsePo(c.text);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const PoError& error) {
      EXPECT_EQ(error.line(), c.line) << c.text << " gave " << error.what();
    }
  }
}

TEST(PoFileTest, PluralRulesOfOtherLanguagesEvaluateAsGettexts) {
  struct Case {
    const char* forms;
    unsigned long n;
    unsigned long form;
  };
  // Each rule is evaluated over an unsigned n. For example, 1+2*3 is 7, which is below 9, so form
  // 1; 1+2*4 is 9, which is not, so form 0.
  const Case cases[] = {
      {"nplurals=2; plural=(n != 1);", 0, 1},
      {"nplurals=2; plural=(n != 1);", 1, 0},
      {"nplurals=2; plural=n>1;", 1, 0},  // French
      {"nplurals=2; plural=n>1;", 2, 1},
      {"nplurals=1; plural=0;", 7, 0},
      // Polish
      {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 22, 1},
      {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 21, 2},
      // Arabic: six forms, nested choices
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;", 0, 0},
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;", 105, 3},
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;", 111, 4},
      {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;", 100, 5},
      // Precedence: * before +, + before <, ! binds tightest.
      {"nplurals=2; plural=1+2*n<9;", 3, 1},
      {"nplurals=2; plural=1+2*n<9;", 4, 0},
      {"nplurals=2; plural=!n;", 0, 1},
      {"nplurals=2; plural=n-1 - 1;", 3, 1},  // left to right
      {"nplurals=2; plural=n/0 + n%0;", 5, 0},  // a zero divisor gives 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePluralForms(c.forms).plural.Evaluate(c.n), c.form)
        << c.forms << " for " << c.n;
  }
}

TEST(PoFileTest, RefusesPluralRulesThatAreNotOverN) {
  // The rules are refused for: an unknown variable, an unclosed parenthesis, ? without :,
  // assignment, bitwise or, a function call, nplurals=9, and a missing or empty part.
  for (const char* forms : {
           "nplurals=2; plural=(m != 1);",
           "nplurals=2; plural=(n != 1;",
           "nplurals=2; plural=n ? 1;",
           "nplurals=2; plural=n = 1;",
           "nplurals=2; plural=n | 1;",
           "nplurals=2; plural=system(\"x\");",
           "nplurals=9; plural=0;",
           "nplurals=2;",
           "plural=0;",
           "nplurals=2; plural=",
       }) {
    EXPECT_THROW(ParsePluralForms(forms), std::invalid_argument) << forms;
  }
}

TEST(PoFileTest, CppOfARuleUsesOnlyNAndTheSafeHelpers) {
  const std::string cpp = ParsePluralForms("nplurals=2; plural=n%10/2 != !n;").plural.Cpp();
  // Cpp() renders the rule as C++ over n. Literals get a UL suffix, / and % go through Div and
  // Mod, and comparisons are wrapped in Truth. !n becomes Truth(n == 0UL).
  EXPECT_EQ(cpp, "Truth(Div(Mod(n, 10UL), 2UL) != Truth(n == 0UL))");
}

}  // namespace
}  // namespace velkaro::po
