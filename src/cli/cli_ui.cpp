#include "cli/cli_ui.h"

#include <algorithm>
#include <string_view>

#include "shell/ids.h"

namespace tessaly::cli {

namespace {

constexpr std::string_view kShadowFailurePrefix = "Unable to load the shadow (";

std::string answerFor(const std::map<std::string, std::string>& answers, const std::string& title) {
  const auto found = answers.find(title);
  return found == answers.end() ? std::string() : found->second;
}

// A CR starts a new line in a message box; on a terminal that is a line feed.
std::string withLineFeeds(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

}  // namespace

CliUi::CliUi(std::ostream& errors) : errors_(errors) {
  for (int id : {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 17, 18, 19,
                 21, 22, 23, 24, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37}) {
    controls_[id];
  }
  controls_[control::kPanel].geometry = Rect{2, 2, 196, 480};
  controls_[control::kSheetList].value = -1;
  controls_[control::kCentreMode].items = {"Offset", "Center Up", "Center collision"};
  controls_[control::kExportMode].items = {"Nothing", "Crop the image", "Resize The image"};
  controls_[control::kPreviewCanvas].geometry = Rect{200, 2, 256, 256};
  controls_[control::kScrollArea].geometry = Rect{200, 76, 300, 214};
  controls_[control::kSheetCanvas].geometry = Rect{10, 10, 256, 256};
}

int CliUi::controlValue(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? 0 : found->second.value;
}

void CliUi::setControlValue(int id, int value) {
  const auto found = controls_.find(id);
  if (found != controls_.end()) found->second.value = value;
}

std::string CliUi::selectedItemText(int id) const {
  const auto found = controls_.find(id);
  if (found == controls_.end()) return {};
  const Control& c = found->second;
  if (c.value < 0 || static_cast<std::size_t>(c.value) >= c.items.size()) return {};
  return c.items[static_cast<std::size_t>(c.value)];
}

void CliUi::addListItem(int id, const std::string& text) {
  const auto found = controls_.find(id);
  if (found != controls_.end()) found->second.items.push_back(text);
}

void CliUi::clearList(int id) {
  const auto found = controls_.find(id);
  if (found == controls_.end()) return;
  found->second.items.clear();
  found->second.value = -1;
}

Rect CliUi::controlGeometry(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? Rect{} : found->second.geometry;
}

void CliUi::setControlGeometry(int id, const Rect& geometry) {
  const auto found = controls_.find(id);
  if (found != controls_.end()) found->second.geometry = geometry;
}

std::string CliUi::openFileRequester(const std::string& title, const std::string&,
                                     const std::string&, int) {
  return answerFor(openAnswers, title);
}

std::string CliUi::openFilesRequester(const std::string& title, const std::string&,
                                      const std::string&, int) {
  return answerFor(openFilesAnswers, title);
}

std::string CliUi::saveFileRequester(const std::string& title, const std::string&,
                                     const std::string&, int) {
  return answerFor(saveAnswers, title);
}

std::string CliUi::textRequester(const std::string& title, const std::string&, const std::string&) {
  return answerFor(textAnswers, title);
}

void CliUi::messageBox(const std::string& title, const std::string& message) {
  std::string text = message;
  for (const auto& [actual, shown] : pathAliases_) {
    for (std::size_t at = text.find(actual); at != std::string::npos;
         at = text.find(actual, at + shown.size())) {
      text.replace(at, actual.size(), shown);
    }
  }
  const std::string line = title + ": " + withLineFeeds(text);
  if (title == "Error" && text.starts_with(kShadowFailurePrefix)) {
    heldWarnings_.push_back(line);
    return;
  }
  // Every other message the commands driven here can show (no images found, a frame size out
  // of range, a failed crop or resize) means the result is not what was asked for.
  failureReported_ = true;
  errors_ << "tessaly-cli: " << line << '\n';
}

void CliUi::printHeldWarnings() {
  for (const std::string& line : heldWarnings_)
    errors_ << "tessaly-cli: warning: " << line << '\n';
  heldWarnings_.clear();
}

}  // namespace tessaly::cli
