// The four menus of the main window. The text after a tab in an item is the shortcut hint Qt
// shows right-aligned; the keys themselves are the window shortcuts (window_shortcuts.h).
#pragma once

#include <functional>
#include <map>

class QAction;
class QMenuBar;

namespace tessaly {

// Fills bar; onItem runs with the menu item id of a chosen item. Returns the items by id.
std::map<int, QAction*> buildMenuBar(QMenuBar& bar, const std::function<void(int)>& onItem);

}  // namespace tessaly
