#include "files/png_filters.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "raster/parallel_for.h"

namespace tessaly {

namespace {

constexpr std::array<PngFilter, 5> kFilters = {PngFilter::None, PngFilter::Sub, PngFilter::Up,
                                               PngFilter::Average, PngFilter::Paeth};

std::uint8_t paethPredictor(int left, int above, int aboveLeft) {
  const int estimate = left + above - aboveLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toAboveLeft = std::abs(estimate - aboveLeft);
  if (toLeft <= toAbove && toLeft <= toAboveLeft) return std::uint8_t(left);
  return std::uint8_t(toAbove <= toAboveLeft ? above : aboveLeft);
}

// Byte i of the row filtered with F; left and aboveLeft are 0 for the first pixel.
template <PngFilter F>
std::uint8_t filteredByte(std::uint8_t byte, int left, int above, int aboveLeft) {
  if constexpr (F == PngFilter::Sub) return std::uint8_t(byte - left);
  if constexpr (F == PngFilter::Up) return std::uint8_t(byte - above);
  if constexpr (F == PngFilter::Average) return std::uint8_t(byte - (left + above) / 2);
  if constexpr (F == PngFilter::Paeth)
    return std::uint8_t(byte - paethPredictor(left, above, aboveLeft));
  return byte;
}

// Calls take(i, filtered byte) for every byte of the row filtered with F; prior is never null.
template <PngFilter F, typename Take>
void filterWith(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                std::size_t bpp, Take&& take) {
  const std::size_t first = std::min(bpp, length);
  for (std::size_t i = 0; i < first; ++i)
    take(i, filteredByte<F>(row[i], 0, prior[i], 0));
  for (std::size_t i = first; i < length; ++i)
    take(i, filteredByte<F>(row[i], row[i - bpp], prior[i], prior[i - bpp]));
}

template <PngFilter F>
std::uint64_t filteredSum(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                          std::size_t bpp) {
  std::uint64_t sum = 0;
  filterWith<F>(row, prior, length, bpp,
                [&sum](std::size_t, std::uint8_t byte) { sum += byte < 128 ? byte : 256 - byte; });
  return sum;
}

template <PngFilter F>
void writeFiltered(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                   std::size_t bpp, std::uint8_t* out) {
  filterWith<F>(row, prior, length, bpp,
                [out](std::size_t i, std::uint8_t byte) { out[i] = byte; });
}

// prior is never null here (zeros for the first row).
PngFilter leastSumFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                         std::size_t bpp) {
  const std::array<std::uint64_t, 5> sums = {
      filteredSum<PngFilter::None>(row, prior, length, bpp),
      filteredSum<PngFilter::Sub>(row, prior, length, bpp),
      filteredSum<PngFilter::Up>(row, prior, length, bpp),
      filteredSum<PngFilter::Average>(row, prior, length, bpp),
      filteredSum<PngFilter::Paeth>(row, prior, length, bpp)};
  std::size_t best = 0;
  for (std::size_t f = 1; f < sums.size(); ++f) {
    if (sums[f] < sums[best]) best = f;
  }
  return kFilters[best];
}

void writeFiltered(PngFilter filter, const std::uint8_t* row, const std::uint8_t* prior,
                   std::size_t length, std::size_t bpp, std::uint8_t* out) {
  switch (filter) {
    case PngFilter::None:
      std::memcpy(out, row, length);
      return;
    case PngFilter::Sub:
      return writeFiltered<PngFilter::Sub>(row, prior, length, bpp, out);
    case PngFilter::Up:
      return writeFiltered<PngFilter::Up>(row, prior, length, bpp, out);
    case PngFilter::Average:
      return writeFiltered<PngFilter::Average>(row, prior, length, bpp, out);
    case PngFilter::Paeth:
      return writeFiltered<PngFilter::Paeth>(row, prior, length, bpp, out);
  }
}

}  // namespace

PngFilter chooseFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                       std::size_t bpp) {
  if (prior != nullptr) return leastSumFilter(row, prior, length, bpp);
  const std::vector<std::uint8_t> zeros(length, 0);
  return leastSumFilter(row, zeros.data(), length, bpp);
}

std::vector<std::uint8_t> filteredRows(const std::uint8_t* pixels, std::size_t stride,
                                       std::size_t length, std::size_t height, std::size_t bpp,
                                       bool adaptive, int workers) {
  std::vector<std::uint8_t> data(height * (length + 1));
  const std::vector<std::uint8_t> zeros(length, 0);
  // Rows in bands, so that each job is large enough to be worth a thread.
  constexpr std::size_t kBand = 16;
  parallelFor((height + kBand - 1) / kBand, workers, [&](std::size_t band) {
    for (std::size_t y = band * kBand; y < std::min(height, (band + 1) * kBand); ++y) {
      const std::uint8_t* row = pixels + y * stride;
      const std::uint8_t* prior = y > 0 ? row - stride : zeros.data();
      const PngFilter filter = adaptive ? leastSumFilter(row, prior, length, bpp) : PngFilter::None;
      std::uint8_t* out = data.data() + y * (length + 1);
      out[0] = std::uint8_t(filter);
      writeFiltered(filter, row, prior, length, bpp, out + 1);
    }
  });
  return data;
}

}  // namespace tessaly
