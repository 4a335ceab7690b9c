/*
 * Builds Qt actions for the controller's commands and opens context menus from the keyboard.
 * NewCommandAction takes a command's menu text and checkable flag from its CommandSpec and gathers
 * every binding for it from KeyTable. AddSeparator and BindContextMenuKey work on widgets the
 * caller already built.
 */
#include "ui/qt/commands.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QShortcut>
#include <QTextDocument>

namespace velkaro {

QString QtText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString PlainToolTip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

QAction* NewCommandAction(Command command, QWidget* owner,
                          Qt::ShortcutContext context, const Catalog& texts) {
  const CommandSpec& spec = CommandOf(command);
  auto* action = new QAction(QtText(texts.Tr(spec.menu_text)), owner);
  QList<QKeySequence> keys;
  for (const KeyBinding& binding : KeyTable()) {
    if (binding.command != command) continue;
    // The menu shows the first: the key as the command names it ("Enter").
    const QKeySequence key(QString::fromStdString(binding.text));
    // The binding whose text equals the spec's keys goes first, the rest keep table order: for
    // bindings "Return" then "Enter" and spec keys "Enter", the list becomes Enter, Return.
    binding.text == spec.keys ? keys.prepend(key) : keys.append(key);
  }
  action->setShortcuts(keys);
  action->setShortcutContext(context);
  action->setShortcutVisibleInContextMenu(true);
  action->setCheckable(spec.checkable);
  return action;
}

void AddSeparator(QWidget* widget) {
  // An empty widget gets no separator, so a menu never starts with one.
  if (widget->actions().isEmpty()) return;
  auto* separator = new QAction(widget);
  separator->setSeparator(true);
  widget->addAction(separator);
}

void BindContextMenuKey(QWidget* window) {
  auto* shortcut =
      new QShortcut(QKeySequence(QtText(CommandOf(Command::kContextMenu).keys)), window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, [window] {
    QWidget* widget = window->focusWidget() != nullptr ? window->focusWidget() : window;
    // Used when the focused control is not a list, or the list has no current line.
    QPoint at(8, 8);
    // A list's menu opens below its current line, in its viewport.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
      if (view->currentIndex().isValid()) {
        at = view->visualRect(view->currentIndex()).bottomLeft();
      }
      // The event goes to the viewport because visualRect is in viewport coordinates and the view
      // shows its menu there.
      widget = view->viewport();
    }
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
  });
}

}  // namespace velkaro
