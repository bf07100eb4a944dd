// What the window remembers between runs: the documents opened or saved lately, listed in the
// "Recents Files" submenu, and the folder each kind of file was last chosen in, where its file
// requester starts next time.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct Program;
class Ui;

// The kinds of file a requester asks for, each remembering its own folder.
enum class FileKind { Document, SheetImage, SeriesImage, ExportedSheet, Shadow };

// The recent documents, newest first, at most menu::kRecentCount.
std::vector<std::string> recentDocuments(const Ui& ui);
// path becomes the newest recent document, and the submenu shows the list.
void rememberDocument(Ui& ui, const std::string& path);
// path leaves the list, and the submenu shows the list.
void forgetDocument(Ui& ui, const std::string& path);
// The submenu shows the list as remembered.
void showRecentDocuments(Ui& ui);

// The folder a requester for kind starts in (ending in a separator), or "" when none is known.
std::string lastFolder(const Ui& ui, FileKind kind);
// The folder of chosen becomes the one a requester for kind starts in.
void rememberFolder(Ui& ui, FileKind kind, const std::string& chosen);

}  // namespace tessaly
