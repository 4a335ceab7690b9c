// A list box of the window as the result list of a check, and what a list
// box keeps with each line: the record it comes from.
#ifndef VELKARO_UI_QT_LIST_BOX_LINES_H_
#define VELKARO_UI_QT_LIST_BOX_LINES_H_

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks/result_list.h"

class QListWidget;

namespace velkaro {

class LineSources;

// The dynamic property that limits how many lines a list box takes. Without
// it a box takes as many as its model can count (an int's range). Setting it
// makes a box refuse early, as a box that cannot allocate a line does.
inline constexpr char kMaxLinesProperty[] = "maxLines";

// A data file as a check named it, in the data folder the check read.
struct SourceFile {
  QString folder;    // as the window names it
  std::string name;  // "Script\Itemdata.txt"
};

// Where a line of a list box comes from. The files are numbers into a table
// of the few files the checks have read (SourceFileAt).
struct LineSource {
  static constexpr int32_t kNoFile = -1;
  static constexpr int32_t kNotAMismatch = -2;

  int64_t line = 0;         // 1-based line in `file`
  int64_t client_line = 0;  // 1-based line in `client_file`
  int32_t file = kNoFile;
  // Lines of lists 3 and 6: the client record whose name differs, or
  // kNoFile where no client record has the id. kNotAMismatch elsewhere.
  int32_t client_file = kNotAMismatch;

  bool exists() const { return file >= 0; }
};

// The file that a LineSource's number stands for.
const SourceFile& SourceFileAt(int32_t number);

// The source of the line in `row`; none for a line that no check added.
//
// A box keeps its lines' sources in one array beside its rows, in step with
// them as lines are added, removed or cleared, rather than in each line's
// item: an item takes a further value only with a model notification and
// allocations of its own, which would cost more than the line itself.
LineSource SourceOfLine(const QListWidget& box, int row);

// The tool tip of a line: the whole line, then where it comes from
// ("Script\Itemdata.txt, line 12"), for a mismatch also the client's record.
QString LineToolTip(const QListWidget& box, int row);

// Every line of `box`, each followed by LF: what "Copy all lines" puts on
// the clipboard and "Save lines as…" writes (as UTF-8).
QString AllLinesText(const QListWidget& box);

// Appends the lines of one check to `box`, each with its source in `folder`.
// Each line's bytes are shown as Windows-1251 text up to its first byte 0.
// Lines are held back and added in one go when the adapter goes, so a box
// that takes 10,000 lines lays itself out once, not 10,000 times; lines
// appended before an error still arrive.
class ListBoxLines final : public ResultList {
 public:
  explicit ListBoxLines(QListWidget* box, QString folder = {});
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

  QListWidget* box_;
  LineSources* boxSources_;
  QString folder_;
  qsizetype capacity_;
  QStringList pending_;
  QList<LineSource> sources_;
  LastFile lastFile_, lastClientFile_;
};

// `bytes` as Windows-1251 text, up to the first byte 0.
QString DecodeLine(std::string_view bytes);

}  // namespace velkaro

#endif  // VELKARO_UI_QT_LIST_BOX_LINES_H_
