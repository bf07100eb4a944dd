// The four menus of the main window. The text after a tab in an item is the shortcut hint Qt
// shows right-aligned; the keys themselves are the window shortcuts (window_shortcuts.h).
#pragma once

#include <functional>
#include <map>

class QAction;
class QMenu;
class QMenuBar;

namespace tessaly {

struct MenuBarItems {
  std::map<int, QAction*> items;  // by menu item id
  QMenu* recents = nullptr;       // the "Recents Files" submenu, filled by the window
};

// Fills bar; onItem runs with the menu item id of a chosen item.
MenuBarItems buildMenuBar(QMenuBar& bar, const std::function<void(int)>& onItem);

}  // namespace tessaly
