// The program's one window: two buttons that run the item and NPC checks
// and six list boxes that show what they find, each under its label.
#ifndef VELKARO_UI_QT_MAIN_WINDOW_H_
#define VELKARO_UI_QT_MAIN_WINDOW_H_

#include <QWidget>

class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;

namespace velkaro {

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  QPushButton* Button1;
  QListWidget* ListBox1;
  QListWidget* ListBox2;
  QListWidget* ListBox3;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QPushButton* Button2;
  QListWidget* ListBox4;
  QListWidget* ListBox5;
  QListWidget* ListBox6;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;

  // The item check into ListBox1 to ListBox3, and the NPC check into
  // ListBox4 to ListBox6. Both append and let errors pass.
  void Button1Click();
  void Button2Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Runs a click handler; an error that ends its check is shown in a message
  // box, after which the window carries on.
  void RunShowingErrors(void (TForm1::*handler)());

  // Once the window system has framed the window, sizes it so that the frame
  // is 912 x 603 while the client area still holds every control.
  void FitToFrame();

  bool fittedToFrame_ = false;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_MAIN_WINDOW_H_
