/*
 * Keeps one process-wide pixel limit, which starts at half the physical memory counted at 4 bytes
 * a pixel, and checks picture sizes and JPEG scan counts against it. newDecodedImage is the check
 * readers pass before they allocate.
 */
#include "files/decode_budget.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace tessaly {

std::uint64_t defaultDecodedPixelLimit() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return kLargestDecodedPixels;
  // Example: 8 GiB of memory gives halfMemory of 4 GiB and 1,073,741,824 pixels, which the clamp
  // cuts to kLargestDecodedPixels, 268,435,456.
  const std::uint64_t halfMemory = std::uint64_t(pages) * std::uint64_t(pageSize) / 2;
  return std::clamp<std::uint64_t>(halfMemory / 4, 1, kLargestDecodedPixels);
}

namespace {

std::atomic<std::uint64_t>& limit() {
  // A function-local static, so it is set on first use; atomic, so a reading thread and
  // setDecodedPixelLimit do not race.
  static std::atomic<std::uint64_t> value{defaultDecodedPixelLimit()};
  return value;
}

void note(LoadProblem* problem, LoadProblem::Kind kind, std::uint64_t width, std::uint64_t height) {
  if (problem != nullptr) *problem = LoadProblem{kind, 0, width, height};
}

}  // namespace

std::uint64_t decodedPixelLimit() {
  return limit();
}

void setDecodedPixelLimit(std::uint64_t pixels) {
  limit() = std::max<std::uint64_t>(pixels, 1);
}

int mostJpegScansFor(std::uint64_t width, std::uint64_t height) {
  const std::uint64_t pixels = std::max<std::uint64_t>(width * height, 1);
  // Example: at a limit of 268,435,456, a 16384 x 16384 picture gets 20 scans; a 1024 x 1024 one
  // gets 5120, clamped to 100.
  const std::uint64_t scans = kJpegScanWorkPerLimit * decodedPixelLimit() / pixels;
  return int(std::clamp<std::uint64_t>(scans, 1, kMostJpegScans));
}

bool fitsDecodeBudget(std::uint64_t width, std::uint64_t height, LoadProblem* problem) {
  if (width * height <= decodedPixelLimit()) return true;
  note(problem, LoadProblem::Kind::TooLarge, width, height);
  return false;
}

ImageHandle newDecodedImage(std::uint64_t width, std::uint64_t height, int depth,
                            LoadProblem* problem) {
  if (width > std::uint64_t(kMaxImageSide) || height > std::uint64_t(kMaxImageSide) ||
      !fitsDecodeBudget(width, height, problem)) {
    note(problem, LoadProblem::Kind::TooLarge, width, height);
    return nullptr;
  }
  ImageHandle image = newZeroedImage(int(width), int(height), depth);
  // A null image with both sides at least 1 is noted as out of memory.
  if (!image && width >= 1 && height >= 1) {
    note(problem, LoadProblem::Kind::OutOfMemory, width, height);
  }
  return image;
}

}  // namespace tessaly
