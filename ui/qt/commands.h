// The controller's commands as Qt actions: their menu texts with access
// keys, their keys from the one key table (KeyTable), and for a list the
// line commands kept greyed out as the controller says. Both Qt windows
// wire their lists through here; what a command does and when it can run
// is the controller's.
#ifndef VELKARO_UI_QT_COMMANDS_H_
#define VELKARO_UI_QT_COMMANDS_H_

#include <QAction>
#include <QAbstractItemView>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "ui/catalog.h"
#include "ui/window_behaviour.h"
#include "ui/window_controller.h"

namespace velkaro {

// The command's keys, from KeyTable.
QList<QKeySequence> KeysOf(Command command);
// The command's menu text, with "&" before its access key.
QString MenuTextOf(Command command, const Catalog& texts = Catalog());

// An action of `owner` for the command: its menu text, its keys working in
// `context`, checkable where the command is.
QAction* NewCommandAction(Command command, QWidget* owner,
                          Qt::ShortcutContext context,
                          const Catalog& texts = Catalog());

// The line commands of list `list` shown in `view`: actions of the view,
// with their keys while it has the focus, in its context menu (with
// `shared`, the window's own actions, after them), each run through the
// controller on the view's current line. Refresh greys them out as the
// controller says; it runs whenever the current line or the model changes.
class LineCommands final : public QObject {
  Q_OBJECT

 public:
  LineCommands(QAbstractItemView* view, int list, WindowController& controller,
               std::initializer_list<Command> commands,
               const std::vector<std::pair<Command, QAction*>>& shared = {});
  void Refresh();
  QAction* ActionOf(Command command) const;

 private:
  size_t Row() const;
  bool ViewAlive() const;

  QAbstractItemView* view_;
  int list_;
  WindowController& controller_;
  std::vector<std::pair<Command, QAction*>> actions_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_COMMANDS_H_
