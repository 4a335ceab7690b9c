#include "ui/list_box_lines.h"

#include <QByteArrayView>
#include <QListWidget>
#include <QVariant>
#include <limits>
#include <new>

#include "checks/errors.h"

namespace velkaro {
namespace {

constexpr char kCodePage[] = "windows-1251";

QString Decode(QStringDecoder& decoder, std::string_view bytes) {
  // The window system shows a line as a zero-terminated text.
  const size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

qsizetype CapacityOf(const QListWidget* box) {
  bool limited = false;
  const qlonglong limit = box->property(kMaxLinesProperty).toLongLong(&limited);
  if (limited) return qsizetype(limit);
  return std::numeric_limits<int>::max();
}

}  // namespace

ListBoxLines::ListBoxLines(QListWidget* box)
    : box_(box), capacity_(CapacityOf(box)), decoder_(kCodePage) {}

ListBoxLines::~ListBoxLines() {
  try {
    box_->addItems(pending_);
  } catch (...) {
    // Nothing may escape a destructor that runs while an error unwinds; the
    // lines are lost only when memory has run out altogether.
  }
}

void ListBoxLines::append(const std::string& line) {
  try {
    if (box_->count() + pending_.size() >= capacity_) throw std::bad_alloc();
    pending_.append(Decode(decoder_, line));
  } catch (const std::bad_alloc&) {
    throw CheckError(kUnableToInsertLine);
  }
}

QString DecodeLine(std::string_view bytes) {
  QStringDecoder decoder(kCodePage);
  return Decode(decoder, bytes);
}

}  // namespace velkaro
