/*
 * Two dialogs of list boxes share ListsWindow: a vertical layout above a row of buttons with
 * Close, which only hides the window, and Present, which refills before showing. MoreChecksWindow
 * builds a new page on each Refill, with a bold heading per controller section followed by three
 * captioned ListBoxes, and swaps it into a scroll area so that the old page and its boxes are
 * deleted. WarningsWindow makes its one ListBox once, and adds a Copy all button that runs the
 * controller's copy command on that list. Boxes are found again by object name, which carries the
 * list number.
 */
#include "ui/qt/more_checks_window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/qt/commands.h"
#include "ui/qt/list_box.h"
#include "ui/window_controller.h"

namespace velkaro {

ListsWindow::ListsWindow(WindowController& controller, QWidget* parent,
                         const QString& title)
    : QDialog(parent), controller_(controller), layout_(new QVBoxLayout(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Close, this)) {
  setWindowTitle(title);
  // Hiding keeps the window and its widgets for the next Present.
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::hide);
  BindContextMenuKey(this);
}

void ListsWindow::Present() {
  // Refilling first means the window never shows stale lines for a moment.
  Refill();
  show();
  raise();
}

MoreChecksWindow::MoreChecksWindow(WindowController& controller, QWidget* parent)
    : ListsWindow(controller, parent,
                  QtText(controller.Texts().Tr(
                      "%1: more checks", {QCoreApplication::applicationName().toStdString()}))) {
  setObjectName(QStringLiteral("MoreChecks"));
  resize(912, 560);
  // Set before any Refill, which swaps pages through it.
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  layout_->addWidget(scroll_);
  layout_->addWidget(buttons_);
}

ListBox* MoreChecksWindow::ListOf(int list) const {
  // Searches all descendants for the name that Refill gives each box, so this is null before the
  // first Refill.
  return findChild<ListBox*>(QStringLiteral("MoreChecksList%1").arg(list));
}

void MoreChecksWindow::Refill() {
  // No parent yet: the scroll area takes it over at the end.
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  const auto add_label = [content, layout](const std::string& text, const QString& name) {
    auto* label = new QLabel(QtText(text), content);
    label->setObjectName(name);
    // Plain text, so a caption with '<' is not read as markup.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
  };
  for (const MoreCheckSection& section : controller_.MoreCheckSections()) {
    QLabel* heading = add_label(
        section.heading, QStringLiteral("MoreChecksHeading%1").arg(section.lists[0]));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // Reads indices 0 to 2 of both lists and captions.
    for (size_t k = 0; k < 3; ++k) {
      const int list = section.lists[k];
      add_label(section.captions[k], QStringLiteral("MoreChecksCaption%1").arg(list));
      auto* box = new ListBox(content, controller_, list);
      box->setObjectName(QStringLiteral("MoreChecksList%1").arg(list));
      box->setMinimumHeight(97);  // seven lines
      // Filled as it is made, so the page is complete before it replaces the old one.
      box->Refill();
      layout->addWidget(box);
    }
  }
  // Keeps the sections at the top when the window is taller than they are.
  layout->addStretch();
  // The old lists go with their widget.
  delete scroll_->takeWidget();
  scroll_->setWidget(content);
}

WarningsWindow::WarningsWindow(WindowController& controller, QWidget* parent)
    : ListsWindow(controller, parent, QtText(controller.Texts().Tr("Warnings"))),
      list_(new ListBox(this, controller, kWarningsList)) {
  resize(700, 300);
  list_->setObjectName(QStringLiteral("WarningsList"));
  QPushButton* copyAll = buttons_->addButton(QtText(controller_.Texts().Tr("Copy all")),
                                             QDialogButtonBox::ActionRole);
  copyAll->setObjectName(QStringLiteral("CopyAllWarnings"));
  connect(copyAll, &QPushButton::clicked, this,
          [this] { controller_.Run(Command::kCopyAllLines, kWarningsList); });
  // The base class makes buttons_ but leaves it out of the layout, so each window adds it last,
  // below its own lists.
  layout_->addWidget(list_);
  layout_->addWidget(buttons_);
}

void WarningsWindow::Refill() { list_->Refill(); }

}  // namespace velkaro
