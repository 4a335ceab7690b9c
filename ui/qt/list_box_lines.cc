#include "ui/qt/list_box_lines.h"

#include <QList>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <new>

#include "checks/errors.h"
#include "checks/list_info.h"
#include "ui/window_behaviour.h"

namespace velkaro {
namespace {

qsizetype CapacityOf(const ListBox* box) {
  bool limited = false;
  const qlonglong limit = box->property(kMaxLinesProperty).toLongLong(&limited);
  if (limited) return qsizetype(limit);
  return std::numeric_limits<int>::max();
}

// The files the checks have read, numbered in the order first seen. A few
// per data folder: lines keep a number, not a copy of the name.
QList<SourceFile>& SourceFiles() {
  static QList<SourceFile> files;
  return files;
}

}  // namespace

const SourceFile& SourceFileAt(int32_t number) {
  return SourceFiles().at(number);
}

QString LineToolTip(const ListBox& box, int row,
                    const WarningLookup& warnings) {
  if (row < 0 || row >= box.Count()) return {};
  QString tip = box.Line(row);
  const LineSource source = box.SourceOf(row);
  if (source.exists()) {
    const SourceFile& file = SourceFileAt(source.file);
    RecordSource client;
    std::string texts;
    if (warnings) texts = warnings(file, source.line);
    if (source.client_file >= 0) {
      const SourceFile& clientFile = SourceFileAt(source.client_file);
      client = {clientFile.name, source.client_line};
      if (warnings) {
        const std::string more = warnings(clientFile, source.client_line);
        if (!texts.empty() && !more.empty()) texts += '\n';
        texts += more;
      }
    }
    tip += u'\n' + QString::fromStdString(LineSourceToolTip(
                        {file.name, source.line},
                        source.client_file != LineSource::kNotAMismatch,
                        client, texts));
  }
  // A tool tip that looks like markup would be shown as markup; the line's
  // bytes are the data's, so they are always shown as they are.
  if (Qt::mightBeRichText(tip)) tip = Qt::convertFromPlainText(tip);
  return tip;
}

QString AllLinesText(const ListBox& box) {
  const ListBoxModel& lines = *box.Lines();
  qsizetype size = 0;
  for (int row = 0; row < lines.rowCount(); ++row) {
    size += qsizetype(lines.LineBytes(row).size()) + 1;
  }
  QString text;
  text.reserve(size);
  for (int row = 0; row < lines.rowCount(); ++row) {
    text += lines.Line(row);
    text += u'\n';
  }
  return text;
}

ListBoxLines::ListBoxLines(ListBox* box, QString folder)
    : lines_(box->Lines()),
      folder_(std::move(folder)),
      capacity_(CapacityOf(box)) {}

ListBoxLines::~ListBoxLines() {
  try {
    lines_->AddHeld();
  } catch (...) {
    // Nothing may escape a destructor that runs while an error unwinds; the
    // lines are lost only when memory has run out altogether.
  }
}

void ListBoxLines::append(const Finding& finding) {
  try {
    if (lines_->rowCount() + lines_->HeldCount() >= capacity_) {
      throw std::bad_alloc();
    }
    LineSource source;
    if (finding.source.exists()) {
      source.file = FileNumber(finding.source.file, lastFile_);
      source.line = finding.source.line;
      if (IsMismatchList(finding.list)) {
        source.client_file = finding.client.exists()
                                 ? FileNumber(finding.client.file,
                                              lastClientFile_)
                                 : LineSource::kNoFile;
        source.client_line = finding.client.line;
      }
    }
    lines_->Hold(finding.text, source);
  } catch (const std::bad_alloc&) {
    throw CheckError(kUnableToInsertLine);
  }
}

int32_t ListBoxLines::FileNumber(std::string_view name, LastFile& last) {
  if (last.number >= 0 && name == last.name) return last.number;
  QList<SourceFile>& files = SourceFiles();
  const auto found =
      std::find_if(files.cbegin(), files.cend(), [&](const SourceFile& f) {
        return f.name == name && f.folder == folder_;
      });
  last = {std::string(name), int32_t(found - files.cbegin())};
  if (found == files.cend()) files.append({folder_, std::string(name)});
  return last.number;
}

}  // namespace velkaro
