#include "files/relocated_source.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/path_text.h"

namespace tessaly {

namespace {

namespace fs = std::filesystem;

// The longest path the system opens, with its terminating zero (PATH_MAX).
constexpr std::size_t kLongestPath = 4096;

// The components of path, without the empty and "." ones.
std::vector<std::string_view> componentsOf(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !isPathSeparator(path[i])) continue;
    const std::string_view component = path.substr(start, i - start);
    if (!component.empty() && component != ".") components.push_back(component);
    start = i + 1;
  }
  return components;
}

bool isKind(const fs::path& path, SourceKind kind) {
  std::error_code error;
  return kind == SourceKind::File ? fs::is_regular_file(path, error)
                                  : fs::is_directory(path, error);
}

// True when candidate names a place inside folder, judged on the names alone.
bool liesUnder(const fs::path& candidate, const fs::path& folder) {
  const fs::path inside = candidate.lexically_normal().lexically_relative(folder);
  return !inside.empty() && *inside.begin() != ".." && *inside.begin() != ".";
}

}  // namespace

std::optional<std::string> relocatedSource(std::string_view stored, const std::string& folder,
                                           SourceKind kind) {
  std::error_code error;
  fs::path base = fs::absolute(folder.empty() ? "." : folder, error).lexically_normal();
  if (error) return std::nullopt;
  if (!base.has_filename()) base = base.parent_path();  // "/a/b/" is "/a/b"
  const std::vector<std::string_view> components = componentsOf(stored);
  // Only the components after the last ".." can be taken: a longer tail would hold it. Nor can a
  // tail that makes a path longer than the system opens, which also bounds the work a hostile
  // path of many parts can cause.
  std::size_t first = components.size();
  std::size_t length = base.native().size();
  while (first > 0 && components[first - 1] != ".." &&
         length + 1 + components[first - 1].size() < kLongestPath) {
    length += 1 + components[first - 1].size();
    --first;
  }
  // The candidates are the ends of one text: folder/C1/C2/.../Cn, then folder/C2/.../Cn, ...
  std::string tail;
  std::vector<std::size_t> starts;
  for (std::size_t i = first; i < components.size(); ++i) {
    starts.push_back(tail.size());
    tail += '/';
    tail += components[i];
  }
  for (const std::size_t start : starts) {
    const fs::path candidate = base / std::string_view(tail).substr(start + 1);
    if (isKind(candidate, kind) && liesUnder(candidate, base)) return candidate.string();
  }
  // A document kept in its own image folder: the folder moved is the document's, of the same name.
  if (kind == SourceKind::Folder && first < components.size() &&
      base.filename() == fs::path(components.back())) {
    return base.string();
  }
  return std::nullopt;
}

}  // namespace tessaly
