// The controller's commands as Qt actions, and the texts the Qt windows
// take from the controller: a command's menu text with its access key, its
// keys from the one key table (KeyTable). What a command does and when it
// can run is the controller's.
#ifndef VELKARO_UI_QT_COMMANDS_H_
#define VELKARO_UI_QT_COMMANDS_H_

#include <QAction>
#include <QString>
#include <string_view>

#include "ui/catalog.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// UTF-8, as every text the controller makes, for Qt.
QString QtText(std::string_view utf8);

// Qt shows a tool tip that looks like markup as markup; data and paths are
// shown as they are.
QString PlainToolTip(const QString& text);

// An action of `owner` for the command: its menu text with "&" before its
// access key, its keys (KeyTable) working in `context`, checkable where the
// command is.
QAction* NewCommandAction(Command command, QWidget* owner,
                          Qt::ShortcutContext context,
                          const Catalog& texts = Catalog());

// A separator after the actions of `widget`, where it has any.
void AddSeparator(QWidget* widget);

// The context menu key (kContextMenu, Shift+F10) in `window`: it opens the
// context menu of the control that has the focus, as the Menu key does.
void BindContextMenuKey(QWidget* window);

}  // namespace velkaro

#endif  // VELKARO_UI_QT_COMMANDS_H_
