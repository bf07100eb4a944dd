#include "app/qt/value_spin.h"

namespace tessaly {

QSpinBox* newValueSpin(QWidget* page, SpinRange range) {
  auto* spin = new QSpinBox(page);
  switch (range) {
    case SpinRange::General:
      spin->setRange(-500, 10000);
      break;
    case SpinRange::Alpha:
      spin->setRange(0, 255);
      break;
    case SpinRange::Delay:
      spin->setRange(0, 1000);
      break;
  }
  spin->setSingleStep(1);
  spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Each edit of the text is a change of its own, not only the end of editing.
  spin->setKeyboardTracking(true);
  return spin;
}

}  // namespace tessaly
