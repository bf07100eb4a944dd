// The twelve window-wide keys. They must win over the focused control: Qt's line edits (inside
// every spin) claim Delete, Ctrl+X, Ctrl+C and Ctrl+V before any shortcut sees them.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace tessaly {

// Registers the keys on window; onItem runs with the menu item id of a pressed key.
void registerShortcuts(QWidget& window, const std::function<void(int)>& onItem);

// Installed on the application: for a key of the twelve typed into a widget of window, the
// focused widget's claim on the key is refused, so the window's shortcut runs (once) and the
// widget never sees the key.
class ShortcutPrecedence : public QObject {
 public:
  explicit ShortcutPrecedence(QWidget& window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
};

}  // namespace tessaly
