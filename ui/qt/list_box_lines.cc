#include "ui/qt/list_box_lines.h"

#include <QListWidget>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/result_lists.h"

namespace velkaro {
namespace {

qsizetype CapacityOf(const QListWidget* box) {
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

QString Where(const SourceFile& file, int64_t line) {
  return QStringLiteral("%1, line %2").arg(DecodeLine(file.name)).arg(line);
}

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

}  // namespace

// The sources of a box's lines, one per row, kept in step with the rows.
class LineSources final : public QObject {
 public:
  static LineSources* Of(const QListWidget& box) {
    // Found by name: the class has no meta-object of its own to cast by.
    return static_cast<LineSources*>(
        box.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
  }

  static LineSources* MadeFor(QListWidget* box) {
    LineSources* sources = Of(*box);
    return sources != nullptr ? sources : new LineSources(box);
  }

  LineSource At(int row) const {
    return row >= 0 && row < sources_.size() ? sources_[row] : LineSource();
  }

  // The sources of the rows from `first` on, which were just added.
  void Set(int first, const QList<LineSource>& sources) {
    if (first < 0 || first + sources.size() > sources_.size()) return;
    std::copy(sources.begin(), sources.end(), sources_.begin() + first);
  }

 private:
  static constexpr QLatin1StringView kName{"velkaroLineSources"};

  explicit LineSources(QListWidget* box)
      : QObject(box), sources_(box->count()) {
    setObjectName(kName);
    const QAbstractItemModel* model = box->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
              sources_.insert(first, last - first + 1, LineSource());
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
              sources_.remove(first, last - first + 1);
            });
    // The model, not the box: a box that is being destroyed resets its
    // model after its own part of the object is gone.
    connect(model, &QAbstractItemModel::modelReset, this, [this, model] {
      sources_ = QList<LineSource>(model->rowCount());
    });
  }

  QList<LineSource> sources_;
};

const SourceFile& SourceFileAt(int32_t number) {
  return SourceFiles().at(number);
}

LineSource SourceOfLine(const QListWidget& box, int row) {
  const LineSources* sources = LineSources::Of(box);
  return sources != nullptr ? sources->At(row) : LineSource();
}

QString LineToolTip(const QListWidget& box, int row) {
  const QListWidgetItem* item = box.item(row);
  if (item == nullptr) return {};
  QString tip = item->text();
  const LineSource source = SourceOfLine(box, row);
  if (source.exists()) {
    tip += u'\n' + Where(SourceFileAt(source.file), source.line);
    if (source.client_file >= 0) {
      tip += u'\n' +
             Where(SourceFileAt(source.client_file), source.client_line);
    } else if (source.client_file == LineSource::kNoFile) {
      tip += QStringLiteral("\nNo client record has this id.");
    }
  }
  // A tool tip that looks like markup would be shown as markup; the line's
  // bytes are the data's, so they are always shown as they are.
  if (Qt::mightBeRichText(tip)) tip = Qt::convertFromPlainText(tip);
  return tip;
}

QString AllLinesText(const QListWidget& box) {
  QString text;
  for (int row = 0; row < box.count(); ++row) {
    text += box.item(row)->text();
    text += u'\n';
  }
  return text;
}

ListBoxLines::ListBoxLines(QListWidget* box, QString folder)
    : box_(box),
      boxSources_(LineSources::MadeFor(box)),
      folder_(std::move(folder)),
      capacity_(CapacityOf(box)) {}

ListBoxLines::~ListBoxLines() {
  try {
    const int first = box_->count();
    box_->addItems(pending_);
    boxSources_->Set(first, sources_);
  } catch (...) {
    // Nothing may escape a destructor that runs while an error unwinds; the
    // lines are lost only when memory has run out altogether.
  }
}

void ListBoxLines::append(const Finding& finding) {
  try {
    if (box_->count() + pending_.size() >= capacity_) throw std::bad_alloc();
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
    pending_.append(DecodeLine(finding.text));
    sources_.append(source);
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

QString DecodeLine(std::string_view bytes) {
  // The window system shows a line as a zero-terminated text.
  bytes = bytes.substr(0, bytes.find('\0'));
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

}  // namespace velkaro
