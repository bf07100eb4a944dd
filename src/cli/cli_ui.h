// The window stand-in of the command-line front end: controls are plain values, every requester
// is answered from the command's arguments, and messages go to standard error. A message that
// reports a failure is remembered so the command can exit non-zero.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "shell/ui.h"

namespace tessaly::cli {

class CliUi : public Ui {
 public:
  explicit CliUi(std::ostream& errors);

  bool hasControl(int id) const override { return controls_.count(id) != 0; }
  int controlValue(int id) const override;
  void setControlValue(int id, int value) override;
  std::string selectedItemText(int id) const override;
  void addListItem(int id, const std::string& text) override;
  void clearList(int id) override;
  void setMenuChecked(int, bool) override {}
  void setStatusText(int, const std::string&) override {}
  int windowWidth() const override { return 800; }
  int windowHeight() const override { return 600; }
  int statusBarHeight() const override { return 20; }
  Rect controlGeometry(int id) const override;
  void setControlGeometry(int id, const Rect& geometry) override;
  void setScrollInnerSize(int, int, int) override {}
  void canvasUpdated(int) override {}

  std::string openFileRequester(const std::string& title, const std::string& defaultFile,
                                const std::string& pattern, int patternPosition) override;
  std::string openFilesRequester(const std::string& title, const std::string& defaultFile,
                                 const std::string& pattern, int patternPosition) override;
  std::string saveFileRequester(const std::string& title, const std::string& defaultFile,
                                const std::string& pattern, int patternPosition) override;
  std::string textRequester(const std::string& title, const std::string& prompt,
                            const std::string& defaultText) override;
  void messageBox(const std::string& title, const std::string& message) override;

  // Answers, keyed by the requester's title. A requester without an answer is cancelled.
  std::map<std::string, std::string> openAnswers;
  std::map<std::string, std::string> openFilesAnswers;
  std::map<std::string, std::string> saveAnswers;
  std::map<std::string, std::string> textAnswers;

  // Messages name shown wherever a command met the path actual (a temporary name of an output).
  void showPathAs(const std::string& actual, const std::string& shown) {
    pathAliases_[actual] = shown;
  }

  // Sets the value of a control as the user would before its event is dispatched.
  void userSets(int id, int value) { setControlValue(id, value); }

  // True once a message reported that the command could not do what was asked.
  bool failureReported() const { return failureReported_; }
  // The default shadow that every reset loads is needed only when shadows are drawn, so its
  // load failure is held back here and printed by the command when it matters.
  void printHeldWarnings();

 private:
  struct Control {
    int value = 0;
    Rect geometry;
    std::vector<std::string> items;
  };

  std::ostream& errors_;
  std::map<int, Control> controls_;
  bool failureReported_ = false;
  std::vector<std::string> heldWarnings_;
  std::map<std::string, std::string> pathAliases_;
};

}  // namespace tessaly::cli
