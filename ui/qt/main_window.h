// The program's one window: two buttons that run the item and NPC checks
// on the data folder and six list boxes that show what they find, each under
// its label. Around them: the data folder can be dropped or chosen, and each
// list's lines can be traced to their records, copied, saved and cleared.
#ifndef VELKARO_UI_QT_MAIN_WINDOW_H_
#define VELKARO_UI_QT_MAIN_WINDOW_H_

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "checks/check_tables.h"
#include "ui/window_behaviour.h"

class QAction;
class QDialog;
class QFileSystemWatcher;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QSettings;
class QUrl;

namespace velkaro {

class CheckRun;
class Env;
class ListBox;

// What the window asks of the desktop. Tests put their own in, so that no
// dialog waits for a person and no other program is started.
struct Desktop {
  // A folder the user chose, or empty. Starts in `folder`.
  std::function<QString(QWidget* parent, const QString& folder)> chooseFolder;
  // A file name to save to, or empty. Proposes `proposed` (a path).
  std::function<QString(QWidget* parent, const QString& proposed)>
      chooseSaveFile;
  // Opens a file with the system's default application.
  std::function<bool(const QUrl& url)> openUrl;
  // Starts a program, not waiting for it; false when it did not start.
  std::function<bool(const QString& program, const QStringList& arguments)>
      startProgram;
  // The editor command the user typed, or nothing when cancelled.
  std::function<std::optional<QString>(QWidget* parent,
                                       const QString& current)>
      chooseEditorCommand;
};

// The standard dialogs and QDesktopServices.
Desktop SystemDesktop();

// The data folder that the program's arguments (less Qt's own options)
// name: the first one after the program, made absolute; without one the
// current folder.
QString DataFolderFromArguments(const QStringList& arguments);

// What the command line asks for (less Qt's own options).
struct StartOptions {
  // --help, --version or a wrong argument: print `output` (to standard
  // output for help and version, to standard error otherwise) and end with
  // `exitCode` without opening the window.
  bool exit = false;
  int exitCode = 0;
  QString output;
  QString folder;                  // absolute; the current one by default
  bool folderGiven = false;
  std::optional<int> maxRecords;   // --max-records N
};
StartOptions ParseCommandLine(const QStringList& arguments);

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
  // ListBox4 to ListBox6. Both append and let errors pass. The check reads
  // on a thread of its own while the window repaints; one that runs longer
  // than half a second shows its progress and can be cancelled, and a
  // cancelled one leaves the lists as they were (CheckRunCancelled).
  void Button1Click();
  void Button2Click();

  // Cancels the check that runs, if one does.
  void CancelCheck();
  // Called as each check has started, on the window's thread (for tests).
  void SetCheckStartedHook(std::function<void()> hook) {
    checkStarted_ = std::move(hook);
  }

  // Runs both checks, each emptying its three lists first (as its lines
  // arrive, so that a cancelled check leaves them).
  void CheckAll();

  // The folder that holds Script and client, absolute with native
  // separators; the buttons' tool tips and the status line name it. Another
  // folder empties the six lists. An empty folder is none: the buttons
  // say so until one is chosen.
  QString DataFolder() const { return dataFolder_; }
  void SetDataFolder(const QString& folder);

  void SetDesktop(Desktop desktop) { desktop_ = std::move(desktop); }

  // The status line below the controls.
  QString StatusText() const;
  QLabel* StatusLabel() const { return status_; }

  // "Check again when files change", kept in the settings.
  void SetWatching(bool on);
  bool Watching() const;

  // Opens the file of a list's line at the line: with the editor command
  // of the settings, else with the desktop's default program, else says so.
  void OpenAtLine(const ListBox& box, int row);
  void OpenFileAtLine(const QString& folder, const std::string& file,
                      int64_t line);

  // A table holds at most this many records: --max-records, else the
  // setting, else the tables' default.
  void SetMaxRecords(int maxRecords);
  int MaxRecords() const { return maxRecords_; }

  // The warnings of the files of the last check of each kind that ended
  // well in this folder.
  const std::vector<Warning>& Warnings(CheckKind check) const {
    return check == CheckKind::kItems ? itemWarnings_ : npcWarnings_;
  }
  // The warnings of a record's line, for its findings' tool tips.
  std::string WarningsOf(const QString& folder, const std::string& file,
                         int64_t line) const;
  // "Show warnings…": a list of them, from which a line can be copied and
  // its file opened.
  void ShowWarnings();
  // The warnings list's window, once it has been opened; else null.
  QDialog* WarningsWindow() const { return warningsDialog_; }

  // The text of "Copy report".
  QString ReportText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Makes the window's own actions (Check all, Copy report, ...) from the
  // shared command table.
  void AddWindowActions();
  // Adds the context menu and its shortcuts to a list box, and the
  // double-click that opens a line's file.
  void AddListActions(ListBox* box);
  void ChooseDataFolder();
  void ChooseEditorCommand();
  void SaveLines(const ListBox& box, int list);
  void ShowSaveError(const QString& path, const QString& reason);
  void WatchFiles();

  // Runs a button's check; an error that ends it is shown in a message box,
  // after which the window carries on. The status line tells how it ended.
  void RunShowingErrors(CheckKind check);
  void RunButtonCheck(CheckKind check);
  ListBox* BoxOf(int list) const;
  void ClearListsOf(CheckKind check);
  void ShowStatus();
  void ShowMessage(const QString& text, const QString& informative = {});
  QAction* WindowAction(Command command) const;
  void FillWarningsList();

  // Once the window system has framed the window, sizes it so that the frame
  // is 912 x 603 while the client area still holds every control.
  void FitToFrame();

  bool fittedToFrame_ = false;
  QString dataFolder_;
  std::unique_ptr<Env> env_;
  // The tables of the check that runs; one check runs at a time.
  std::unique_ptr<CheckTables> tables_;
  Desktop desktop_;
  std::unique_ptr<QSettings> settings_;
  QScrollArea* scrollArea_;
  QLabel* status_;
  std::optional<CheckOutcome> itemOutcome_, npcOutcome_;
  std::vector<Warning> itemWarnings_, npcWarnings_;
  // Actions of the window, by command, shared by every menu.
  std::vector<std::pair<Command, QAction*>> windowActions_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer settle_;
  QDialog* warningsDialog_ = nullptr;
  CheckRun* running_ = nullptr;  // the check that runs, or none
  bool warningsRead_ = false;
  bool replacing_ = false;  // Check all runs: lines replace the lists'
  std::function<void()> checkStarted_;
  bool autoCheck_ = false;  // a check that the watch started
  int maxRecords_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_MAIN_WINDOW_H_
