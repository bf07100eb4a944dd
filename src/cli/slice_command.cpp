#include "cli/slice_command.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/atlas_json.h"
#include "cli/cli_report.h"
#include "cli/progress.h"
#include "files/image_io.h"
#include "model/document.h"
#include "sheet/slicing.h"

namespace tessaly::cli {

namespace {

namespace fs = std::filesystem;

// The outermost folder of dir that does not exist yet (empty when dir exists): removing it
// undoes making dir.
fs::path outermostMissing(fs::path dir) {
  std::error_code error;
  fs::path missing;
  while (!dir.empty() && !fs::exists(dir, error)) {
    missing = dir;
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return missing;
}

struct FrameWriting {
  std::vector<char> written;  // one flag per frame, each set by the one thread that wrote it
  std::string failedPath;
};

// Encodes frame i to dir/frame_NNNN.png for every frame, on the given number of threads. Only
// savePng runs on the threads: it reads its image and touches no program state.
FrameWriting writeFrames(const Document& doc, const fs::path& dir, int threads,
                         Progress& progress) {
  const int count = doc.frameCount;
  FrameWriting result;
  result.written.assign(std::size_t(count), 0);
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  std::mutex failure;

  auto work = [&](bool reportsProgress) {
    while (!stop) {
      const int i = next++;
      if (i >= count) return;
      const std::string path = (dir / frameFileName(i)).string();
      if (!savePng(doc.frameImage(i), path)) {
        const std::lock_guard lock(failure);
        if (result.failedPath.empty()) result.failedPath = path;
        stop = true;
        return;
      }
      result.written[std::size_t(i)] = 1;
      const int finished = ++done;
      if (reportsProgress && (finished % 64 == 0 || finished == count)) {
        progress.show("writing frames", std::size_t(finished), std::size_t(count));
      }
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t)
    helpers.emplace_back(work, false);
  work(true);
  for (std::thread& helper : helpers)
    helper.join();
  progress.clear();
  return result;
}

void removeWritten(const FrameWriting& writing, const fs::path& dir, const fs::path& made) {
  std::error_code ignored;
  for (std::size_t i = 0; i < writing.written.size(); ++i) {
    if (writing.written[i]) fs::remove(dir / frameFileName(int(i)), ignored);
  }
  if (!made.empty()) fs::remove_all(made, ignored);
}

}  // namespace

int runSlice(const CliOptions& options, std::ostream& err, bool showProgress) {
  std::error_code error;
  if (!fs::is_regular_file(options.input, error)) {
    return reportFailure(err, unreadableImageText(options.input));
  }
  const ImageHandle sheet = loadImage(options.input);
  if (!sheet) return reportFailure(err, unreadableImageText(options.input));
  Document doc;
  doc.frameW = static_cast<std::int16_t>(options.frame->width);
  doc.frameH = static_cast<std::int16_t>(options.frame->height);
  sliceSheet(doc, sheet.get());
  if (doc.frameCount == 0) {
    return reportFailure(err, "the sheet " + options.input + " (" + std::to_string(sheet->width) +
                                  "x" + std::to_string(sheet->height) +
                                  ") is smaller than one frame of " + std::to_string(doc.frameW) +
                                  "x" + std::to_string(doc.frameH));
  }

  fs::path dir = fs::path(options.output).lexically_normal();
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
  if (fs::exists(dir, error) && !fs::is_directory(dir, error)) {
    return reportFailure(err, "cannot write to " + options.output + ": not a folder");
  }
  const fs::path made = outermostMissing(dir);
  fs::create_directories(dir, error);
  if (error) return reportFailure(err, "cannot make folder " + options.output);

  // Each file is synced to the disk before it is renamed into place, so a writer spends most of
  // its time waiting: a few writers per processor keep the processors busy.
  const int processors = std::max(1, int(std::thread::hardware_concurrency()));
  int threads = options.jobs > 0 ? options.jobs : std::min(4 * processors, 16);
  threads = std::clamp(threads, 1, std::max(1, doc.frameCount));
  Progress progress(err, showProgress);
  const FrameWriting writing = writeFrames(doc, dir, threads, progress);
  if (!writing.failedPath.empty()) {
    removeWritten(writing, dir, made);
    return reportFailure(err, "cannot write " + writing.failedPath);
  }
  return kExitSuccess;
}

}  // namespace tessaly::cli
