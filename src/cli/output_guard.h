// Refusing, before anything is read, a command line whose outputs are not usable: one that is a
// folder, two that are one file, or one that is one of its inputs.
#pragma once

#include <string>

#include "cli/cli_args.h"

namespace tessaly::cli {

// Why the command may not run: a file it would replace or remove (the sheet or its numbered
// pages, the atlas data or its per-page files, the frames of a slice, stale ones included) is
// one of the files it reads, compared by device and inode so that links count. Empty when none
// is.
std::string outputOverInput(const CliOptions& options);

// Why the outputs of the command may not be written: -o names a folder, the atlas data is the
// sheet, or outputOverInput. Empty when they may.
std::string outputsRefused(const CliOptions& options);

}  // namespace tessaly::cli
