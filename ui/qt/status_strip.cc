/*
 * Draws the controller's status parts on as many lines as the widget's width needs. SetParts
 * stores the parts and their joined text, then asks for new geometry. Height, size hint and
 * painting each lay the parts out again through StatusPieces, with Qt's font metrics measuring and
 * middle-eliding the text, so all three agree for a given width.
 */
#include "ui/qt/status_strip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "ui/qt/commands.h"

namespace velkaro {

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent) {
  // Fixed vertically: the height comes from heightForWidth, not from stretching.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusStrip::SetParts(const std::vector<StatusPart>& parts) {
  parts_ = parts;
  text_ = QString::fromStdString(JoinedStatus(parts));
  // A path is no markup, as Qt would take a tool tip that looks like it.
  setToolTip(PlainToolTip(text_));
  // The height for a width may have changed; update then repaints.
  updateGeometry();
  update();
}

// Two pixels more than the font's height separate the lines.
int StatusStrip::LineHeight() const { return fontMetrics().height() + 2; }

std::vector<std::vector<StatusPiece>> StatusStrip::Layout(int width) const {
  const QFontMetrics metrics = fontMetrics();
  return StatusPieces(
      parts_, width,
      [&metrics](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text));
      },
      [&metrics](const std::string& text, int room) {
        return metrics.elidedText(QString::fromStdString(text), Qt::ElideMiddle, room)
            .toStdString();
      });
}

int StatusStrip::HeightFor(int width) const {
  // Three lines at a 16-pixel font height give 3 × 18 = 54.
  return int(Layout(width).size()) * LineHeight();
}

QSize StatusStrip::sizeHint() const {
  return QSize(width(), HeightFor(width()));
}

void StatusStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const int line_height = LineHeight();
  int y = 0;
  for (const std::vector<StatusPiece>& line : Layout(width())) {
    for (const StatusPiece& piece : line) {
      // Each rectangle runs from the piece's x to the right edge and is one line high, so text is
      // clipped at the edge, never wrapped.
      painter.drawText(QRect(piece.x, y, width() - piece.x, line_height),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromStdString(piece.text));
    }
    y += line_height;
  }
}

}  // namespace velkaro
