#include "ui/qt/status_strip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace velkaro {
namespace {

constexpr char kGap[] = "    ";     // between parts, as the joined text has
constexpr char16_t kDot[] = u" \u00b7 ";  // within a part
// The least the folder's part keeps of its width where it gives way.
constexpr int kFolderLeast = 160;

}  // namespace

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusStrip::SetParts(const std::vector<StatusPart>& parts) {
  parts_ = parts;
  text_ = QString::fromStdString(JoinedStatus(parts));
  // A path is no markup, as Qt would take a tool tip that looks like it.
  setToolTip(Qt::mightBeRichText(text_) ? Qt::convertFromPlainText(text_) : text_);
  updateGeometry();
  update();
}

int StatusStrip::LineHeight() const { return fontMetrics().height() + 2; }

std::vector<std::vector<StatusStrip::Piece>> StatusStrip::Layout(int width) const {
  const QFontMetrics metrics = fontMetrics();
  const int gap = metrics.horizontalAdvance(QString::fromLatin1(kGap));
  width = std::max(width, 1);
  std::vector<std::vector<Piece>> lines(1);
  int x = 0;
  // Places a unit that is never cut; a new line where it does not fit.
  const auto place = [&](const QString& text, int spacing) {
    const int w = metrics.horizontalAdvance(text);
    if (!lines.back().empty() && x + spacing + w > width) {
      lines.emplace_back();
      x = 0;
    } else if (!lines.back().empty()) {
      x += spacing;
    }
    lines.back().push_back({text, x});
    x += w;
  };
  const QString dot = QString::fromUtf16(kDot);
  const auto place_part = [&](const QString& text) {
    if (metrics.horizontalAdvance(text) <= width) {
      place(text, gap);
      return;
    }
    // Wider than a line: broken after its dots, each piece whole.
    const QStringList pieces = text.split(dot);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      const QString piece = pieces[i] + (i + 1 < pieces.size() ? dot.trimmed() : QString());
      place(piece, i == 0 ? gap : metrics.horizontalAdvance(u' '));
    }
  };
  size_t first = 0;
  if (!parts_.empty() && parts_[0].kind == StatusPart::Kind::kFolder) {
    const QString folder = QString::fromStdString(parts_[0].text);
    int room = metrics.horizontalAdvance(folder);
    // What follows the folder on its line if the folder took its least.
    if (parts_.size() > 1) {
      const QString next = QString::fromStdString(parts_[1].text);
      const int next_width = metrics.horizontalAdvance(next);
      const int least = std::min(room, kFolderLeast);
      if (room + gap + next_width > width && least + gap + next_width <= width) {
        room = width - gap - next_width;
      }
    }
    room = std::min(room, width);
    const QString shown = metrics.elidedText(folder, Qt::ElideMiddle, room);
    lines.back().push_back({shown, 0});
    x = metrics.horizontalAdvance(shown);
    first = 1;
  }
  for (size_t i = first; i < parts_.size(); ++i) {
    place_part(QString::fromStdString(parts_[i].text));
  }
  return lines;
}

int StatusStrip::HeightFor(int width) const {
  return int(Layout(width).size()) * LineHeight();
}

QStringList StatusStrip::ShownLines() const {
  QStringList shown;
  const QFontMetrics metrics = fontMetrics();
  for (const std::vector<Piece>& line : Layout(width())) {
    QString text;
    for (const Piece& piece : line) {
      // Spaces standing in for the room between pieces.
      while (metrics.horizontalAdvance(text) < piece.x) text += u' ';
      text += piece.text;
    }
    shown << text;
  }
  return shown;
}

QSize StatusStrip::sizeHint() const {
  return QSize(width(), HeightFor(width()));
}

void StatusStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const int line_height = LineHeight();
  int y = 0;
  for (const std::vector<Piece>& line : Layout(width())) {
    for (const Piece& piece : line) {
      painter.drawText(QRect(piece.x, y, width() - piece.x, line_height),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       piece.text);
    }
    y += line_height;
  }
}

}  // namespace velkaro
