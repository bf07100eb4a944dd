/*
 * Lays six plain-text labels side by side, four with fixed widths and two splitting what is left,
 * and places them again on every resize.
 */
#include "app/qt/status_fields.h"

#include <QLabel>

namespace tessaly {

namespace {

constexpr std::array<int, StatusFields::kFieldCount> kFixedWidths = {90, 300, 100, 0, 0, 200};
// Must equal the sum of the non-zero widths above (690); the zeros at indices 3 and 4 are replaced
// by the shared width.
constexpr int kFixedTotal = 90 + 300 + 100 + 200;

}  // namespace

StatusFields::StatusFields(QWidget* parent) : QWidget(parent) {
  for (QLabel*& label : fields_) {
    label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
  }
  placeFields();
}

void StatusFields::setText(int field, const QString& text) {
  if (field >= 0 && field < kFieldCount) fields_[static_cast<std::size_t>(field)]->setText(text);
}

QSize StatusFields::sizeHint() const {
  // Width 0, so the strip never asks the window to grow; the height is one label's.
  return {0, fields_[0]->sizeHint().height()};
}

QSize StatusFields::minimumSizeHint() const {
  return sizeHint();
}

void StatusFields::resizeEvent(QResizeEvent*) {
  placeFields();
}

void StatusFields::placeFields() {
  // E.g. width 890 gives (890 - 690) / 2 = 100 for each of fields 3 and 4; at width 690 or less
  // they get 0 and the last field runs past the edge.
  const int shared = width() > kFixedTotal ? (width() - kFixedTotal) / 2 : 0;
  int x = 0;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const int fieldWidth = (i == 3 || i == 4) ? shared : kFixedWidths[i];
    fields_[i]->setGeometry(x, 0, fieldWidth, height());
    x += fieldWidth;
  }
}

}  // namespace tessaly
