// The windows' catalog as the programs read it: lookups by the English,
// plural forms by ru.po's rule as compiled in, numbers as each language
// writes them, and which language the system's settings choose.
#include "ui/catalog.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "checks/cp1251.h"
#include "checks/list_info.h"
#include "ui/language_menu.h"
#include "ui/window_layout.h"

namespace velkaro {

const CatalogTable& TestCatalogTable();  // tests/catalog/test.po

namespace {

// Russian plural forms as a grammar gives them: 0 for 1, 21, 101 (but
// 11, 111); 1 for 2–4, 22–24 (but 12–14); 2 for the rest.
int RussianForm(unsigned long n) {
  if (n % 10 == 1 && n % 100 != 11) return 0;
  if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
  return 2;
}

TEST(CatalogTest, RussianPluralRuleAsCompiledFromRuPo) {
  const CatalogTable& table = RussianCatalogTable();
  ASSERT_EQ(table.plural_forms, 3);
  for (unsigned long n = 0; n <= 100000; ++n) {
    ASSERT_EQ(table.plural_form(n), RussianForm(n)) << n;
  }
  EXPECT_EQ(table.plural_form(4294967295UL), RussianForm(4294967295UL));
}

TEST(CatalogTest, FindingsCountedInEachLanguage) {
  const Catalog english(Language::kEnglish);
  const Catalog russian(Language::kRussian, TestCatalogTable());
  struct Case {
    uint64_t count;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {0, "0 findings", "0 находок"},
      {1, "1 finding", "1 находка"},
      {2, "2 findings", "2 находки"},
      {5, "5 findings", "5 находок"},
      {11, "11 findings", "11 находок"},
      {12, "12 findings", "12 находок"},
      {21, "21 findings", "21 находка"},
      {22, "22 findings", "22 находки"},
      {111, "111 findings", "111 находок"},
      {1001, "1,001 findings", "1\u00a0001 находка"},
      {1234567, "1,234,567 findings", "1\u00a0234\u00a0567 находок"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(english.TrN("%1 finding", "%1 findings", c.count), c.english);
    EXPECT_EQ(russian.TrN("%1 finding", "%1 findings", c.count), c.russian);
  }
  // Further placeholders follow the count.
  EXPECT_EQ(russian.TrN("%1 of %2 checks", "%1 of %2 checks", 3, {"7"}),
            "3 проверки из 7");
  EXPECT_EQ(english.TrN("%1 of %2 checks", "%1 of %2 checks", 1, {"7"}),
            "1 of 7 checks");
}

TEST(CatalogTest, LooksUpByTheEnglishAndKeepsWhatItLacks) {
  const Catalog english(Language::kEnglish);
  const Catalog russian(Language::kRussian, TestCatalogTable());
  EXPECT_EQ(english.Tr("no findings"), "no findings");
  EXPECT_EQ(russian.Tr("no findings"), "находок нет");
  EXPECT_EQ(russian.Tr("There is no folder %1.", {"/data"}), "Папки /data нет.");
  EXPECT_EQ(russian.Tr("Quote \" backslash \\ question ?? tab\t"),
            "Кавычка \" обратная черта \\ вопрос ?? табуляция\t");
  // A context is kept before the id, as gettext keys it.
  EXPECT_EQ(russian.Tr("menu\x04Open"), "Открыть");
  EXPECT_EQ(russian.Tr("Open"), "Open");
  // Left out of the table, so shown in English: fuzzy, untranslated, an
  // entry with a form missing, obsolete, not there at all, a prefix of an
  // id. The plural forms are then English ones.
  for (const char* id : {"Fuzzy", "Untranslated", "%1 half", "Obsolete",
                         "No such text", "no find"}) {
    EXPECT_FALSE(russian.Has(id)) << id;
    EXPECT_EQ(russian.Tr(id), id);
  }
  EXPECT_EQ(russian.TrN("%1 half", "%1 halves", 1), "1 half");
  EXPECT_EQ(russian.TrN("%1 half", "%1 halves", 3), "3 halves");
  EXPECT_TRUE(english.Has("anything at all"));
  EXPECT_TRUE(russian.Has("no findings"));
  // The program's own Russian catalog is there.
  EXPECT_EQ(Catalog(Language::kRussian).Tr("&Language"), "&Язык");
}

TEST(CatalogTest, FillReplacesNumberedPlaceholders) {
  EXPECT_EQ(Fill("%1 of %2", {"a", "b"}), "a of b");
  EXPECT_EQ(Fill("%2, then %1", {"a", "b"}), "b, then a");
  // Not a placeholder: %f, %l (the editor command's), a lone %, 27 %.
  EXPECT_EQ(Fill("gvim +%l %f", {"x"}), "gvim +%l %f");
  EXPECT_EQ(Fill("27 %", {"x"}), "27 %");
  EXPECT_EQ(Fill("%", {}), "%");
  // Missing arguments leave their placeholder; an argument is not read
  // again for placeholders of its own.
  EXPECT_EQ(Fill("%1 %3", {"a"}), "a %3");
  EXPECT_EQ(Fill("%1 %2", {"%2", "b"}), "%2 b");
  EXPECT_EQ(Catalog(Language::kRussian).Tr("%1 of %2", {"3", "4"}), "3 of 4");
}

TEST(CatalogTest, NumbersAsEachLanguageWritesThem) {
  const Catalog english(Language::kEnglish), russian(Language::kRussian);
  struct Case {
    int64_t value;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1\u00a0000"},
      {10485771, "10,485,771", "10\u00a0485\u00a0771"},
      {-1234, "-1,234", "-1\u00a0234"},
      {INT64_MIN, "-9,223,372,036,854,775,808",
       "-9\u00a0223\u00a0372\u00a0036\u00a0854\u00a0775\u00a0808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(english.Number(c.value), c.english);
    EXPECT_EQ(russian.Number(c.value), c.russian);
  }
  EXPECT_EQ(english.Decimal(12.5, 1), "12.5");
  EXPECT_EQ(english.Decimal(46.07, 1), "46.1");
  EXPECT_EQ(russian.Decimal(12.5, 1), "12,5");
  EXPECT_EQ(russian.Decimal(46.0, 1), "46,0");
  EXPECT_EQ(english.Decimal(0.0, 1), "0.0");
}

TEST(CatalogTest, DecimalsIgnoreTheCLibrarysLocale) {
  // Qt sets the C library's locale from the environment at its start; a
  // decimal comma there must not reach the English texts.
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before != nullptr ? before : "C";
  for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "C"}) {
    if (std::setlocale(LC_NUMERIC, name) == nullptr) continue;
    EXPECT_EQ(Catalog(Language::kEnglish).Decimal(12.5, 1), "12.5") << name;
    EXPECT_EQ(Catalog(Language::kRussian).Decimal(12.5, 1), "12,5") << name;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CatalogTest, SystemLanguageIsTheFirstOfTheSystemsThatTheWindowsHave) {
  struct Case {
    std::vector<std::string> tags;
    Language expected;
  };
  const Case cases[] = {
      {{"ru-RU", "ru", "en-US"}, Language::kRussian},
      {{"en-US", "ru-RU"}, Language::kEnglish},
      {{"de-DE", "ru-RU", "en-US"}, Language::kRussian},  // no German: the next
      {{"RU"}, Language::kRussian},
      {{"ru_RU"}, Language::kRussian},
      {{"run"}, Language::kEnglish},  // Rundi, not Russian
      {{"uk-UA"}, Language::kEnglish},
      {{}, Language::kEnglish},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemLanguage(c.tags), c.expected)
        << (c.tags.empty() ? "(none)" : c.tags[0]);
  }
}

TEST(CatalogTest, TheMenusChoiceIsKeptAndOutranksTheSystem) {
  for (LanguageChoice choice : {LanguageChoice::kSystem, LanguageChoice::kEnglish,
                                LanguageChoice::kRussian}) {
    EXPECT_EQ(LanguageChoiceFromSetting(std::string(LanguageChoiceSetting(choice))),
              choice);
  }
  EXPECT_EQ(LanguageChoiceFromSetting(std::nullopt), LanguageChoice::kSystem);
  EXPECT_EQ(LanguageChoiceFromSetting("fr"), LanguageChoice::kSystem);
  const std::vector<std::string> russian_system{"ru-RU"};
  EXPECT_EQ(ChosenLanguage(LanguageChoice::kSystem, russian_system), Language::kRussian);
  EXPECT_EQ(ChosenLanguage(LanguageChoice::kEnglish, russian_system), Language::kEnglish);
  EXPECT_EQ(ChosenLanguage(LanguageChoice::kRussian, {"en-GB"}), Language::kRussian);
  EXPECT_EQ(LanguageName(Language::kRussian), "Русский");
  EXPECT_EQ(LanguageName(Language::kEnglish), "English");
}

TEST(CatalogTest, TheWindowsOwnCaptionsHaveNoTranslation) {
  // The caption, the buttons' and the lists' captions are the same in
  // every language: people know them by heart and the lists name their
  // files with them.
  const Catalog russian(Language::kRussian);
  std::vector<std::string> captions{std::string(kWindowCaption)};
  for (const ControlSpec& control : kControls) {
    captions.push_back(Cp1251ToUtf8(control.caption));
  }
  for (const ResultListInfo& list : kResultLists) {
    captions.push_back(Cp1251ToUtf8(list.caption));
  }
  ASSERT_EQ(captions.size(), 1u + 14u + 6u);
  for (const std::string& caption : captions) {
    EXPECT_FALSE(russian.Has(caption)) << caption;
    EXPECT_EQ(russian.Tr(caption), caption);
  }
}

TEST(CatalogTest, LanguageMenuNamesEachLanguageInItself) {
  for (const Language shown_in : kLanguages) {
    const std::vector<LanguageMenuItem> items = LanguageMenuItems(Catalog(shown_in));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].choice, LanguageChoice::kSystem);
    EXPECT_EQ(items[1].text, "&English");
    EXPECT_EQ(items[2].text, "&Русский");
  }
  EXPECT_EQ(LanguageMenuItems(Catalog(Language::kRussian))[0].text, "Как в &системе");
  EXPECT_EQ(LanguageMenuTitle(Catalog(Language::kRussian)), "&Язык");
  // The box after a choice is in the language chosen.
  EXPECT_EQ(LanguageChangedText(Language::kRussian),
            "Окна Velkaro будут на выбранном языке со следующего запуска.");
  EXPECT_EQ(LanguageChangedText(Language::kEnglish),
            "The windows show their texts in the language chosen from the next "
            "start of Velkaro.");
}

}  // namespace
}  // namespace velkaro
