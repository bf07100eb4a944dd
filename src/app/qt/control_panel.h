// The tabbed control panel (control 0) with every control of its four tabs at its position,
// showing the Document's values.
#pragma once

#include <QString>
#include <functional>
#include <map>

class QTabWidget;
class QWidget;

namespace tessaly {

struct Document;

using ControlMap = std::map<int, QWidget*>;

// Builds the panel on client at (2, 2), 196 x height, adds each control to controls by id, and
// connects every user change of a control to raise(id). Programmatic changes raise nothing
// as long as the caller blocks the control's signals while setting it.
QTabWidget* buildControlPanel(QWidget& client, int height, const Document& doc,
                              ControlMap& controls, const std::function<void(int)>& raise);

}  // namespace tessaly
