#include "ui/qt/list_box.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

#include "ui/qt/commands.h"
#include "ui/window_controller.h"
#include "ui/window_layout.h"

namespace velkaro {
namespace {

// Every line of a list box is 13 pixels high and as wide as the widest line
// of its box, so that a long line scrolls sideways. All lines share one size
// (the view asks for the first row's only): it is the width of the line with
// the most bytes, widened whenever a line drawn turns out wider.
class LineDelegate final : public QStyledItemDelegate {
 public:
  LineDelegate(ListBox* box, const WindowController& controller)
      : QStyledItemDelegate(box), controller_(controller), list_(box->List()) {}

  // Both sides of a line's text keep a margin.
  static constexpr int kTextMargins = 8;

  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    const auto* lines = static_cast<const ListBoxModel*>(index.model());
    int width = widest_;
    if (const int longest = lines->LongestRow(); longest >= 0) {
      width = std::max(width, option.fontMetrics.horizontalAdvance(
                                  lines->Line(longest)) + kTextMargins);
    }
    return QSize(std::max(width, 1), kListLineHeight);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const int width =
        option.fontMetrics.horizontalAdvance(index.data().toString()) +
        kTextMargins;
    if (width > widest_) {
      widest_ = width;
      // The view lays its lines out again once it has finished drawing.
      auto* self = const_cast<LineDelegate*>(this);
      QMetaObject::invokeMethod(
          self, [self, index = QPersistentModelIndex(index)] {
            if (index.isValid()) emit self->sizeHintChanged(index);
          },
          Qt::QueuedConnection);
    }
  }

  void Forget() { widest_ = 0; }

  // A line's tool tip is made when it is asked for.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view,
                 const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const std::string tip = controller_.LineToolTip(list_, size_t(index.row()));
    QToolTip::showText(event->globalPos(), PlainToolTip(QtText(tip)),
                       view->viewport(), option.rect);
    return true;
  }

 private:
  mutable int widest_ = 0;
  const WindowController& controller_;
  const int list_;
};

}  // namespace

QString DecodeLine(std::string_view bytes) {
  // Lines become text only as they are shown or asked for, a few at a time,
  // so the core's own decoder serves.
  return QString::fromStdU16String(ShownLine(bytes));
}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  // A row that is none has no line either.
  return role == Qt::DisplayRole && IsRow(index.row()) ? QVariant(Line(index.row())) : QVariant();
}

std::string_view ListBoxModel::LineBytes(int row) const {
  return IsRow(row) ? std::string_view(rows_[size_t(row)].bytes) : std::string_view();
}

QString ListBoxModel::Line(int row) const {
  if (!IsRow(row)) return {};
  const Row& line = rows_[size_t(row)];
  if (utf8_) return QtText(line.bytes);
  return QString::fromStdU16String(ListBoxLine(texts_, line.bytes, line.length));
}

void ListBoxModel::Hold(std::string_view bytes) {
  rows_.push_back(utf8_ ? Row{std::string(bytes), bytes.size()}
                        : Row{std::string(ListLinePart(bytes)), ShownLength(bytes)});
}

void ListBoxModel::AddHeld() {
  if (HeldCount() == 0) return;
  beginInsertRows(QModelIndex(), shown_, int(rows_.size()) - 1);
  for (int row = shown_; row < int(rows_.size()); ++row) {
    if (longest_ < 0 ||
        rows_[size_t(row)].length > rows_[size_t(longest_)].length) {
      longest_ = row;
    }
  }
  shown_ = int(rows_.size());
  endInsertRows();
}

void ListBoxModel::Clear() {
  beginResetModel();
  rows_ = {};
  shown_ = 0;
  longest_ = -1;
  endResetModel();
}

ListBox::ListBox(QWidget* parent, WindowController& controller, int list,
                 const std::vector<std::pair<Command, QAction*>>& shared)
    : QListView(parent), controller_(controller), list_(list),
      lines_(new ListBoxModel(this)) {
  lines_->SetTexts(controller_.Texts());
  if (list == kWarningsList) lines_->SetUtf8();
  setModel(lines_);
  setProperty("velkaroList", list);
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  setUniformItemSizes(true);
  auto* delegate = new LineDelegate(this, controller_);
  setItemDelegate(delegate);
  connect(lines_, &QAbstractItemModel::modelReset, delegate, &LineDelegate::Forget);

  // The commands the list offers, in the order of kCommands as every menu
  // has them.
  for (const CommandSpec& spec : kCommands) {
    if (!ListOffers(list, spec.command)) continue;
    QAction* action = nullptr;
    if (spec.key_scope == KeyScope::kList) {
      action = NewCommandAction(spec.command, this, Qt::WidgetShortcut, controller_.Texts());
      actions_.emplace_back(spec.command, action);
      connect(action, &QAction::triggered, this,
              [this, command = spec.command] { controller_.Run(command, list_, Row()); });
    } else {
      const auto found = std::find_if(shared.begin(), shared.end(),
                                      [&spec](const auto& s) { return s.first == spec.command; });
      if (found == shared.end()) continue;
      action = found->second;
    }
    if (spec.separator_before) AddSeparator(this);
    addAction(action);
  }
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    controller_.Run(Command::kOpenAtLine, list_, size_t(index.row()));
  });
  connect(lines_, &QAbstractItemModel::modelReset, this, &ListBox::Refresh);
  connect(lines_, &QAbstractItemModel::rowsInserted, this, &ListBox::Refresh);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &ListBox::Refresh);
  Refresh();
}

// A box being destroyed (its window refilled) still hears of its model's
// end; by then it is a box no more, and its commands have nothing to say.
ListBox::~ListBox() {
  disconnect(lines_, nullptr, this, nullptr);
  disconnect(selectionModel(), nullptr, this, nullptr);
}

void ListBox::ShowLines(const HeldLines& lines, size_t first) {
  if (first == 0) Clear();
  for (size_t i = first; i < lines.size(); ++i) lines_->Hold(lines.Text(i));
  lines_->AddHeld();
}

void ListBox::Refill() {
  if (list_ != kWarningsList) return ShowLines(controller_.ListLines(list_), 0);
  // Its lines are texts the controller makes.
  Clear();
  for (size_t row = 0; row < controller_.LineCount(list_); ++row) {
    lines_->Hold(controller_.LineText(list_, row));
  }
  lines_->AddHeld();
}

size_t ListBox::Row() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? size_t(current.row()) : WindowController::kNoRow;
}

void ListBox::Refresh() {
  for (const auto& [command, action] : actions_) {
    action->setEnabled(controller_.Enabled(command, list_, Row()));
  }
}

void ListBox::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return;
  if (lines_->rowCount() == 0 || !selectionModel()->selectedIndexes().isEmpty()) {
    return;
  }
  const QModelIndex current =
      currentIndex().isValid() ? currentIndex() : lines_->index(0);
  selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

}  // namespace velkaro
