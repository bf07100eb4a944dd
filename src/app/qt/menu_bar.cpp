/*
 * Builds the main window's menus from a fixed table in which each menu is a title and a list of
 * entries. An entry is either a command id with its text, or one of two negative markers for a
 * separator or the recent-files submenu. buildMenuBar walks the table in order and adds each entry
 * to a new QMenu. It connects every command to onItem with its id and returns the actions by id
 * together with the submenu, so the caller can later check, enable or fill them.
 */
#include "app/qt/menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ids.h"

namespace tessaly {

namespace {

// Negative markers, so they must differ from every menu item id the table uses; an entry holding
// either one is neither connected nor stored in the returned map.
constexpr int kSeparator = -1;
constexpr int kRecentsSubmenu = -2;

struct MenuEntry {
  int item;
  const char* text;
};

struct MenuDefinition {
  const char* title;
  std::initializer_list<MenuEntry> entries;
};

}  // namespace

MenuBarItems buildMenuBar(QMenuBar& bar, const std::function<void(int)>& onItem) {
  const MenuDefinition menus[] = {
      {"File",
       {{menu::kNew, "New\tCtrl+N"},
        {kSeparator, nullptr},
        {menu::kOpenDocument, "Open document\tCtrl+O"},
        {kRecentsSubmenu, "Recents Files"},
        {kSeparator, nullptr},
        {menu::kSaveDocument, "Save document\tCtrl+S"},
        {menu::kSaveDocumentAs, "Save document as...\tCtrl+Shift+S"},
        {menu::kExport, "Export SpriteSheet\tCtrl+E"},
        {menu::kExportAtlas, "Export Atlas...\tCtrl+Shift+E"},
        {menu::kExportAnimation, "Export Animation..."},
        {kSeparator, nullptr},
        {menu::kOpenSeries, "Open serie of Images\tCtrl+I"},
        {menu::kOpenSpriteSheet, "Open SpriteSheet (1 image)"},
        {menu::kOpenFolder, "Open Folder of Images..."},
        {kSeparator, nullptr},
        {menu::kQuit, "Quit\tEscape"}}},
      {"Edit",
       {{menu::kCut, "Cut Current frame\tCtrl+X"},
        {menu::kCopy, "Copy Current frame\tCtrl+C"},
        {menu::kPaste, "Paste Current frame\tCtrl+V"},
        {kSeparator, nullptr},
        {menu::kDelete, "Delete Current frame\tDel"},
        {kSeparator, nullptr},
        {menu::kMirrorFrame, "Miror Frame Horizontal\tCtrl+M"},
        {menu::kMirrorSelected, "Miror All Selected Frames Horizontal"},
        {kSeparator, nullptr},
        {menu::kUndo, "Undo\tCtrl+Z"},
        {menu::kRedo, "Redo\tCtrl+Shift+Z"},
        {kSeparator, nullptr},
        {menu::kPasteBefore, "Paste Before Current Frame\tCtrl+Shift+V"},
        {menu::kSelectAll, "Select All Frames\tCtrl+A"}}},
      {"View",
       {{menu::kShowGrid, "Show Grid\tCtrl+G"},
        {kSeparator, nullptr},
        {menu::kZoomIn, "Zoom In\tCtrl+="},
        {menu::kZoomOut, "Zoom Out\tCtrl+-"},
        {menu::kActualSize, "Actual Size\tCtrl+0"},
        {menu::kZoomToFit, "Zoom to Fit"},
        {kSeparator, nullptr},
        {menu::kTimeline, "Timeline\tCtrl+T"},
        {menu::kOnionSkin, "Onion Skin"}}},
      {"Help", {{menu::kAbout, "About"}}},
  };

  MenuBarItems built;
  std::map<int, QAction*>& items = built.items;
  for (const MenuDefinition& definition : menus) {
    QMenu* menu = bar.addMenu(definition.title);
    for (const MenuEntry& entry : definition.entries) {
      if (entry.item == kSeparator) {
        menu->addSeparator();
      } else if (entry.item == kRecentsSubmenu) {
        built.recents = menu->addMenu(entry.text);
      } else {
        QAction* action = menu->addAction(entry.text);
        const int item = entry.item;
        // The lambda holds its own copies of onItem and the id, so the caller's function need not
        // outlive this call; each action's triggered signal then reports just its id.
        QObject::connect(action, &QAction::triggered, [onItem, item] { onItem(item); });
        // An id listed twice keeps only its last action in the map.
        items[item] = action;
      }
    }
  }
  // This runs after the loop and looks each id up in the map, so these three ids must appear in
  // the table above; the caller reads and sets their check marks through the returned map.
  for (const int checkable : {menu::kShowGrid, menu::kTimeline, menu::kOnionSkin})
    items[checkable]->setCheckable(true);
  return built;
}

}  // namespace tessaly
