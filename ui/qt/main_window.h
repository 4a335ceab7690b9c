// The program's one window, drawn with Qt: two buttons that run the item
// and NPC checks and six list boxes that show what they find, each under its
// label, with a status line below them. What the window does is decided by
// its controller (ui/window_controller.h); this draws it, hands the
// widgets' events to the controller and does what the controller asks of a
// view (ui/window_view.h).
#ifndef VELKARO_UI_QT_MAIN_WINDOW_H_
#define VELKARO_UI_QT_MAIN_WINDOW_H_

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "ui/window_behaviour.h"
#include "ui/window_controller.h"
#include "ui/window_view.h"

class QAction;
class QDialog;
class QFileSystemWatcher;
class QKeyEvent;
class QLabel;
class QProgressDialog;
class QPushButton;
class QScrollArea;
class QSettings;
class QUrl;

namespace velkaro {

class ListBox;
class MoreChecksWindow;
class WarningsWindow;
class StatusStrip;

// What the window asks of the desktop. Tests put their own in, so that no
// dialog waits for a person and no other program is started.
struct Desktop {
  // A folder the user chose, or empty. Starts in `folder`.
  std::function<QString(QWidget* parent, const QString& folder)> chooseFolder;
  // A file name to save to, or empty. Proposes `proposed` (a path). The
  // dialog asks nothing about a file that exists: the window does, once it
  // knows the name it will write.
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
  // Whether to replace the file `path`, which exists.
  std::function<bool(QWidget* parent, const QString& path)> askReplace;
  // The record limit typed, starting at `current`, or nothing when
  // cancelled; `prompt` says what is asked.
  std::function<std::optional<int>(QWidget* parent, const QString& prompt,
                                   int current)>
      askRecordLimit;
};

// The standard dialogs and QDesktopServices.
Desktop SystemDesktop(const Catalog& texts = Catalog());

// The window's settings in QSettings' file (on Linux
// ~/.config/velkaro/velkaro.conf), read once at the start and written at
// each change, each time only while the file is a regular file or not yet
// there. Anything else in its place (a symbolic link, a pipe, a device, a
// folder) is refused: the settings are then kept in memory only.
class QtSettingsStore final : public SettingsStore {
 public:
  QtSettingsStore();
  ~QtSettingsStore() override = default;
  std::optional<std::string> Text(std::string_view key) override;
  void SetText(std::string_view key, const std::string& value) override;
  std::string Refused() const override { return refused_; }
  QString FileName() const { return path_; }

 private:
  // SettingsRefusedText when something else than a regular file is in the
  // file's place, else empty.
  std::string Check() const;

  QString path_;
  std::string refused_;
  std::map<std::string, std::string, std::less<>> values_;
};

class TForm1 : public QWidget, private WindowView {
  Q_OBJECT

 public:
  // Opens on no folder until one is set; checks run through `options`
  // (tests give an Env of their own).
  explicit TForm1(QWidget* parent = nullptr,
                  ControllerOptions options = ControllerOptions());
  ~TForm1() override = default;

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

  WindowController& Controller() { return *controller_; }
  const WindowController& Controller() const { return *controller_; }

  // The item check into ListBox1 to ListBox3, and the NPC check into
  // ListBox4 to ListBox6, appending. Both return at once; the lines arrive
  // when the check has ended (Running() is false again).
  void Button1Click();
  void Button2Click();
  void CheckAll();
  bool Running() const { return controller_->Running(); }

  // The data folder, as the controller has it; empty for none. Set, it is
  // not checked (a folder chosen or dropped is).
  QString DataFolder() const;
  void SetDataFolder(const QString& folder);

  void SetDesktop(Desktop desktop) { desktop_ = std::move(desktop); }

  // The status line's parts on one line, as the controller joins them.
  QString StatusText() const;
  StatusStrip* StatusLabel() const { return status_; }

  bool Watching() const { return controller_->Watching(); }

  void SetMaxRecords(int maxRecords) { controller_->SetMaxRecords(maxRecords); }
  int MaxRecords() const { return controller_->MaxRecords(); }

  // "Show warnings…": a list of them, from which a line can be copied and
  // its file opened.
  void ShowWarnings() override;
  WarningsWindow* Warnings() const { return warnings_; }
  // "More checks…", once opened (ui/qt/more_checks_window.h).
  MoreChecksWindow* MoreChecks() const { return moreChecks_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // ---- WindowView
  void ShowLines(int list, const HeldLines& lines, size_t first) override;
  void ClearList(int list) override;
  void ShowStatus(const std::string& text) override;
  void ShowStatusParts(const std::vector<StatusPart>& parts) override;
  void CommandsChanged() override;
  void SetButtonToolTip(size_t button, const std::string& text) override;
  void ShowProgress(const std::string& text, int per_mille) override;
  void HideProgress() override;
  void WarningsChanged() override;
  void ShowMoreChecks() override;
  void MoreChecksChanged() override;
  void ShowError(const ErrorBox& box) override;
  bool AskAfterError(const ErrorBox& box, const std::string& question,
                     const std::string& offer) override;
  void ShowAbout(const std::string& text) override;
  std::optional<int> AskRecordLimit(int current) override;
  void ShowMessage(const std::string& text, const std::string& detail) override;
  bool AskReplace(const std::string& path) override;
  std::optional<std::string> ChooseFolder(const std::string& start) override;
  std::optional<std::string> ChooseSaveFile(const std::string& proposed) override;
  std::optional<std::string> AskEditorCommand(const std::string& current) override;
  void PutOnClipboard(const std::string& text) override;
  bool StartProgram(const std::vector<std::string>& words) override;
  bool OpenWithDesktop(const std::string& path) override;
  std::string WriteFileSafely(const std::string& path,
                              const std::string& bytes) override;
  LocalTime Now() override;
  void StartTimer(WindowTimer timer, int milliseconds) override;
  void StopTimer(WindowTimer timer) override;
  void WatchPaths(const std::string& folder,
                  const std::vector<std::string>& paths) override;
  void WakeFromWorker() override;
  void CloseWindow() override;
  // A box of plain text: `text`, below it `detail` (each of its lines kept
  // whole where `whole`); with `offer`, a button that says it, whose click
  // it returns. Its title is the program's unless `title` is given.
  bool ShowBox(QMessageBox::Icon icon, const std::string& text, const std::string& detail,
               bool whole, const std::string& offer = {}, std::string_view title = {});

  // ---- Drawing and wiring
  void CreateControls();
  void AddWindowActions();
  // "Language" (ui/language_menu.h), last in every context menu.
  void AddLanguageMenu();
  // Places the status line and the controls for the window's size: the
  // lists share what is larger than the table's canvas (GrownPlace).
  void LayOut();
  ListBox* BoxOf(int list) const;
  QTimer* TimerOf(WindowTimer timer);
  // Once the window system has framed the window, sizes it so that the frame
  // is 912 x 603 while the client area still holds every control.
  void FitToFrame();

  Desktop desktop_;
  QMenu* languageMenu_ = nullptr;
  QtSettingsStore settings_;
  std::unique_ptr<WindowController> controller_;
  bool fittedToFrame_ = false;
  QSize startSize_;  // the client area the window opened with
  bool closing_ = false;  // the controller has let the window close
  QScrollArea* scrollArea_ = nullptr;
  QWidget* canvas_ = nullptr;
  std::vector<QWidget*> controls_;  // in the order of kControls
  StatusStrip* status_ = nullptr;
  std::vector<std::pair<Command, QAction*>> windowActions_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer settle_, progressTick_;
  QProgressDialog* progress_ = nullptr;
  WarningsWindow* warnings_ = nullptr;
  MoreChecksWindow* moreChecks_ = nullptr;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_MAIN_WINDOW_H_
