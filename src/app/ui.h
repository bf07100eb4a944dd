// What the commands need of the window: controls by id, geometry, the canvases, the status bar,
// the menu check mark and the modal requesters. The Qt window implements it; tests script it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/atlas_settings.h"

namespace tessaly {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

// The answers to the question asked before work that is not saved would be lost.
enum class SaveChoice { Save, Discard, Cancel };

enum class FileRequest {
  Open,       // one file; a name that does not exist is accepted
  OpenFiles,  // several files; the directory (with a separator) and the first chosen name
  Save,       // no question before replacing a file, no extension added
  Folder,     // an existing folder, given with a separator at its end
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Controls. Setting a value or text from the program raises no control event.
  virtual bool hasControl(int id) const = 0;
  // The number of a spin, 0 or 1 for a check box or toggle, the selected index of a list
  // (-1 when none is selected).
  virtual int controlValue(int id) const = 0;
  virtual void setControlValue(int id, int value) = 0;
  // Text of the selected item of a list control; empty when none is selected.
  virtual std::string selectedItemText(int id) const = 0;
  virtual void addListItem(int id, const std::string& text) = 0;
  virtual void clearList(int id) = 0;

  virtual void setMenuChecked(int item, bool checked) = 0;
  // A menu item's text (a tab separates its shortcut) and whether it can be chosen.
  virtual void setMenuItem(int item, const std::string& text, bool enabled) = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setStatusText(int field, const std::string& text) = 0;

  // Window size: width of the client area, and height of the client area plus the menu bar,
  // less the timeline strip when it is shown.
  virtual int windowWidth() const = 0;
  virtual int windowHeight() const = 0;
  // Height of the status bar, 0 when there is none.
  virtual int statusBarHeight() const = 0;
  // Geometry of a control relative to its parent (tab page, client area or scroll area).
  virtual Rect controlGeometry(int id) const = 0;
  virtual void setControlGeometry(int id, const Rect& geometry) = 0;
  virtual void setScrollInnerSize(int id, int width, int height) = 0;
  // The canvas buffer of control id changed: show its new picture (and size).
  virtual void canvasUpdated(int id) = 0;
  // Both canvases show their pictures zoom times larger (nearest neighbour), with their marks
  // drawn over them at screen resolution when zoom is above 1.
  virtual void setCanvasZoom(int zoom) = 0;

  // Modal requesters; each gives nothing when cancelled. pattern lists "name|filters" pairs; a
  // non-empty defaultFile gives the start directory and the proposed name.
  virtual std::optional<std::string> fileRequester(FileRequest request, const std::string& title,
                                                   const std::string& defaultFile,
                                                   const std::string& pattern) = 0;
  virtual std::optional<std::string> textRequester(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& defaultText) = 0;
  // A choice of one of items in a drop-down list, current chosen at first: the index chosen, or
  // nothing when cancelled.
  virtual std::optional<int> choiceRequester(const std::string& title, const std::string& prompt,
                                             const std::vector<std::string>& items,
                                             int current) = 0;
  // What atlas settings would write, in words; called on another thread than the window's.
  using AtlasPreview = std::function<std::string(const AtlasSettings&)>;
  // The atlas dialog: every atlas setting, current at first; the settings chosen, or nothing when
  // cancelled. As the settings change it shows what preview says of them, found without
  // blocking the dialog (the answer for the latest settings wins).
  virtual std::optional<AtlasSettings> atlasRequester(const std::string& title,
                                                      const AtlasSettings& current,
                                                      const AtlasPreview& preview) = 0;
  // A CR character in text starts a new line.
  virtual void messageBox(const std::string& title, const std::string& text) = 0;
  // A modal question with the buttons Save, Discard and Cancel; Escape answers Cancel.
  virtual SaveChoice askToSave(const std::string& title, const std::string& text) = 0;

  // Shows or hides the timeline strip under the window's content; the window grows or shrinks
  // by the strip's height, so the area above it keeps its size.
  virtual void showTimeline(bool shown) = 0;

  // Long work (an export) is running; the window may show a busy cursor.
  virtual void setBusy(bool busy) { (void)busy; }

  // What the program remembers between runs (recent documents, the folders last used), by key;
  // empty when never set.
  virtual std::string setting(const std::string& key) const = 0;
  virtual void setSetting(const std::string& key, const std::string& value) = 0;
  // The "Recents Files" submenu lists paths, newest first; choosing item i runs menu item
  // menu::kRecentFirst + i.
  virtual void setRecentItems(const std::vector<std::string>& paths) = 0;
};

// Sets the control's value when the window has such a control; raises no control event.
inline void setControlIfPresent(Ui& ui, int id, int value) {
  if (ui.hasControl(id)) ui.setControlValue(id, value);
}

}  // namespace tessaly
