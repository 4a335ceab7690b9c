// A list box of the window as the result list of a check.
#ifndef VELKARO_UI_QT_LIST_BOX_LINES_H_
#define VELKARO_UI_QT_LIST_BOX_LINES_H_

#include <QStringList>
#include <string>
#include <string_view>

#include "checks/result_list.h"

class QListWidget;

namespace velkaro {

// The dynamic property that limits how many lines a list box takes. Without
// it a box takes as many as its model can count (an int's range). Setting it
// makes a box refuse early, as a box that cannot allocate a line does.
inline constexpr char kMaxLinesProperty[] = "maxLines";

// Appends the lines of one check to `box`. Each line's bytes are shown as
// Windows-1251 text up to its first byte 0. Lines are held back and added in
// one go when the adapter goes, so a box that takes 10,000 lines lays itself
// out once, not 10,000 times; lines appended before an error still arrive.
class ListBoxLines final : public ResultList {
 public:
  explicit ListBoxLines(QListWidget* box);
  ~ListBoxLines() override;
  ListBoxLines(const ListBoxLines&) = delete;
  ListBoxLines& operator=(const ListBoxLines&) = delete;

  // Throws CheckError(kUnableToInsertLine) when the box is full or the line
  // cannot be allocated.
  void append(const Finding& finding) override;

 private:
  QListWidget* box_;
  qsizetype capacity_;
  QStringList pending_;
};

// `bytes` as Windows-1251 text, up to the first byte 0.
QString DecodeLine(std::string_view bytes);

}  // namespace velkaro

#endif  // VELKARO_UI_QT_LIST_BOX_LINES_H_
