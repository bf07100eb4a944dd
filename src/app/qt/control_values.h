// Reading and setting the value of a panel control whatever its kind: the number of a spin,
// 0 or 1 for a check box or toggle, the selected index of a drop-down list or list.
#pragma once

#include <string>

class QWidget;

namespace tessaly {

// 0 for a control without a value (push button, panel, canvas, scroll area); -1 for a list
// without a selection.
int valueOfControl(const QWidget& control);
// Raises no control event. A list given an index outside its items has no selection.
void showControlValue(QWidget& control, int value);
// The text of the selected item of a list or drop-down list; empty when none is selected.
std::string selectedTextOf(const QWidget& control);
// Adds an item at the end of a list or drop-down list, or empties it (a drop-down then selects
// its first item as it comes); both raise no control event.
void addItemTo(QWidget& control, const std::string& text);
void clearItemsOf(QWidget& control);

}  // namespace tessaly
