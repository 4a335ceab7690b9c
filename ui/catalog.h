// The windows' texts in the user's language. A Catalog is what the
// controller and each front end ask for every text they show: by its
// English (the message id of the .po files under ui/po/), for a count by
// the language's own plural rule, and numbers written as the language
// writes them. It is a small value that names constant tables compiled into
// the program (ui/catalog_table.h), made once at the start from the
// language chosen (the "Language" menu, else the system's) and handed to
// whoever shows text; it takes effect from the next start.
//
// Every text the windows add is written in the sources as the argument of
// Tr, TrN, TrMark or TrNMark, which the catalog test finds with xgettext and holds
// against ui/po/ru.po. Placeholders are Qt's: %1 to %9. What stays the same
// in every language (the window's caption, the buttons' and lists'
// captions, the result lines, the checks' own error texts) never passes
// through here.
#ifndef VELKARO_UI_CATALOG_H_
#define VELKARO_UI_CATALOG_H_

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/catalog_table.h"

namespace velkaro {

enum class Language { kEnglish, kRussian };

// The windows' languages, in the order of the "Language" menu after
// "System".
inline constexpr Language kLanguages[] = {Language::kEnglish, Language::kRussian};

// "en", "ru".
std::string_view LanguageCode(Language language);
// The language's own name, the same in every language: "English",
// "Русский".
std::string_view LanguageName(Language language);

// Marks a text for the catalog where it must be a constant (a table of
// commands); whoever shows it asks the catalog for its translation.
constexpr std::string_view TrMark(std::string_view msgid) { return msgid; }
// The same for a count's English forms, which Catalog::TrN takes.
constexpr std::array<std::string_view, 2> TrNMark(std::string_view one,
                                                  std::string_view many) {
  return {one, many};
}

class Catalog {
 public:
  explicit Catalog(Language language = Language::kEnglish);
  // The texts of `table` in place of the language's own (a test's).
  Catalog(Language language, const CatalogTable& table)
      : language_(language), table_(&table) {}

  Language language() const { return language_; }

  // The text in the catalog's language: its translation, or `msgid` itself
  // in English or where the catalog has none.
  std::string_view Tr(std::string_view msgid) const;
  // The same with %1, %2, … replaced by `arguments`.
  std::string Tr(std::string_view msgid,
                 std::initializer_list<std::string_view> arguments) const;
  // The form of `one`/`many` (the English forms, the catalog's ids) for
  // `count` by the language's plural rule, with %1 replaced by the count
  // as the language writes it (Number) and %2 on by `arguments`.
  std::string TrN(std::string_view one, std::string_view many, uint64_t count,
                  std::initializer_list<std::string_view> arguments = {}) const;
  // Whether the catalog translates `msgid` (always true in English).
  bool Has(std::string_view msgid) const;

  // 10485771 as "10,485,771" in English, "10 485 771" with no-break spaces
  // in Russian.
  std::string Number(int64_t value) const;
  // 12.5 as "12.5" in English, "12,5" in Russian, with `decimals` digits
  // after the point; not touched by the C library's locale.
  std::string Decimal(double value, int decimals) const;

 private:
  const CatalogEntry* Find(std::string_view key) const;

  Language language_;
  const CatalogTable* table_ = nullptr;  // none for English
};

// `pattern` with %1 to %9 replaced by `arguments` (an argument that is
// missing leaves its placeholder); a % before anything else stays.
std::string Fill(std::string_view pattern,
                 std::span<const std::string_view> arguments);
inline std::string Fill(std::string_view pattern,
                        std::initializer_list<std::string_view> arguments) {
  return Fill(pattern, std::span(arguments.begin(), arguments.size()));
}

// ---- Which language ----------------------------------------------------

// What the "Language" menu chose: the system's language or one of its own.
enum class LanguageChoice { kSystem, kEnglish, kRussian };

inline constexpr std::string_view kSettingLanguage = "window/language";
// "system", "en", "ru": as the setting is kept.
std::string_view LanguageChoiceSetting(LanguageChoice choice);
// The choice kept in the setting; the system's for none or a value that is
// not one of those.
LanguageChoice LanguageChoiceFromSetting(const std::optional<std::string>& value);

// The first of the system's interface languages, as BCP 47 tags in order of
// preference ("ru-RU", "ru", "en-US"), that the windows have; English when
// none is.
Language SystemLanguage(const std::vector<std::string>& ui_languages);
Language ChosenLanguage(LanguageChoice choice,
                        const std::vector<std::string>& ui_languages);

}  // namespace velkaro

#endif  // VELKARO_UI_CATALOG_H_
