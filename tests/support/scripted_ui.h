// A window stand-in for core tests: controls are plain values, requesters answer from queues
// (an empty queue answers nothing, a cancel), and every message and requester call is recorded.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ui.h"

namespace tessaly::testing {

struct RequesterCall {
  // "open", "openFiles", "save", "text", "choice" (the items joined by "|"), "atlas" (the preview
  // of the settings offered as prompt, their page file as default)
  std::string kind;
  std::string title;
  std::string patternOrPrompt;
  std::string defaultText;
};

struct Message {
  std::string title;
  std::string text;
  bool operator==(const Message&) const = default;
};
// Shows a message as its words when a test fails.
inline void PrintTo(const Message& message, std::ostream* out) {
  *out << '"' << message.title << "\": \"" << message.text << '"';
}

class ScriptedUi : public Ui {
 public:
  struct Control {
    int value = 0;
    Rect geometry;
    std::vector<std::string> items;  // list controls
  };

  // Adds every control of the main window with its first geometry and value 0 (lists 25, 39 and
  // 42 select item 0). Without it the window has no controls, as at start-up.
  void addWindowControls();
  void addControl(int id, const Rect& geometry = {});

  bool hasControl(int id) const override { return controls.count(id) != 0; }
  int controlValue(int id) const override;
  void setControlValue(int id, int value) override;
  std::string selectedItemText(int id) const override;
  void addListItem(int id, const std::string& text) override;
  void clearList(int id) override;
  void setMenuChecked(int item, bool checked) override { menuChecked[item] = checked; }
  void setMenuItem(int item, const std::string& text, bool enabled) override {
    menuItems[item] = {text, enabled};
  }
  void setTitle(const std::string& text) override { title = text; }
  void setStatusText(int field, const std::string& text) override;
  int windowWidth() const override { return width; }
  int windowHeight() const override { return height; }
  int statusBarHeight() const override { return statusHeight; }
  Rect controlGeometry(int id) const override;
  void setControlGeometry(int id, const Rect& geometry) override;
  void setScrollInnerSize(int id, int w, int h) override { scrollInner[id] = Rect{0, 0, w, h}; }
  void canvasUpdated(int id) override { ++canvasUpdates[id]; }
  void setCanvasZoom(int zoom) override { canvasZoom = zoom; }

  std::optional<std::string> fileRequester(FileRequest request, const std::string& title,
                                           const std::string& defaultFile,
                                           const std::string& pattern) override;
  std::optional<std::string> textRequester(const std::string& title, const std::string& prompt,
                                           const std::string& defaultText) override;
  // Answers from choiceAnswers; cancelled once it is empty.
  std::optional<int> choiceRequester(const std::string& title, const std::string& prompt,
                                     const std::vector<std::string>& items, int current) override;
  // Answers from atlasAnswers, each given the settings offered; cancelled once it is empty.
  std::optional<AtlasSettings> atlasRequester(const std::string& title,
                                              const AtlasSettings& current,
                                              const AtlasPreview& preview) override;
  void messageBox(const std::string& title, const std::string& text) override;
  // Answers from saveChoices; Discard once it is empty, so scripts that do not expect the
  // question go on as if there were none.
  SaveChoice askToSave(const std::string& title, const std::string& text) override;
  void setBusy(bool busy) override { busyCalls.push_back(busy); }
  void showTimeline(bool shown) override { timelineShown = shown; }
  std::string setting(const std::string& key) const override {
    const auto found = settings.find(key);
    return found == settings.end() ? std::string() : found->second;
  }
  void setSetting(const std::string& key, const std::string& value) override {
    settings[key] = value;
  }
  void setRecentItems(const std::vector<std::string>& paths) override { recentItems = paths; }

  // The user sets a control (no event is raised here; the test dispatches one).
  void userSets(int id, int value) { controls[id].value = value; }

  std::map<int, Control> controls;
  std::map<int, bool> menuChecked;
  struct MenuItem {
    std::string text;
    bool enabled = true;
  };
  std::map<int, MenuItem> menuItems;
  std::string title;
  std::array<std::string, 6> statusTexts;
  std::map<int, Rect> scrollInner;
  std::map<int, int> canvasUpdates;
  int canvasZoom = 1;
  int width = 640;
  int height = 480;
  int statusHeight = 20;

  std::deque<std::string> openAnswers;
  std::deque<std::string> openFilesAnswers;
  std::deque<std::string> folderAnswers;
  std::deque<std::string> saveAnswers;
  std::deque<std::string> textAnswers;
  std::deque<int> choiceAnswers;
  std::deque<std::function<std::optional<AtlasSettings>(const AtlasSettings& offered)>>
      atlasAnswers;
  std::vector<AtlasSettings> atlasOffers;  // what the atlas dialog offered, call by call
  std::vector<RequesterCall> requests;
  std::vector<Message> messages;
  std::deque<SaveChoice> saveChoices;
  std::vector<Message> questions;
  std::vector<bool> busyCalls;
  bool timelineShown = false;
  std::map<std::string, std::string> settings;  // what a real window keeps between runs
  std::vector<std::string> recentItems;         // the "Recents Files" submenu
};

}  // namespace tessaly::testing
