#include "ui/qt/list_box.h"

#include <QFocusEvent>
#include <QItemSelectionModel>

#include "ui/window_behaviour.h"

namespace velkaro {

QString DecodeLine(std::string_view bytes) {
  // Lines become text only as they are shown or asked for, a few at a time,
  // so the core's own decoder serves.
  return QString::fromStdU16String(ShownLine(bytes));
}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || index.parent().isValid() ||
      index.column() != 0 || !IsRow(index.row())) {
    return {};
  }
  return Line(index.row());
}

bool ListBoxModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || count <= 0 || row < 0 || count > shown_ - row) {
    return false;
  }
  beginRemoveRows(QModelIndex(), row, row + count - 1);
  rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
  shown_ -= count;
  FindLongestRow();
  endRemoveRows();
  return true;
}

std::string_view ListBoxModel::LineBytes(int row) const {
  if (!IsRow(row)) return {};
  return rows_[size_t(row)].bytes;
}

QString ListBoxModel::Line(int row) const {
  if (!IsRow(row)) return {};
  const Row& line = rows_[size_t(row)];
  return QString::fromStdU16String(ListBoxLine(texts_, line.bytes, line.length));
}

void ListBoxModel::Hold(std::string_view bytes) {
  rows_.push_back({std::string(ListLinePart(bytes)), ShownLength(bytes)});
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

void ListBoxModel::FindLongestRow() {
  longest_ = -1;
  for (int row = 0; row < shown_; ++row) {
    if (longest_ < 0 ||
        rows_[size_t(row)].length > rows_[size_t(longest_)].length) {
      longest_ = row;
    }
  }
}

ListBox::ListBox(QWidget* parent)
    : QListView(parent), lines_(new ListBoxModel(this)) {
  setModel(lines_);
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
