/*
 * Sorts each argument, in one pass, into help, version, the first unknown option, or a path to
 * open.
 */
#include "app/window_arguments.h"

#include <filesystem>
#include <system_error>

namespace tessaly {

const char* const kWindowUsage =
    "Usage: tessaly [FILE]\n"
    "\n"
    "Opens the Tessaly sprite-sheet window. FILE opens as dropping it on the window does: an\n"
    ".anf document, an image (PNG, JPEG or BMP) as a sprite sheet (the frame size is asked), or\n"
    "a folder of images as a series.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Qt's own options (-platform, -style, ...) are accepted too. The command-line sheet tools\n"
    "are in tessaly-cli.\n";

const char* const kVersionLine = "Tessaly 0.8.1\n";

WindowArguments readWindowArguments(const std::vector<std::string>& args) {
  WindowArguments read;
  bool optionsEnd = false;
  for (const std::string& argument : args) {
    if (argument.empty()) {
      read.paths.push_back(argument);  // refused when opened, not taken for the working directory
    } else if (optionsEnd || argument == "-" || !argument.starts_with('-')) {
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
      read.paths.push_back(error ? argument : absolute.lexically_normal().string());
    } else if (argument == "--") {
      optionsEnd = true;
    } else if (argument == "--help" || argument == "-h") {
      read.help = true;
    } else if (argument == "--version") {
      read.version = true;
    } else if (read.unknownOption.empty()) {
      read.unknownOption = argument;
    }
  }
  return read;
}

}  // namespace tessaly
