// The program state of one command-line run: the core's Program on the command line's Ui,
// initialised as the window is at start-up.
#pragma once

#include <ostream>
#include <string>

#include "cli/cli_ui.h"
#include "shell/program.h"

namespace tessaly::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct HeadlessProgram {
  explicit HeadlessProgram(std::ostream& errors);
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  CliUi ui;
  Program program{ui};
};

// Prints "tessaly-cli: error: text" and returns kExitFailure.
int reportFailure(std::ostream& errors, const std::string& text);

// Why loadImage gave nothing for path: the file is missing, or it is no image it can read.
std::string unreadableImageText(const std::string& path);

}  // namespace tessaly::cli
