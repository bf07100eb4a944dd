// Splitting file names as the program's commands do: both "\" and "/" separate directories.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// True for "\" and "/".
bool isPathSeparator(char c);
// Everything up to and including the last "\" or "/"; empty when there is none.
std::string directoryPart(std::string_view path);
// The text after the last "\" or "/".
std::string fileNamePart(std::string_view path);
// The text after the last "." of the name, scanning back from the end. None when a "\", "/" or
// space comes first, when there is no ".", or when the "." starts the name or follows a
// separator.
std::optional<std::string> extensionOf(std::string_view path);
// True when the extension of the file path names on this system is extension written in any
// case ("PNG" and "Png" are "png"). Only "/" separates folders here: a file listed in a folder or
// dropped may hold a "\" in its name ("walk\.png" has the extension "png").
bool hasExtensionInAnyCase(std::string_view path, std::string_view extension);
// True when the extension of the file path names an image the program reads: png, jpg, jpeg or
// bmp, in any case, as hasExtensionInAnyCase reads it. Every folder listing and every drop
// chooses its images by this.
bool isImageFileName(std::string_view path);
// Where target lies as seen from the folder of the file at from, with "/" separators ("../b.png");
// target made absolute when no relative way leads there.
std::string relativeReference(const std::string& target, const std::string& from);
// The path reference names as seen from the folder of the file at from: the reverse of
// relativeReference, made absolute and without "." and ".." steps.
std::string resolvedReference(const std::string& reference, const std::string& from);
// path with "." + extension appended unless its extension is exactly extension (case-sensitive).
std::string withExtension(const std::string& path, std::string_view extension);

}  // namespace tessaly
