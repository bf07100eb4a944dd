// The pack and export commands: frames in (an image folder or a saved document), the laid-out
// sheet out as PNG, with atlas data when asked for.
#pragma once

#include <optional>
#include <ostream>

#include "atlas/pack_memo.h"
#include "atlas/write_atlas.h"
#include "cli/cli_args.h"
#include "cli/progress.h"
#include "cli/run_summary.h"
#include "cli/saved_document.h"

namespace tessaly::cli {

// Each fills summary with what it wrote when it succeeds. With options.check they write nothing
// and list in summary.changed the outputs that would change.
int runPack(const CliOptions& options, std::ostream& err, bool showProgress, RunSummary& summary);
int runExport(const CliOptions& options, std::ostream& err, bool showProgress, RunSummary& summary);

// The two halves of those past reading their input: the opened document's sheet exported, or its
// frames (laid out, for a grid) packed with their own values, every duration durationMs when
// given. A record given is written with the outputs; a memo given is packAtlas's.
int exportDocument(NewDocument& opened, const CliOptions& options, Progress& progress,
                   std::ostream& err, RunSummary& summary, const AtlasRecord* record = nullptr);
int packDocument(const NewDocument& opened, const CliOptions& options,
                 std::optional<int> durationMs, Progress& progress, std::ostream& err,
                 RunSummary& summary, const AtlasRecord* record = nullptr,
                 PackMemo* memo = nullptr);

}  // namespace tessaly::cli
