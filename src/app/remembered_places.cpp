/*
 * Keeps the recent-document list and each file kind's last folder in the Ui's settings as text
 * under fixed keys. The recent list is one newline-joined string. recentDocuments parses it back.
 * rememberDocument and forgetDocument each read the list, edit it, then write both the setting and
 * the submenu through storeRecent, so the two agree after either call.
 */
#include "app/remembered_places.h"

#include <algorithm>
#include <sstream>

#include "app/ids.h"
#include "app/ui.h"
#include "files/path_text.h"

namespace tessaly {

namespace {

constexpr const char* kRecentKey = "recentDocuments";

// Paths are kept one per line: no file name the program writes holds a line break.
std::string joined(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths)
    text += (text.empty() ? "" : "\n") + path;
  return text;
}

void storeRecent(Ui& ui, const std::vector<std::string>& paths) {
  ui.setSetting(kRecentKey, joined(paths));
  ui.setRecentItems(paths);
}

std::string folderKey(FileKind kind) {
  switch (kind) {
    case FileKind::Document:
      return "folders/document";
    case FileKind::SheetImage:
      return "folders/sheetImage";
    case FileKind::SeriesImage:
      return "folders/seriesImage";
    case FileKind::ExportedSheet:
      return "folders/exportedSheet";
    case FileKind::Shadow:
      break;
  }
  // Shadow, and any value outside the listed kinds, fall through to the shadow key.
  return "folders/shadow";
}

}  // namespace

std::vector<std::string> recentDocuments(const Ui& ui) {
  std::vector<std::string> paths;
  std::istringstream lines(ui.setting(kRecentKey));
  for (std::string line; std::getline(lines, line);) {
    // Blank lines are skipped, and non-blank lines beyond the first menu::kRecentCount are
    // dropped.
    if (!line.empty() && paths.size() < std::size_t(menu::kRecentCount)) paths.push_back(line);
  }
  return paths;
}

void rememberDocument(Ui& ui, const std::string& path) {
  std::vector<std::string> paths = recentDocuments(ui);
  // Removing the path first keeps it from being listed twice: reopening the third of five moves it
  // to the front and still leaves five.
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  paths.insert(paths.begin(), path);
  if (paths.size() > std::size_t(menu::kRecentCount)) paths.resize(menu::kRecentCount);
  storeRecent(ui, paths);
}

void forgetDocument(Ui& ui, const std::string& path) {
  std::vector<std::string> paths = recentDocuments(ui);
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
  storeRecent(ui, paths);
}

void showRecentDocuments(Ui& ui) {
  ui.setRecentItems(recentDocuments(ui));
}

std::string lastFolder(const Ui& ui, FileKind kind) {
  return ui.setting(folderKey(kind));
}

void rememberFolder(Ui& ui, FileKind kind, const std::string& chosen) {
  const std::string folder = directoryPart(chosen);
  // When directoryPart gives an empty folder, the folder remembered before is kept.
  if (!folder.empty()) ui.setSetting(folderKey(kind), folder);
}

}  // namespace tessaly
