// The real main window for the window tests: its requesters answer from queues and record what
// they were asked, and a program is started on it as at start-up.
#pragma once

#include <QApplication>
#include <QTest>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/qt/main_window.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"

namespace tessaly::testing {

class ScriptedWindow : public MainWindow {
 public:
  std::optional<std::string> fileRequester(FileRequest, const std::string& title,
                                           const std::string&, const std::string&) override {
    return answer(title);
  }
  std::optional<std::string> textRequester(const std::string& title, const std::string&,
                                           const std::string&) override {
    return answer(title);
  }
  void messageBox(const std::string& title, const std::string& text) override {
    messages.push_back({title, text});
    if (whileMessageShown) whileMessageShown();
  }
  // Answers from saveChoices (Discard once empty), or shows the real question when asked to.
  SaveChoice askToSave(const std::string& title, const std::string& text) override {
    questions.push_back({title, text});
    if (realQuestion) return MainWindow::askToSave(title, text);
    if (saveChoices.empty()) return SaveChoice::Discard;
    const SaveChoice choice = saveChoices.front();
    saveChoices.pop_front();
    return choice;
  }
  void setControlValue(int id, int value) override {
    ++valuesSet[id];
    MainWindow::setControlValue(id, value);
  }

  std::deque<std::string> answers;  // a cancel once empty
  std::vector<std::string> requesterTitles;
  std::vector<Message> messages;
  std::vector<Message> questions;
  std::deque<SaveChoice> saveChoices;
  bool realQuestion = false;
  std::function<void()> whileMessageShown;
  std::map<int, int> valuesSet;  // setControlValue calls by control id

 private:
  std::optional<std::string> answer(const std::string& title) {
    requesterTitles.push_back(title);
    if (answers.empty()) return std::nullopt;
    std::string next = answers.front();
    answers.pop_front();
    return next;
  }
};

// A program started on a scripted window that is shown and active.
struct StartedWindow {
  StartedWindow() {
    // The window keeps its settings in the test's own folder, never in the user's store.
    window.useSettingsFile(QString::fromStdString(settingsFolder.file("settings.ini")));
    window.start(program);
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
  }

  template <typename Widget>
  Widget* control(int id) const {
    return qobject_cast<Widget*>(window.control(id));
  }

  TempDir settingsFolder;
  ScriptedWindow window;
  Program program{window};
  Document& doc = program.doc;
};

}  // namespace tessaly::testing
