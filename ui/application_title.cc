/*
 * Builds a title from a program path's file name cut at its first dot, so "VELKARO.EXE" gives
 * "Velkaro".
 */
#include "ui/application_title.h"

#include <QFileInfo>

namespace velkaro {

QString ApplicationTitle(const QString& programPath) {
  QString name = QFileInfo(programPath).fileName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return name.left(1) + name.mid(1).toLower();
}

}  // namespace velkaro
