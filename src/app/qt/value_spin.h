// The whole-number fields of the control panel: right-aligned, arrow buttons, typed input.
#pragma once

#include <QSpinBox>

namespace tessaly {

enum class SpinRange {
  General,  // -500 .. 10000
  Alpha,    // 0 .. 255
  Delay,    // 0 .. 1000, the preview delay only
};

// A spin on page whose arrows and Up/Down keys step by 1 within its range. Text that is not a
// number within the range never becomes the value. Every change by the user, each arrow step and
// each edit of the text, emits valueChanged once.
QSpinBox* newValueSpin(QWidget* page, SpinRange range);

}  // namespace tessaly
