#include "ui/qt/list_box_lines.h"

#include <QByteArrayView>
#include <QListWidget>
#include <QVariant>
#include <limits>
#include <new>

#include "checks/cp1251.h"
#include "checks/errors.h"

namespace velkaro {
namespace {


qsizetype CapacityOf(const QListWidget* box) {
  bool limited = false;
  const qlonglong limit = box->property(kMaxLinesProperty).toLongLong(&limited);
  if (limited) return qsizetype(limit);
  return std::numeric_limits<int>::max();
}

}  // namespace

ListBoxLines::ListBoxLines(QListWidget* box)
    : box_(box), capacity_(CapacityOf(box)) {}

ListBoxLines::~ListBoxLines() {
  try {
    box_->addItems(pending_);
  } catch (...) {
    // Nothing may escape a destructor that runs while an error unwinds; the
    // lines are lost only when memory has run out altogether.
  }
}

void ListBoxLines::append(const Finding& finding) {
  try {
    if (box_->count() + pending_.size() >= capacity_) throw std::bad_alloc();
    pending_.append(DecodeLine(finding.text));
  } catch (const std::bad_alloc&) {
    throw CheckError(kUnableToInsertLine);
  }
}

QString DecodeLine(std::string_view bytes) {
  // The window system shows a line as a zero-terminated text.
  bytes = bytes.substr(0, bytes.find('\0'));
  const std::u16string text = Cp1251ToUtf16(bytes);
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace velkaro
