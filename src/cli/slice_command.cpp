#include "cli/slice_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "atlas/atlas.h"
#include "cli/cli_report.h"
#include "cli/frame_files.h"
#include "cli/progress.h"
#include "files/folder_lock.h"
#include "files/image_io.h"
#include "files/staged_folder.h"
#include "sheet/slicing.h"

namespace tessaly::cli {

namespace {

namespace fs = std::filesystem;

// The folders of dir that do not exist yet, outermost first.
std::vector<fs::path> missingFolders(fs::path dir) {
  std::vector<fs::path> missing;
  std::error_code error;
  while (!dir.empty() && !fs::exists(dir, error)) {
    missing.insert(missing.begin(), dir);
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return missing;
}

// Removes the folders this run made, innermost first, as long as they are empty: another run
// may have put its files there meanwhile.
void removeMadeFolders(const std::vector<fs::path>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
    ::rmdir(folder->c_str());
}

// A folder where a frame goes would stop the move half-way: the first such path, or nothing.
std::optional<std::string> folderInTheWay(const fs::path& dir, int count) {
  for (int i = 0; i < count; ++i) {
    const fs::path target = dir / frameFileName(i);
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      errno = EISDIR;
      return target.string();
    }
  }
  return std::nullopt;
}

struct FrameWriting {
  std::string failedPath;
  std::string failure;  // what the system said
};

// The sheet and the cells it is cut into. Each frame is made from the sheet only when it is
// written, so the frames never all take memory beside the sheet at once.
struct SheetCells {
  const Image* sheet = nullptr;
  CellGrid grid;
  int frameW = 0;
  int frameH = 0;
};

// Makes frame i and encodes it to dir/frame_NNNN.png (dir is the run's own staging folder) for
// every frame, on the given number of threads. The threads only read the sheet and write their
// own files: they touch no program state.
FrameWriting writeFrames(const SheetCells& cells, const fs::path& dir, int threads,
                         Progress& progress) {
  const int count = cells.grid.cells;
  FrameWriting result;
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  std::mutex failure;

  auto work = [&](bool reportsProgress) {
    while (!stop) {
      const int i = next++;
      if (i >= count) return;
      const std::string path = (dir / frameFileName(i)).string();
      const ImageHandle frame = cellImage(cells.sheet, cells.grid, i, cells.frameW, cells.frameH);
      std::string cause = frame ? std::string() : "not enough memory";
      if (!frame || !writeNewPng(frame.get(), path, cause, Durability::SyncLater)) {
        const std::lock_guard lock(failure);
        if (result.failedPath.empty()) {
          result.failedPath = path;
          result.failure = cause;
        }
        stop = true;
        return;
      }
      const int finished = ++done;
      if (reportsProgress && (finished % 64 == 0 || finished == count)) {
        progress.show("writing frames", std::size_t(finished), std::size_t(count));
      }
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) {
    // Where no more threads may be started, the ones there are share the frames.
    try {
      helpers.emplace_back(work, false);
    } catch (const std::system_error&) {
      break;
    }
  }
  work(true);
  for (std::thread& helper : helpers)
    helper.join();
  progress.clear();
  return result;
}

// Writes the frames apart first and touches the old ones only once all are written: then the new
// frames take their place and the old ones past the new count go. Gives the path that could not
// be written, or an empty one.
FrameWriting placeNewFrames(const SheetCells& cells, const fs::path& dir, int threads,
                            Progress& progress) {
  StagedFolder staged;
  if (!staged.begin(dir.string())) return {dir.string(), std::strerror(errno)};
  FrameWriting writing = writeFrames(cells, staged.path(), threads, progress);
  if (!writing.failedPath.empty()) {
    writing.failedPath = (dir / fs::path(writing.failedPath).filename()).string();
    return writing;
  }
  std::optional<std::string> failed = folderInTheWay(dir, cells.grid.cells);
  if (!failed) failed = staged.commit(frameFilesIn(dir, cells.grid.cells));
  if (failed) return {*failed, std::strerror(errno)};
  return {};
}

std::string pixelsText(int count) {
  return std::to_string(count) + (count == 1 ? " pixel" : " pixels");
}

// What whole cells leave of the sheet on the right and at the bottom, as a warning's text; empty
// when the frame size divides the sheet.
std::string leftOverText(const SheetCells& cells) {
  const int right = cells.sheet->width % cells.frameW;
  const int bottom = cells.sheet->height % cells.frameH;
  if (right == 0 && bottom == 0) return {};
  std::string text = "frames of " + std::to_string(cells.frameW) + "x" +
                     std::to_string(cells.frameH) + " leave out ";
  if (right > 0) text += pixelsText(right) + " on the right";
  if (right > 0 && bottom > 0) text += " and " + std::to_string(bottom) + " at the bottom";
  if (right == 0) text += pixelsText(bottom) + " at the bottom";
  return text;
}

}  // namespace

int runSlice(const CliOptions& options, std::ostream& err, bool showProgress, RunSummary& summary) {
  LoadProblem problem;
  const ImageHandle sheet = loadImage(options.input, &problem);
  if (!sheet) return reportFailure(err, loadFailureText(options.input, problem));
  SheetCells cells{sheet.get(), {}, options.frame->width, options.frame->height};
  cells.grid = cellGrid(sheet.get(), cells.frameW, cells.frameH);
  if (cells.grid.cells == 0) {
    return reportFailure(err, "the sheet " + options.input + " (" + std::to_string(sheet->width) +
                                  "x" + std::to_string(sheet->height) +
                                  ") is smaller than one frame of " + std::to_string(cells.frameW) +
                                  "x" + std::to_string(cells.frameH));
  }
  const std::int64_t wholeCells =
      std::int64_t{sheet->width / cells.frameW} * (sheet->height / cells.frameH);
  if (wholeCells > cells.grid.cells) {
    return reportFailure(
        err, "the sheet " + options.input + " holds " + std::to_string(wholeCells) + " frames of " +
                 std::to_string(cells.frameW) + "x" + std::to_string(cells.frameH) +
                 ", more than the " + std::to_string(kMaxSliceCells) +
                 " a slice writes: give a larger frame");
  }

  std::error_code error;
  fs::path dir = fs::path(options.output).lexically_normal();
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
  if (fs::exists(dir, error) && !fs::is_directory(dir, error)) {
    return reportFailure(err, "cannot write to " + options.output + ": not a folder");
  }
  const std::vector<fs::path> made = missingFolders(dir);
  fs::create_directories(dir, error);
  if (error) {
    removeMadeFolders(made);
    return reportFailure(err, "cannot make folder " + options.output + ": " + error.message());
  }
  const FolderLock lock({dir.string()});

  // The files are synced together before they are renamed into place; writing them still waits
  // on the disk now and then, so a few writers per processor keep the processors busy.
  const int processors = std::max(1, int(std::thread::hardware_concurrency()));
  int threads = options.jobs > 0 ? options.jobs : std::min(4 * processors, 16);
  threads = std::clamp(threads, 1, std::max(1, int(cells.grid.cells)));
  Progress progress(err, showProgress);
  if (const FrameWriting placing = placeNewFrames(cells, dir, threads, progress);
      !placing.failedPath.empty()) {
    removeMadeFolders(made);
    return reportFailure(err, "cannot write " + placing.failedPath + ": " + placing.failure);
  }
  if (const std::string leftOver = leftOverText(cells); !leftOver.empty()) {
    err << "tessaly-cli: warning: " << leftOver << " of " << options.input << '\n';
  }
  const std::uint64_t cellPixels = std::uint64_t(cells.frameW) * std::uint64_t(cells.frameH);
  summary.coverage.frames = cells.grid.cells;
  summary.coverage.pages = {{sheet->width, sheet->height}};
  summary.coverage.coveredPixels = std::uint64_t(cells.grid.cells) * cellPixels;
  summary.pagesAreInputs = true;
  return kExitSuccess;
}

}  // namespace tessaly::cli
