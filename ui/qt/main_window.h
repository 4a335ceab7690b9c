// The program's one window: two buttons that run the item and NPC checks
// on the data folder and six list boxes that show what they find, each under
// its label. Around them: the data folder can be dropped or chosen, and each
// list's lines can be traced to their records, copied, saved and cleared.
#ifndef VELKARO_UI_QT_MAIN_WINDOW_H_
#define VELKARO_UI_QT_MAIN_WINDOW_H_

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "checks/check_tables.h"

class QAction;
class QKeyEvent;
class QLabel;
class QPushButton;
class QUrl;

namespace velkaro {

class Env;
class ListBox;

// What the window asks of the desktop. Tests put their own in, so that no
// dialog waits for a person and no other program is started.
struct Desktop {
  // A folder the user chose, or empty. Starts in `folder`.
  std::function<QString(QWidget* parent, const QString& folder)> chooseFolder;
  // A file name to save to, or empty.
  std::function<QString(QWidget* parent)> chooseSaveFile;
  // Opens a file with the system's default application.
  std::function<bool(const QUrl& url)> openUrl;
};

// The standard dialogs and QDesktopServices.
Desktop SystemDesktop();

// The data folder that the program's arguments (less Qt's own options)
// name: the first one after the program, made absolute; without one the
// current folder.
QString DataFolderFromArguments(const QStringList& arguments);

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Checks the current folder until another is set.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  QPushButton* Button1;
  ListBox* ListBox1;
  ListBox* ListBox2;
  ListBox* ListBox3;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QPushButton* Button2;
  ListBox* ListBox4;
  ListBox* ListBox5;
  ListBox* ListBox6;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;

  // The item check into ListBox1 to ListBox3, and the NPC check into
  // ListBox4 to ListBox6. Both append and let errors pass.
  void Button1Click();
  void Button2Click();

  // The folder that holds Script and client, absolute with native
  // separators; the buttons' tool tips name it.
  QString DataFolder() const { return dataFolder_; }
  void SetDataFolder(const QString& folder);

  void SetDesktop(Desktop desktop) { desktop_ = std::move(desktop); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Adds the context menu and its shortcuts to a list box, and the
  // double-click that opens a line's file.
  void AddListActions(ListBox* box);
  void ChooseDataFolder();
  void SaveLines(const ListBox& box);
  void OpenSourceFile(const ListBox& box, int row);

  // Runs a click handler; an error that ends its check is shown in a message
  // box, after which the window carries on.
  void RunShowingErrors(void (TForm1::*handler)());

  // Once the window system has framed the window, sizes it so that the frame
  // is 912 x 603 while the client area still holds every control.
  void FitToFrame();

  bool fittedToFrame_ = false;
  QString dataFolder_;
  std::unique_ptr<Env> env_;
  CheckTables tables_;
  Desktop desktop_;
  QAction* openDataFolder_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_MAIN_WINDOW_H_
