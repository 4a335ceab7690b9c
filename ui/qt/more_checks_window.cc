#include "ui/qt/more_checks_window.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include "ui/window_controller.h"

namespace velkaro {
namespace {

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The command as an action of `list`, with its keys while the list has the
// focus; Open at the line takes Return as well as Enter on the keypad.
QAction* NewAction(const Catalog& texts, Command command, QListWidget* list) {
  const CommandSpec& spec = CommandOf(command);
  auto* action = new QAction(Utf8(std::string(texts.Tr(spec.name))), list);
  QList<QKeySequence> keys;
  if (command == Command::kOpenAtLine) {
    keys << QKeySequence(Qt::Key_Return) << QKeySequence(Qt::Key_Enter);
  } else if (!spec.keys.empty()) {
    keys << QKeySequence(QString::fromLatin1(spec.keys.data(), qsizetype(spec.keys.size())));
  }
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setShortcutVisibleInContextMenu(true);
  if (spec.separator_before) {
    auto* separator = new QAction(list);
    separator->setSeparator(true);
    list->addAction(separator);
  }
  list->addAction(action);
  return action;
}

}  // namespace

MoreChecksWindow::MoreChecksWindow(WindowController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
  setObjectName(QStringLiteral("MoreChecks"));
  setWindowTitle(Utf8(std::string(controller_.Texts().Tr("More checks"))));
  resize(912, 560);
  auto* layout = new QVBoxLayout(this);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  layout->addWidget(scroll_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close and Escape hide it, for the next time.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  layout->addWidget(buttons);
}

QListWidget* MoreChecksWindow::ListOf(int list) const {
  return findChild<QListWidget*>(QStringLiteral("MoreChecksList%1").arg(list));
}

QListWidget* MoreChecksWindow::NewList(int list, QWidget* parent) {
  auto* box = new QListWidget(parent);
  box->setObjectName(QStringLiteral("MoreChecksList%1").arg(list));
  box->setProperty("list", list);
  box->setMinimumHeight(97);
  box->setTextElideMode(Qt::ElideNone);
  box->setUniformItemSizes(true);
  box->viewport()->installEventFilter(this);
  // As the main lists show them: a line of megabytes cut, with its length.
  for (size_t row = 0; row < controller_.LineCount(list); ++row) {
    const std::u16string shown =
        ListBoxLine(controller_.Texts(), controller_.Line(list, row).text);
    new QListWidgetItem(QString::fromUtf16(shown.data(), qsizetype(shown.size())), box);
  }
  WindowController& c = controller_;
  const auto row = [box]() -> std::optional<size_t> {
    if (box->currentRow() < 0) return std::nullopt;
    return size_t(box->currentRow());
  };
  connect(NewAction(controller_.Texts(), Command::kOpenAtLine, box), &QAction::triggered, this,
          [&c, row, list] { if (const auto r = row()) c.OpenAtLine(list, *r); });
  connect(NewAction(controller_.Texts(), Command::kOpenClientRecord, box), &QAction::triggered, this,
          [&c, row, list] { if (const auto r = row()) c.OpenAtLine(list, *r, true); });
  connect(NewAction(controller_.Texts(), Command::kCopyLine, box), &QAction::triggered, this,
          [&c, row, list] { if (const auto r = row()) c.CopyLine(list, *r); });
  connect(NewAction(controller_.Texts(), Command::kCopyAllLines, box), &QAction::triggered, this,
          [&c, list] { c.CopyAllLines(list); });
  connect(NewAction(controller_.Texts(), Command::kSaveLinesAs, box), &QAction::triggered, this,
          [&c, list] { c.SaveLines(list); });
  box->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(box, &QListWidget::itemDoubleClicked, this, [&c, box, list] {
    if (box->currentRow() >= 0) c.OpenAtLine(list, size_t(box->currentRow()));
  });
  return box;
}

void MoreChecksWindow::Refill() {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  for (const MoreCheckSection& section : controller_.MoreCheckSections()) {
    auto* heading = new QLabel(Utf8(section.heading), content);
    heading->setObjectName(QStringLiteral("MoreChecksHeading%1").arg(section.lists[0]));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    for (size_t k = 0; k < 3; ++k) {
      auto* caption = new QLabel(Utf8(section.captions[k]), content);
      caption->setObjectName(QStringLiteral("MoreChecksCaption%1").arg(section.lists[k]));
      caption->setTextFormat(Qt::PlainText);
      layout->addWidget(caption);
      layout->addWidget(NewList(section.lists[k], content));
    }
  }
  layout->addStretch();
  // The old lists go with their widget.
  delete scroll_->takeWidget();
  scroll_->setWidget(content);
}

bool MoreChecksWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* box = qobject_cast<QListWidget*>(watched->parent());
    if (box != nullptr) {
      const auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = box->indexAt(help->pos());
      if (!index.isValid()) {
        QToolTip::hideText();
        return true;
      }
      const int list = box->property("list").toInt();
      const QString tip = Utf8(controller_.LineToolTip(list, size_t(index.row())));
      QToolTip::showText(help->globalPos(), tip, box->viewport(),
                         box->visualRect(index));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace velkaro
