// A list box of the Qt windows: one of the controller's lists (ui/
// window_controller.h) in a list view over lines of its own model, with the
// line's tool tip, the commands its list offers (ListOffers) in its context
// menu and on their keys, greyed out as the controller says, and Enter and
// a double-click opening the line. The main window's six lists, those of
// "More checks…" and the warnings list are all of this kind.
//
// Each line is kept as its Windows-1251 bytes (the records they come from
// are the controller's), and becomes text only when it is shown or asked
// for, so a box that takes 10,000 lines at once spends on them little more
// than a copy of their bytes. A line of megabytes is kept and shown only as
// far as a person reads it (ListBoxLine in ui/window_behaviour.h): the
// whole line stays with the controller.
#ifndef VELKARO_UI_QT_LIST_BOX_H_
#define VELKARO_UI_QT_LIST_BOX_H_

#include <QAbstractListModel>
#include <QListView>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/catalog.h"
#include "ui/held_lines.h"
#include "ui/window_behaviour.h"

class QAction;

namespace velkaro {

class WindowController;

// `bytes` as Windows-1251 text, up to the first byte 0, with control bytes
// as visible marks (ShownLine in ui/window_behaviour.h).
QString DecodeLine(std::string_view bytes);

// The lines of one list box, in the order they were added. Lines arrive in
// runs: Hold keeps a line back, AddHeld adds every line held so far as rows
// in one insertion, so that the view hears of a run once, not once a line.
class ListBoxModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The line as text for Qt::DisplayRole; nothing for other roles.
  QVariant data(const QModelIndex& index,
                int role = Qt::DisplayRole) const override;

  // The bytes the box keeps of the line in `row` (ListLinePart: up to its
  // first byte 0, at most kListLineMost); empty for a row that does not
  // exist.
  std::string_view LineBytes(int row) const;
  // The line as the box shows it, cut where it is longer than kListLineMost
  // with its length said in the language of `texts` (SetTexts).
  QString Line(int row) const;
  void SetTexts(const Catalog& texts) { texts_ = texts; }
  // Lines of UTF-8 text (the warnings list) rather than of the data's
  // bytes, kept whole.
  void SetUtf8() { utf8_ = true; }

  // Keeps `bytes` (as much of them as a list box shows) as a line to come.
  // Throws std::bad_alloc when they cannot be kept.
  void Hold(std::string_view bytes);
  qsizetype HeldCount() const { return qsizetype(rows_.size()) - shown_; }
  // Adds the held lines after the box's lines, in the order held.
  void AddHeld();

  // Removes every line, held ones too, and gives their memory back.
  void Clear();

  // The row whose line has the most bytes, -1 when there is none: the one
  // that most likely sets how wide the lines are.
  int LongestRow() const { return longest_; }

 private:
  struct Row {
    std::string bytes;  // ListLinePart of the line
    size_t length = 0;  // of the whole line, up to its first byte 0
  };

  bool IsRow(int row) const { return row >= 0 && row < shown_; }

  // The rows from shown_ on are held, not yet in the model.
  std::vector<Row> rows_;
  Catalog texts_;
  int shown_ = 0;
  int longest_ = -1;
  bool utf8_ = false;
};

class ListBox final : public QListView {
  Q_OBJECT

 public:
  // A box of list `list` (1 to 6, a further check's, or kWarningsList).
  // The commands it offers that work anywhere in the window are the
  // window's actions in `shared`; the others are the box's own, with their
  // keys while it has the focus.
  ListBox(QWidget* parent, WindowController& controller, int list,
          const std::vector<std::pair<Command, QAction*>>& shared = {});
  ~ListBox() override;

  int List() const { return list_; }
  ListBoxModel* Lines() const { return lines_; }
  int Count() const { return lines_->rowCount(); }
  QString Line(int row) const { return lines_->Line(row); }
  void Clear() { lines_->Clear(); }

  // Shows `lines` from `first` on after the box's first `first` lines; with
  // `first` 0, in place of the box's lines.
  void ShowLines(const HeldLines& lines, size_t first);
  // Shows the list's lines as the controller has them now.
  void Refill();

  // Greys out the box's own commands as the controller says; it runs
  // whenever the current line or the lines change.
  void Refresh();

 protected:
  // Tab into a list with lines selects its current line, the first where
  // none is current, so that Enter and Ctrl+C work at once.
  void focusInEvent(QFocusEvent* event) override;

 private:
  size_t Row() const;

  WindowController& controller_;
  const int list_;
  ListBoxModel* lines_;
  std::vector<std::pair<Command, QAction*>> actions_;  // the box's own
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_LIST_BOX_H_
