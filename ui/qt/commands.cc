#include "ui/qt/commands.h"

#include <QItemSelectionModel>
#include <algorithm>

namespace velkaro {
namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

QList<QKeySequence> KeysOf(Command command) {
  QList<QKeySequence> keys;
  for (const KeyBinding& binding : KeyTable()) {
    if (binding.command == command) {
      keys << QKeySequence(QString::fromStdString(binding.text));
    }
  }
  return keys;
}

QString MenuTextOf(Command command, const Catalog& texts) {
  return Utf8(texts.Tr(CommandOf(command).menu_text));
}

QAction* NewCommandAction(Command command, QWidget* owner,
                          Qt::ShortcutContext context, const Catalog& texts) {
  const CommandSpec& spec = CommandOf(command);
  auto* action = new QAction(MenuTextOf(command, texts), owner);
  action->setShortcuts(KeysOf(command));
  action->setShortcutContext(context);
  action->setShortcutVisibleInContextMenu(true);
  action->setCheckable(spec.checkable);
  return action;
}

LineCommands::LineCommands(QAbstractItemView* view, int list,
                           WindowController& controller,
                           std::initializer_list<Command> commands,
                           const std::vector<std::pair<Command, QAction*>>& shared)
    : QObject(view), view_(view), list_(list), controller_(controller) {
  const auto separate = [view](bool wanted) {
    if (!wanted || view->actions().isEmpty()) return;
    auto* separator = new QAction(view);
    separator->setSeparator(true);
    view->addAction(separator);
  };
  // In the order of kCommands, as every menu has them.
  for (const CommandSpec& spec : kCommands) {
    QAction* action = nullptr;
    for (const auto& [command, shared_action] : shared) {
      if (command == spec.command) action = shared_action;
    }
    const bool own = std::find(commands.begin(), commands.end(), spec.command) !=
                     commands.end();
    if (action == nullptr && !own) continue;
    separate(spec.separator_before);
    if (own) {
      action = NewCommandAction(spec.command, view, Qt::WidgetShortcut, controller_.Texts());
      actions_.emplace_back(spec.command, action);
      connect(action, &QAction::triggered, this,
              [this, command = spec.command] { controller_.Run(command, list_, Row()); });
    }
    view->addAction(action);
  }
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(view, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) {
            controller_.Run(Command::kOpenAtLine, list_, size_t(index.row()));
          });
  if (QAbstractItemModel* model = view->model()) {
    connect(model, &QAbstractItemModel::modelReset, this, &LineCommands::Refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &LineCommands::Refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &LineCommands::Refresh);
  }
  if (QItemSelectionModel* selection = view->selectionModel()) {
    connect(selection, &QItemSelectionModel::currentChanged, this,
            &LineCommands::Refresh);
  }
  Refresh();
}

// A list being destroyed (its window refilled) still tells of its model's
// end; by then it is a list no more, and its commands have nothing to say.
bool LineCommands::ViewAlive() const {
  return qobject_cast<const QAbstractItemView*>(static_cast<const QObject*>(view_)) != nullptr;
}

size_t LineCommands::Row() const {
  if (!ViewAlive()) return WindowController::kNoRow;
  const QModelIndex current = view_->currentIndex();
  return current.isValid() ? size_t(current.row()) : WindowController::kNoRow;
}

void LineCommands::Refresh() {
  if (!ViewAlive()) return;
  const size_t row = Row();
  for (const auto& [command, action] : actions_) {
    action->setEnabled(controller_.Enabled(command, list_, row));
  }
}

QAction* LineCommands::ActionOf(Command command) const {
  for (const auto& [c, action] : actions_) {
    if (c == command) return action;
  }
  return nullptr;
}

}  // namespace velkaro
