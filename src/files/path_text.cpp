#include "files/path_text.h"

namespace tessaly {

namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

std::size_t afterLastSeparator(std::string_view path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace

std::string directoryPart(std::string_view path) {
  return std::string(path.substr(0, afterLastSeparator(path)));
}

std::string fileNamePart(std::string_view path) {
  return std::string(path.substr(afterLastSeparator(path)));
}

std::optional<std::string> extensionOf(std::string_view path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    const char c = path[i];
    if (isSeparator(c) || c == ' ') return std::nullopt;
    if (c == '.') {
      if (i == 0 || isSeparator(path[i - 1])) return std::nullopt;
      return std::string(path.substr(i + 1));
    }
  }
  return std::nullopt;
}

std::string withExtension(const std::string& path, std::string_view extension) {
  if (extensionOf(path) == extension) return path;
  std::string result = path;
  result += '.';
  result += extension;
  return result;
}

}  // namespace tessaly
