// A list box as the result list of a check: its lines arrive with the
// records they come from, which a line's tool tip names and a double-click
// opens.
#ifndef VELKARO_UI_QT_LIST_BOX_LINES_H_
#define VELKARO_UI_QT_LIST_BOX_LINES_H_

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "checks/finding.h"
#include "ui/qt/list_box.h"

namespace velkaro {

// The dynamic property that limits how many lines a list box takes. Without
// it a box takes as many as its model can count (an int's range). Setting it
// makes a box refuse early, as a box that cannot allocate a line does.
inline constexpr char kMaxLinesProperty[] = "maxLines";

// A data file as a check named it, in the data folder the check read.
struct SourceFile {
  QString folder;    // as the window names it
  std::string name;  // "Script\Itemdata.txt"
};

// The file that a LineSource's number stands for.
const SourceFile& SourceFileAt(int32_t number);

// The warnings of a record's line, their texts joined by "\n" (Windows-1251),
// empty when it has none.
using WarningLookup =
    std::function<std::string(const SourceFile& file, int64_t line)>;

// The tool tip of a line: the whole line, then where it comes from
// ("Script\Itemdata.txt, line 12"), for a mismatch also the client's record,
// then the warnings of its records. Empty for a row that does not exist.
QString LineToolTip(const ListBox& box, int row,
                    const WarningLookup& warnings = {});

// Every line of `box`, each followed by LF: what "Copy all lines" puts on
// the clipboard and "Save lines as…" writes (as UTF-8).
QString AllLinesText(const ListBox& box);

// Appends the lines of one check to `box`, each with its source in `folder`.
// Each line's bytes are shown as Windows-1251 text up to its first byte 0.
// Lines are held back and added in one go when the adapter goes, so a box
// that takes 10,000 lines hears of them once, not 10,000 times; lines
// appended before an error still arrive.
class ListBoxLines final : public ResultList {
 public:
  explicit ListBoxLines(ListBox* box, QString folder = {});
  ~ListBoxLines() override;
  ListBoxLines(const ListBoxLines&) = delete;
  ListBoxLines& operator=(const ListBoxLines&) = delete;

  // Throws CheckError(kUnableToInsertLine) when the box is full or the line
  // cannot be allocated.
  void append(const Finding& finding) override;

 private:
  // The last file looked up, kept apart for the script's and the client's
  // side: lines come in runs from one file on each side, and a mismatch
  // names one of each.
  struct LastFile {
    std::string name;
    int32_t number = LineSource::kNoFile;
  };

  int32_t FileNumber(std::string_view name, LastFile& last);

  ListBoxModel* lines_;
  QString folder_;
  qsizetype capacity_;
  LastFile lastFile_, lastClientFile_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_LIST_BOX_LINES_H_
