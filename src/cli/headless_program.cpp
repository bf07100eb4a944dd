#include "cli/headless_program.h"

#include <filesystem>
#include <system_error>

#include "files/image_io.h"

namespace tessaly::cli {

HeadlessProgram::HeadlessProgram(std::ostream& errors) : ui(errors) {
  program.showsCanvases = false;
  initImageCodecs();
  initialiseDocument(program);
}

int reportFailure(std::ostream& errors, const std::string& text) {
  errors << "tessaly-cli: error: " << text << '\n';
  return kExitFailure;
}

std::string unreadableImageText(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return "cannot open " + path + ": no such file";
  if (std::filesystem::is_directory(path, error)) return "cannot read " + path + ": a folder";
  return "cannot read " + path + ": not a PNG, JPEG or BMP image, or damaged";
}

}  // namespace tessaly::cli
