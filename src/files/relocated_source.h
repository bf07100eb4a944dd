// Finding a source that a document names by a path that no longer exists, under the document's
// own folder: a document moved or copied together with its art folder (to another place, another
// machine, another home folder) still finds its sheet image or image folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// What a source path must name to be taken.
enum class SourceKind { File, Folder };

// The first of folder/C for C the last k components of stored, k from all of them down to 1, that
// exists as kind (a regular file, or a folder; links followed); none when no candidate does.
// Components are separated by "/" or "\" (a document written on another system); empty and "."
// components are left out, and no candidate takes a ".." component, so every one lies under
// folder; nor one longer than the system opens. A folder is also found as folder itself when their
// last components are the same name (a document kept inside its image folder). The path found is
// folder's absolute path joined with the components.
std::optional<std::string> relocatedSource(std::string_view stored, const std::string& folder,
                                           SourceKind kind);

}  // namespace tessaly
