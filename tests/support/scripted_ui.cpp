#include "support/scripted_ui.h"

#include "app/animation_choice.h"
#include "app/ids.h"

namespace tessaly::testing {

namespace {

// Answers come out in the order they were queued; an empty queue yields nullopt instead of
// failing.
template <typename Answer>
std::optional<Answer> take(std::deque<Answer>& answers) {
  if (answers.empty()) return std::nullopt;
  Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace

void ScriptedUi::addControl(int id, const Rect& geometry) {
  controls[id].geometry = geometry;
}

void ScriptedUi::addWindowControls() {
  // These controls get addControl's default geometry and no items.
  for (int id : {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 17, 18, 19,
                 21, 22, 23, 24, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37}) {
    addControl(id);
  }
  addControl(control::kSheetList, Rect{0, 245, 186, 80});
  addControl(control::kCentreMode, Rect{5, 105, 75, 20});
  controls[control::kCentreMode].items = {"Offset", "Center Up", "Center collision"};
  addControl(control::kExportMode, Rect{5, 35, 100, 20});
  controls[control::kExportMode].items = {"Nothing", "Crop the image", "Resize The image"};
  addControl(control::kAnimationChoice, Rect{5, 235, 176, 20});
  controls[control::kAnimationChoice].items = {kRangeEntry};
  // The sheet list starts with no selection, the same -1 that clearList leaves.
  controls[control::kSheetList].value = -1;
  // These sizes follow height as it is when this runs. With height 600 the panel is 480 tall and
  // the scroll area is 600 - 256 - 130 = 214 tall.
  addControl(control::kPanel, Rect{2, 2, 196, height - 120});
  addControl(control::kPreviewCanvas, Rect{200, 2, 256, 256});
  addControl(control::kScrollArea, Rect{200, 64 + 12, 300, height - 256 - 130});
  addControl(control::kSheetCanvas, Rect{10, 10, 256, 256});
}

int ScriptedUi::controlValue(int id) const {
  const auto found = controls.find(id);
  return found == controls.end() ? 0 : found->second.value;
}

void ScriptedUi::setControlValue(int id, int value) {
  const auto found = controls.find(id);
  if (found != controls.end()) found->second.value = value;
}

std::string ScriptedUi::selectedItemText(int id) const {
  const auto found = controls.find(id);
  if (found == controls.end()) return {};
  const Control& c = found->second;
  // A value of -1 or one past the items means no selection, so the text is empty.
  if (c.value < 0 || static_cast<std::size_t>(c.value) >= c.items.size()) return {};
  return c.items[static_cast<std::size_t>(c.value)];
}

void ScriptedUi::addListItem(int id, const std::string& text) {
  const auto found = controls.find(id);
  if (found != controls.end()) found->second.items.push_back(text);
}

void ScriptedUi::clearList(int id) {
  const auto found = controls.find(id);
  if (found == controls.end()) return;
  found->second.items.clear();
  // Resetting the value keeps selectedItemText from indexing a list that is now empty.
  found->second.value = -1;
}

void ScriptedUi::setStatusText(int field, const std::string& text) {
  // A field outside statusTexts is ignored, not added.
  if (field >= 0 && field < static_cast<int>(statusTexts.size())) {
    statusTexts[static_cast<std::size_t>(field)] = text;
  }
}

Rect ScriptedUi::controlGeometry(int id) const {
  const auto found = controls.find(id);
  return found == controls.end() ? Rect{} : found->second.geometry;
}

void ScriptedUi::setControlGeometry(int id, const Rect& geometry) {
  const auto found = controls.find(id);
  if (found != controls.end()) found->second.geometry = geometry;
}

std::optional<std::string> ScriptedUi::fileRequester(FileRequest request, const std::string& title,
                                                     const std::string& defaultFile,
                                                     const std::string& pattern) {
  switch (request) {
    case FileRequest::Open:
      requests.push_back({"open", title, pattern, defaultFile});
      return take(openAnswers);
    case FileRequest::OpenFiles:
      requests.push_back({"openFiles", title, pattern, defaultFile});
      return take(openFilesAnswers);
    case FileRequest::Folder:
      requests.push_back({"folder", title, pattern, defaultFile});
      return take(folderAnswers);
    case FileRequest::Save:
      break;
  }
  // Save leaves the switch and is handled here, as is any request value outside the listed cases.
  requests.push_back({"save", title, pattern, defaultFile});
  return take(saveAnswers);
}

std::optional<std::string> ScriptedUi::textRequester(const std::string& title,
                                                     const std::string& prompt,
                                                     const std::string& defaultText) {
  requests.push_back({"text", title, prompt, defaultText});
  return take(textAnswers);
}

std::optional<int> ScriptedUi::choiceRequester(const std::string& title, const std::string& prompt,
                                               const std::vector<std::string>& items, int current) {
  std::string listed;
  for (const std::string& item : items)
    listed += (listed.empty() ? "" : "|") + item;
  // The record shows the prompt with the current index and the items joined by "|". For example,
  // items {"a", "b"} with current 1 give "Pick [1]" and "a|b".
  requests.push_back({"choice", title, prompt + " [" + std::to_string(current) + "]", listed});
  return take(choiceAnswers);
}

std::optional<AtlasSettings> ScriptedUi::atlasRequester(const std::string& title,
                                                        const AtlasSettings& current,
                                                        const AtlasPreview& preview) {
  // The record holds the preview text for the offered settings, and atlasOffers keeps the settings
  // themselves. Each queued answer is called with the current settings, and its result is
  // returned.
  requests.push_back({"atlas", title, preview(current), current.pageFile});
  atlasOffers.push_back(current);
  if (atlasAnswers.empty()) return std::nullopt;
  const auto answer = std::move(atlasAnswers.front());
  atlasAnswers.pop_front();
  return answer(current);
}

void ScriptedUi::messageBox(const std::string& title, const std::string& text) {
  messages.push_back({title, text});
}

SaveChoice ScriptedUi::askToSave(const std::string& title, const std::string& text) {
  questions.push_back({title, text});
  // With no queued choice, the question is answered Discard.
  if (saveChoices.empty()) return SaveChoice::Discard;
  const SaveChoice choice = saveChoices.front();
  saveChoices.pop_front();
  return choice;
}

}  // namespace tessaly::testing
