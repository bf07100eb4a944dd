// Refusing, before anything is read, a command line whose outputs include one of its inputs.
#pragma once

#include <string>

#include "cli/cli_args.h"

namespace tessaly::cli {

// Why the command may not run: a file it would replace or remove (the sheet or its numbered
// pages, the atlas data or its per-page files, the frames of a slice, stale ones included) is
// one of the files it reads, compared by device and inode so that links count. Empty when none
// is.
std::string outputOverInput(const CliOptions& options);

}  // namespace tessaly::cli
