#include "ui/qt/list_box.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "checks/cp1251.h"

namespace velkaro {
namespace {

// The characters of the bytes 0x80 to 0xFF, as the core decodes them.
const std::array<char16_t, 128>& HighHalf() {
  static const std::array<char16_t, 128> table = [] {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes += char(b);
    const std::u16string text = Cp1251ToUtf16(bytes);
    std::array<char16_t, 128> t{};
    std::copy(text.begin(), text.end(), t.begin());
    return t;
  }();
  return table;
}

// The first byte from 0x80, eight at a time; bytes.size() when none.
size_t FirstHighByte(std::string_view bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if (word & 0x8080808080808080u) break;
  }
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
  }
  return i;
}

// The window system shows a line as a zero-terminated text.
std::string_view UpToByte0(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

QString DecodeLine(std::string_view bytes) {
  bytes = UpToByte0(bytes);
  // Below 0x80 Windows-1251 is ASCII, as Latin-1 is, so Qt's fast Latin-1
  // conversion does most of the work; only the bytes above need the table.
  QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  const size_t high = FirstHighByte(bytes);
  if (high == bytes.size()) return text;
  const std::array<char16_t, 128>& table = HighHalf();
  char16_t* to = reinterpret_cast<char16_t*>(text.data());
  for (size_t i = high; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x80) to[i] = table[b - 0x80];
  }
  return text;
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
  endRemoveRows();
  return true;
}

std::string_view ListBoxModel::LineBytes(int row) const {
  if (!IsRow(row)) return {};
  return rows_[size_t(row)].bytes;
}

LineSource ListBoxModel::SourceOf(int row) const {
  return IsRow(row) ? rows_[size_t(row)].source : LineSource();
}

void ListBoxModel::Hold(std::string_view bytes, const LineSource& source) {
  rows_.push_back({std::string(UpToByte0(bytes)), source});
}

void ListBoxModel::AddHeld() {
  if (HeldCount() == 0) return;
  beginInsertRows(QModelIndex(), shown_, int(rows_.size()) - 1);
  shown_ = int(rows_.size());
  endInsertRows();
}

void ListBoxModel::Clear() {
  beginResetModel();
  rows_ = {};
  shown_ = 0;
  endResetModel();
}

ListBox::ListBox(QWidget* parent)
    : QListView(parent), lines_(new ListBoxModel(this)) {
  setModel(lines_);
}

}  // namespace velkaro
