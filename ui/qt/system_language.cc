#include "ui/qt/system_language.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace velkaro {

std::vector<std::string> SystemUiLanguages() {
  std::vector<std::string> tags;
  for (const QString& tag : QLocale::system().uiLanguages()) {
    tags.push_back(tag.toStdString());
  }
  return tags;
}

std::unique_ptr<QTranslator> QtOwnTranslations(Language language) {
  if (language == Language::kEnglish) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  const QString code = QString::fromUtf8(LanguageCode(language).data(),
                                         qsizetype(LanguageCode(language).size()));
  if (!translator->load(QStringLiteral("qtbase_") + code,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  return translator;
}

}  // namespace velkaro
