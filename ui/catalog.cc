/*
 * Russian texts come from a table of entries looked up by their English message id, while an
 * English catalog has no table and hands every id back unchanged. Plural forms, numbers and
 * decimals follow the catalog's language. Fill puts arguments into "%1"–"%9" placeholders for
 * both. A stored language choice, or the system's language tags when the choice is "system",
 * decides which Language a catalog is built with.
 */
#include "ui/catalog.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velkaro {
namespace {

// Digits in groups of three from the right.
std::string Grouped(std::string_view digits, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that begins a group of three counted from the right, so
    // "1012" (size 4) gets one at i = 1: "1,012".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string_view LanguageCode(Language language) {
  return language == Language::kRussian ? "ru" : "en";
}

std::string_view LanguageName(Language language) {
  return language == Language::kRussian ? "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"
                                        : "English";
}

Catalog::Catalog(Language language) : language_(language) {
  if (language == Language::kRussian) table_ = &RussianCatalogTable();
}

const CatalogEntry* Catalog::Find(std::string_view key) const {
  // With no table, as in English, nothing is found and Tr returns the id itself.
  if (table_ == nullptr || table_->size == 0) return nullptr;
  const CatalogEntry* end = table_->entries + table_->size;
  // Binary search, so the table's entries must be sorted by key in ascending order.
  const CatalogEntry* at = std::lower_bound(
      table_->entries, end, key,
      [](const CatalogEntry& entry, std::string_view k) { return entry.key < k; });
  return at != end && at->key == key ? at : nullptr;
}

std::string_view Catalog::Tr(std::string_view msgid) const {
  const CatalogEntry* entry = Find(msgid);
  return entry != nullptr ? entry->forms[0] : msgid;
}

std::string Catalog::Tr(std::string_view msgid,
                        std::initializer_list<std::string_view> arguments) const {
  return Fill(Tr(msgid), arguments);
}

std::string Catalog::TrN(std::string_view one, std::string_view many,
                         uint64_t count,
                         std::initializer_list<std::string_view> arguments) const {
  // Without an entry, the English rule applies: one for a count of 1, many for any other, zero
  // included.
  std::string_view form = count == 1 ? one : many;
  if (const CatalogEntry* entry = Find(one)) {
    // The entry is keyed by the singular id; an index outside the entry's forms keeps the English
    // fallback.
    const int index = table_->plural_form(static_cast<unsigned long>(count));
    if (index >= 0 && index < entry->form_count) form = entry->forms[size_t(index)];
  }
  const std::string number = Number(static_cast<int64_t>(count));
  // The formatted count becomes %1, so the caller's arguments are filled as %2 onward.
  std::vector<std::string_view> all{number};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return Fill(form, all);
}

bool Catalog::Has(std::string_view msgid) const {
  // An English catalog has every id; a Russian one only those in its table.
  return table_ == nullptr || Find(msgid) != nullptr;
}

std::string Catalog::Number(int64_t value) const {
  // Negating in unsigned arithmetic also covers the most negative int64_t, whose magnitude has no
  // signed form.
  const std::string digits =
      std::to_string(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
  // 1012 becomes "1,012" in English and "1", a no-break space, then "012" in Russian.
  const std::string_view separator = language_ == Language::kRussian ? "\u00a0" : ",";
  std::string out(value < 0 ? "-" : "");
  out += Grouped(digits, separator);
  return out;
}

std::string Catalog::Decimal(double value, int decimals) const {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value,
                                          std::chars_format::fixed, decimals);
  // If to_chars fails, the result is empty.
  std::string out(text, error == std::errc() ? end : text);
  // Russian uses a decimal comma: 12.5 becomes "12,5".
  if (language_ == Language::kRussian) std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

std::string Fill(std::string_view pattern,
                 std::span<const std::string_view> arguments) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A trailing "%", "%0", or a digit beyond the arguments given is copied as it stands; "%2"
    // with one argument stays "%2".
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const size_t index = size_t(pattern[i + 1] - '1');
      if (index < arguments.size()) {
        out += arguments[index];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string_view LanguageChoiceSetting(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::kEnglish: return "en";
    case LanguageChoice::kRussian: return "ru";
    case LanguageChoice::kSystem: break;
  }
  return "system";
}

LanguageChoice LanguageChoiceFromSetting(const std::optional<std::string>& value) {
  if (value == "en") return LanguageChoice::kEnglish;
  if (value == "ru") return LanguageChoice::kRussian;
  // An absent or unrecognised setting means the system's language.
  return LanguageChoice::kSystem;
}

Language SystemLanguage(const std::vector<std::string>& ui_languages) {
  for (const std::string& tag : ui_languages) {
    // The primary subtag, before "-" (BCP 47) or "_" (POSIX: "ru_RU").
    std::string primary = tag.substr(0, tag.find_first_of("-_"));
    // Lower-cased so that "RU-ru" matches too; the first tag naming ru or en decides, so {"de-DE",
    // "ru"} gives Russian and {"de-DE"} falls back to English.
    std::transform(primary.begin(), primary.end(), primary.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (primary == "ru") return Language::kRussian;
    if (primary == "en") return Language::kEnglish;
  }
  return Language::kEnglish;
}

Language ChosenLanguage(LanguageChoice choice,
                        const std::vector<std::string>& ui_languages) {
  switch (choice) {
    case LanguageChoice::kEnglish: return Language::kEnglish;
    case LanguageChoice::kRussian: return Language::kRussian;
    case LanguageChoice::kSystem: break;
  }
  return SystemLanguage(ui_languages);
}

}  // namespace velkaro
