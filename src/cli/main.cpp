// tessaly-cli: the sprite-sheet commands of Tessaly without a window.
#include <unistd.h>

#include <csignal>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "files/interrupt_cleanup.h"

int main(int argc, char** argv) {
  tessaly::cleanUpOnInterrupts();
  // A file-size limit then fails the write with a reason instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tessaly::cli::runCli(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
