// "More checks…": the further checks' lists, each check's three under their
// captions, with the line commands of the main window's lists. It draws what
// the controller says (WindowController::MoreCheckSections and the lines of
// those lists) and hands every command back to it.
#ifndef VELKARO_UI_QT_MORE_CHECKS_WINDOW_H_
#define VELKARO_UI_QT_MORE_CHECKS_WINDOW_H_

#include <QDialog>

class QListWidget;
class QScrollArea;

namespace velkaro {

class WindowController;

class MoreChecksWindow final : public QDialog {
  Q_OBJECT

 public:
  MoreChecksWindow(WindowController& controller, QWidget* parent);

  // Draws the lists anew from the controller.
  void Refill();

  // The list box of list `list` (7 on), or null. Named "MoreChecksList7".
  QListWidget* ListOf(int list) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* NewList(int list, QWidget* parent);

  WindowController& controller_;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_MORE_CHECKS_WINDOW_H_
