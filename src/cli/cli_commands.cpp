#include "cli/cli_commands.h"

#include <chrono>
#include <new>

#include "cli/animate_command.h"
#include "cli/build_command.h"
#include "cli/cli_args.h"
#include "cli/cli_report.h"
#include "cli/output_guard.h"
#include "cli/run_summary.h"
#include "cli/sheet_commands.h"
#include "cli/slice_command.h"
#include "cli/watch_command.h"
#include "files/decode_budget.h"

namespace tessaly::cli {

namespace {

int runCommand(const CliOptions& options, std::ostream& err, bool terminal, RunSummary& summary) {
  switch (options.command) {
    case Command::Pack:
      return runPack(options, err, terminal, summary);
    case Command::Slice:
      return runSlice(options, err, terminal, summary);
    case Command::Export:
      return runExport(options, err, terminal, summary);
    case Command::Animate:
      return runAnimate(options, err, terminal, summary);
    case Command::Build:  // runBuild: several documents, each reported on its own
    case Command::None:
      break;
  }
  return kExitUsage;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool terminal) {
  const ParsedArguments parsed = parseArguments(args);
  const CliOptions& options = parsed.options;
  if (options.help) {
    out << usageText(options.command);
    return kExitSuccess;
  }
  if (options.version) {
    out << versionText();
    return kExitSuccess;
  }
  std::string error = parsed.error;
  // A build checks each document's outputs once its settings are read.
  if (error.empty() && options.command != Command::Build) error = outputsRefused(options);
  if (!error.empty()) return reportUsage(err, error, helpCommand(options.command));
  setDecodedPixelLimit(options.maxPixels ? std::uint64_t(*options.maxPixels)
                                         : defaultDecodedPixelLimit());
  if (options.command == Command::Build) {
    return options.watch ? runWatch(options, out, err, terminal)
                         : runBuild(options, out, err, terminal);
  }
  // Every allocation sized by an input that is not checked where it is made ends here: the
  // outputs are left as they were (nothing is put in place before the last step).
  const auto start = std::chrono::steady_clock::now();
  RunSummary summary;
  int status = kExitFailure;
  try {
    status = runCommand(options, err, terminal, summary);
  } catch (const std::bad_alloc&) {
    return reportFailure(err, "not enough memory to finish the command");
  }
  if (status == kExitSuccess && terminal) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    err << summaryLine(summary, took.count()) << '\n';
  }
  return status;
}

}  // namespace tessaly::cli
