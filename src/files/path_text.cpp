#include "files/path_text.h"

#include <algorithm>
#include <cctype>

namespace tessaly {

namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

constexpr std::string_view kImageExtensions[] = {"png", "jpg", "jpeg", "bmp"};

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

bool hasExtensionInAnyCase(std::string_view path, std::string_view extension) {
  const std::optional<std::string> found = extensionOf(path);
  return found && std::equal(found->begin(), found->end(), extension.begin(), extension.end(),
                             [](unsigned char a, unsigned char b) {
                               return std::tolower(a) == std::tolower(b);
                             });
}

bool isImageFileName(std::string_view path) {
  return std::any_of(
      std::begin(kImageExtensions), std::end(kImageExtensions),
      [&](std::string_view extension) { return hasExtensionInAnyCase(path, extension); });
}

std::string withExtension(const std::string& path, std::string_view extension) {
  if (extensionOf(path) == extension) return path;
  std::string result = path;
  result += '.';
  result += extension;
  return result;
}

}  // namespace tessaly
