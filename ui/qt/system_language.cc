#include "ui/qt/system_language.h"

#include <QLocale>
#include <QStringList>

namespace velkaro {

std::vector<std::string> SystemUiLanguages() {
  std::vector<std::string> tags;
  for (const QString& tag : QLocale::system().uiLanguages()) {
    tags.push_back(tag.toStdString());
  }
  return tags;
}

}  // namespace velkaro
