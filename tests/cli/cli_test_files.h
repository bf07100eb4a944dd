// Helpers of the command-line tests: running a command line in-process, writing small pictures
// and documents, and listing what a folder holds.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "files/image_io.h"
#include "support/test_support.h"

namespace tessaly::testing {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// terminal runs the command as when its standard error is a terminal (progress and summary).
inline CliRun runCommandLine(const std::vector<std::string>& args, bool terminal = false) {
  std::ostringstream out;
  std::ostringstream err;
  CliRun run;
  run.status = cli::runCli(args, out, err, terminal);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline void writePng(const std::string& path, int width, int height, Colour fill) {
  const ImageHandle image = makeImage(width, height, 32, fill);
  ASSERT_TRUE(savePng(image.get(), path)) << path;
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name under dir, relative to it, sub-folders included.
inline std::set<std::string> namesUnder(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    names.insert(entry.path().lexically_relative(dir).string());
  }
  return names;
}

}  // namespace tessaly::testing
