/*
 * Reports the desktop's preferred interface languages and builds the translators that put Qt's own
 * texts into the window's language. For a language other than English, QtOwnTranslations gives
 * Qt's qtbase catalogue when it loads, then a translator that answers only the standard buttons'
 * texts from the program's catalog.
 */
#include "ui/qt/system_language.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <string_view>

#include "ui/qt/commands.h"

namespace velkaro {

std::vector<std::string> SystemUiLanguages() {
  std::vector<std::string> tags;
  // Qt's order is kept, most preferred first.
  for (const QString& tag : QLocale::system().uiLanguages()) {
    tags.push_back(tag.toStdString());
  }
  return tags;
}

namespace {

// The standard buttons' texts as Qt asks for them (QPlatformTheme), which
// are the catalog's message ids too.
constexpr std::string_view kStandardButtons[] = {
    TrMark("OK"), TrMark("Cancel"), TrMark("&Yes"), TrMark("&No"), TrMark("Close")};

class StandardButtonTexts final : public QTranslator {
 public:
  explicit StandardButtonTexts(Language language) : texts_(language) {}

  // Claiming not to be empty keeps Qt asking this translator, although it loaded no file.
  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* source, const char*,
                    int) const override {
    // Only the platform theme's texts are answered; an empty string leaves the text untranslated
    // here.
    if (context == nullptr || source == nullptr ||
        std::string_view(context) != "QPlatformTheme") {
      return {};
    }
    for (const std::string_view button : kStandardButtons) {
      // Matched by text: the source "Cancel" gives the catalog's Tr("Cancel").
      if (button == source) return QtText(texts_.Tr(button));
    }
    return {};
  }

 private:
  Catalog texts_;
};

}  // namespace

std::vector<std::unique_ptr<QTranslator>> QtOwnTranslations(Language language) {
  std::vector<std::unique_ptr<QTranslator>> translators;
  // An empty list, so the English source texts stand.
  if (language == Language::kEnglish) return translators;
  auto qt = std::make_unique<QTranslator>();
  const QString code = QtText(LanguageCode(language));
  // Without a qtbase file for the code, only the buttons are translated.
  if (qt->load(QStringLiteral("qtbase_") + code,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    translators.push_back(std::move(qt));
  }
  translators.push_back(std::make_unique<StandardButtonTexts>(language));
  return translators;
}

}  // namespace velkaro
