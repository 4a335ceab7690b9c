// The windows of lists beside the main one: "More checks…", the further
// checks' lists, each check's three under their captions, and the warnings
// list. Each draws what the controller says (WindowController::
// MoreCheckSections and the lines of those lists, WarningLines) in the
// main window's list boxes (ui/qt/list_box.h) and hands every command back
// to it.
#ifndef VELKARO_UI_QT_MORE_CHECKS_WINDOW_H_
#define VELKARO_UI_QT_MORE_CHECKS_WINDOW_H_

#include <QDialog>

class QDialogButtonBox;
class QScrollArea;
class QVBoxLayout;

namespace velkaro {

class ListBox;
class WindowController;

// A window of lists: its lists above a row of buttons with Close, which
// like Escape hides it, for the next time.
class ListsWindow : public QDialog {
  Q_OBJECT

 public:
  ListsWindow(WindowController& controller, QWidget* parent, const QString& title);

  // Draws the lists anew from the controller.
  virtual void Refill() = 0;
  // Refilled, shown and raised.
  void Present();

 protected:
  WindowController& controller_;
  QVBoxLayout* layout_;
  QDialogButtonBox* buttons_;
};

class MoreChecksWindow final : public ListsWindow {
  Q_OBJECT

 public:
  MoreChecksWindow(WindowController& controller, QWidget* parent);

  void Refill() override;

  // The list box of list `list` (7 on), or null. Named "MoreChecksList7".
  ListBox* ListOf(int list) const;

 private:
  QScrollArea* scroll_ = nullptr;
};

// "Show warnings…": the warnings list (kWarningsList), named "WarningsList",
// and Copy all.
class WarningsWindow final : public ListsWindow {
  Q_OBJECT

 public:
  WarningsWindow(WindowController& controller, QWidget* parent);

  void Refill() override;
  ListBox* List() const { return list_; }

 private:
  ListBox* list_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_MORE_CHECKS_WINDOW_H_
