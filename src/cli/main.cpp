// tessaly-cli: the sprite-sheet commands of Tessaly without a window.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "files/interrupt_cleanup.h"

int main(int argc, char** argv) {
  tessaly::cleanUpOnInterrupts();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tessaly::cli::runCli(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
