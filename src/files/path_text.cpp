#include "files/path_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace tessaly {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kImageExtensions[] = {"png", "jpg", "jpeg", "bmp"};

std::size_t afterLastSeparator(std::string_view path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string_view::npos ? 0 : at + 1;
}

// The extension of a file on this system, where only "/" separates folders: a "\" is an ordinary
// character of a file name ("walk\.png" is a PNG file). None when the name has no "." but at its
// start.
std::optional<std::string_view> systemExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

}  // namespace

bool isPathSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string directoryPart(std::string_view path) {
  return std::string(path.substr(0, afterLastSeparator(path)));
}

std::string fileNamePart(std::string_view path) {
  return std::string(path.substr(afterLastSeparator(path)));
}

std::optional<std::string> extensionOf(std::string_view path) {
  for (std::size_t i = path.size(); i-- > 0;) {
    const char c = path[i];
    if (isPathSeparator(c) || c == ' ') return std::nullopt;
    if (c == '.') {
      if (i == 0 || isPathSeparator(path[i - 1])) return std::nullopt;
      return std::string(path.substr(i + 1));
    }
  }
  return std::nullopt;
}

bool hasExtensionInAnyCase(std::string_view path, std::string_view extension) {
  const std::optional<std::string_view> found = systemExtension(path);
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

std::string relativeReference(const std::string& target, const std::string& from) {
  std::error_code error;
  const fs::path absoluteTarget = fs::absolute(target, error);
  const fs::path base = fs::absolute(from, error).parent_path();
  const fs::path relative = absoluteTarget.lexically_relative(base);
  return (relative.empty() ? absoluteTarget : relative).generic_string();
}

std::string resolvedReference(const std::string& reference, const std::string& from) {
  std::error_code error;
  const fs::path base = fs::absolute(from, error).parent_path();
  return (base / reference).lexically_normal().string();
}

}  // namespace tessaly
