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

#include "ui/qt/commands.h"
#include "ui/window_controller.h"

namespace velkaro {
namespace {

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

MoreChecksWindow::MoreChecksWindow(WindowController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
  setObjectName(QStringLiteral("MoreChecks"));
  setWindowTitle(QString::fromUtf8(controller_.Texts().Tr("More checks").data(),
                                   qsizetype(controller_.Texts().Tr("More checks").size())));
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
  // The main lists' line commands, greyed out as the controller says.
  new LineCommands(box, list, controller_,
                   {Command::kOpenAtLine, Command::kOpenClientRecord,
                    Command::kCopyLine, Command::kCopyAllLines,
                    Command::kSaveLinesAs});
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
