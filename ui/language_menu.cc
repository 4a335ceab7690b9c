/*
 * Builds the Language menu's texts from the given catalog, with each language named in its own
 * tongue, and words the changed-choice box by making a catalog for the chosen language.
 */
#include "ui/language_menu.h"

#include "checks/check_file.h"

namespace velkaro {

std::string LanguageMenuTitle(const Catalog& catalog) {
  return std::string(catalog.Tr("&Language"));
}

std::vector<LanguageMenuItem> LanguageMenuItems(const Catalog& catalog) {
  std::vector<LanguageMenuItem> items;
  items.push_back({LanguageChoice::kSystem, std::string(catalog.Tr("&System"))});
  // Each language by its own name, with its first letter as the key.
  for (const Language language : kLanguages) {
    std::string text = "&";
    text += LanguageName(language);
    // Any language other than Russian maps to the English choice.
    items.push_back({language == Language::kRussian ? LanguageChoice::kRussian
                                                    : LanguageChoice::kEnglish,
                     std::move(text)});
  }
  return items;
}

// Negative numbers and lists from kFirstFurtherList on get no language menu.
bool HasLanguageMenu(int list) { return list >= 0 && list < kFirstFurtherList; }

std::string LanguageChangedText(Language chosen) {
  const Catalog catalog(chosen);
  return std::string(catalog.Tr(
      "The windows show their texts in the language chosen from the next "
      "start of Velkaro."));
}

}  // namespace velkaro
