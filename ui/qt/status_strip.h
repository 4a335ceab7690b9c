// The window's status line: the controller's parts (StatusPart) laid out on
// as many lines as the width needs, each part whole (a part wider than a
// line breaks after one of its " · "); the folder's path gives way first,
// shortened in its middle, so that it shares its line with what follows.
// No count is ever cut.
#ifndef VELKARO_UI_QT_STATUS_STRIP_H_
#define VELKARO_UI_QT_STATUS_STRIP_H_

#include <QString>
#include <QWidget>
#include <vector>

#include "ui/window_arithmetic.h"
#include "ui/window_behaviour.h"

namespace velkaro {

class StatusStrip final : public QWidget {
  Q_OBJECT

 public:
  explicit StatusStrip(QWidget* parent = nullptr);

  void SetParts(const std::vector<StatusPart>& parts);
  // The parts on one line, as the controller joins them.
  QString text() const { return text_; }
  Qt::TextFormat textFormat() const { return Qt::PlainText; }

  // How high the parts are laid out in `width` pixels.
  int HeightFor(int width) const;
  int LineHeight() const;
  // Each line's pieces as drawn in the widget's width, the folder
  // shortened where it is.
  std::vector<std::vector<StatusPiece>> Pieces() const { return Layout(width()); }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return HeightFor(width); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Each line's pieces, placed for `width` (StatusPieces).
  std::vector<std::vector<StatusPiece>> Layout(int width) const;

  std::vector<StatusPart> parts_;
  QString text_;
};

}  // namespace velkaro

#endif  // VELKARO_UI_QT_STATUS_STRIP_H_
