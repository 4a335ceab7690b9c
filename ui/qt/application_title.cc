/*
 * Builds the title from the path's file name, handing the naming rule its UTF-16 units and a Qt
 * lower-casing applied one unit at a time.
 */
#include "ui/qt/application_title.h"

#include <QFileInfo>

#include "ui/title_rule.h"

namespace velkaro {

QString ApplicationTitle(const QString& programPath) {
  const QString name = QFileInfo(programPath).fileName();
  const std::u16string title = TitleFromFileName(
      std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()),
                          size_t(name.size())),
      [](char16_t c) { return char16_t(QChar(c).toLower().unicode()); });
  return QString::fromUtf16(title.data(), qsizetype(title.size()));
}

}  // namespace velkaro
