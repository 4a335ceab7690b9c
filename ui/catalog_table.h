// A language's catalog as po_table (ui/po/tool) writes it from its .po file
// when the program is built: the translations sorted by message id, and the
// file's plural rule as a function. Constant data; ui/catalog.h reads it.
#ifndef VELKARO_UI_CATALOG_TABLE_H_
#define VELKARO_UI_CATALOG_TABLE_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace velkaro {

inline constexpr int kMostPluralForms = 6;

struct CatalogEntry {
  // The message id, after its context and a byte 4 when it has one, as
  // gettext keys them.
  std::string_view key;
  std::array<std::string_view, kMostPluralForms> forms;  // msgstr[0..]
  int form_count;
};

struct CatalogTable {
  std::string_view language;  // "ru"
  int plural_forms;           // nplurals
  int (*plural_form)(unsigned long n);
  const CatalogEntry* entries;  // sorted by key, byte by byte
  size_t size;
};

// ui/po/ru.po.
const CatalogTable& RussianCatalogTable();

}  // namespace velkaro

#endif  // VELKARO_UI_CATALOG_TABLE_H_
