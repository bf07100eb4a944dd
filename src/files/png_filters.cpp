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

// Left a, above b, above-left c: the one of them nearest to a + b - c, ties to a then b. The
// distances are |b - c|, |a - c| and |a + b - 2c|, worked out in 16 bits so that the compiler can
// run many bytes at once.
std::uint8_t paethPredictor(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const std::int16_t fromLeft = std::int16_t(b - c);
  const std::int16_t fromAbove = std::int16_t(a - c);
  const std::int16_t toLeft = std::int16_t(std::abs(fromLeft));
  const std::int16_t toAbove = std::int16_t(std::abs(fromAbove));
  const std::int16_t toAboveLeft = std::int16_t(std::abs(fromLeft + fromAbove));
  if (toLeft <= toAbove && toLeft <= toAboveLeft) return a;
  return toAbove <= toAboveLeft ? b : c;
}

// floor((a + b) / 2) without leaving 8 bits.
std::uint8_t averageOf(std::uint8_t a, std::uint8_t b) {
  return std::uint8_t((a & b) + ((a ^ b) >> 1));
}

// Byte x of the row filtered with F, from its left neighbour a, the byte above b and the byte
// above-left c (a and c are 0 for the first pixel).
template <PngFilter F>
std::uint8_t filteredByte(std::uint8_t x, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  if constexpr (F == PngFilter::Sub) return std::uint8_t(x - a);
  if constexpr (F == PngFilter::Up) return std::uint8_t(x - b);
  if constexpr (F == PngFilter::Average) return std::uint8_t(x - averageOf(a, b));
  if constexpr (F == PngFilter::Paeth) return std::uint8_t(x - paethPredictor(a, b, c));
  return x;
}

// What a filtered byte adds to a row's sum: its value read as signed, in absolute value, which
// is min(byte, 256 - byte); 128 stays 128.
std::uint8_t signedMagnitude(std::uint8_t byte) {
  return std::min(byte, std::uint8_t(-byte));
}

// Bytes a step in the loops the compiler turns into vector operations: a step of fixed length
// that writes only to its own locals needs neither a scalar remainder nor an overlap check.
constexpr std::size_t kLanes = 32;

template <PngFilter F>
void writeFiltered(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                   std::size_t bpp, std::uint8_t* out) {
  const std::size_t first = std::min(bpp, length);
  std::size_t i = 0;
  for (; i < first; ++i)
    out[i] = filteredByte<F>(row[i], 0, prior[i], 0);
  for (; length - i >= kLanes; i += kLanes) {
    std::uint8_t step[kLanes];
    for (std::size_t k = 0; k < kLanes; ++k)
      step[k] = filteredByte<F>(row[i + k], row[i + k - bpp], prior[i + k], prior[i + k - bpp]);
    std::memcpy(out + i, step, kLanes);
  }
  for (; i < length; ++i)
    out[i] = filteredByte<F>(row[i], row[i - bpp], prior[i], prior[i - bpp]);
}

// What byte x (left a, above b, above-left c) adds to the row's sum under each filter, in the
// order of kFilters.
std::array<std::uint8_t, 5> filteredCosts(std::uint8_t x, std::uint8_t a, std::uint8_t b,
                                          std::uint8_t c) {
  return {signedMagnitude(filteredByte<PngFilter::None>(x, a, b, c)),
          signedMagnitude(filteredByte<PngFilter::Sub>(x, a, b, c)),
          signedMagnitude(filteredByte<PngFilter::Up>(x, a, b, c)),
          signedMagnitude(filteredByte<PngFilter::Average>(x, a, b, c)),
          signedMagnitude(filteredByte<PngFilter::Paeth>(x, a, b, c))};
}

using FilterSums = std::array<std::uint64_t, 5>;

void addCosts(std::uint8_t x, std::uint8_t a, std::uint8_t b, std::uint8_t c, FilterSums& sums) {
  const std::array<std::uint8_t, 5> costs = filteredCosts(x, a, b, c);
  for (std::size_t f = 0; f < 5; ++f)
    sums[f] += costs[f];
}

// Adds to each of kCount lanes the cost under F of its byte of x (left a, above b, above-left c).
template <PngFilter F, std::size_t kCount>
void addLaneCosts(const std::uint8_t* x, const std::uint8_t* a, const std::uint8_t* b,
                  const std::uint8_t* c, std::uint16_t* lanes) {
  for (std::size_t k = 0; k < kCount; ++k)
    lanes[k] += signedMagnitude(filteredByte<F>(x[k], a[k], b[k], c[k]));
}

// Adds the costs of bytes from..to of the row to sums, kLanes bytes a step: each lane keeps its own
// 16-bit sums (every step adds at most 128), gathered before they could overflow. Gives where the
// whole steps ended.
std::size_t addLanes(const std::uint8_t* row, const std::uint8_t* prior, std::size_t from,
                     std::size_t to, std::size_t bpp, FilterSums& sums) {
  constexpr std::size_t kStepsBeforeGathering = 256;  // 256 x 128 fits 16 bits
  std::uint16_t lanes[5][kLanes];
  std::size_t i = from;
  while (to - i >= kLanes) {
    std::memset(lanes, 0, sizeof lanes);
    for (std::size_t step = 0; step < kStepsBeforeGathering && to - i >= kLanes;
         ++step, i += kLanes) {
      const std::uint8_t* x = row + i;
      const std::uint8_t* a = row + i - bpp;
      const std::uint8_t* b = prior + i;
      const std::uint8_t* c = prior + i - bpp;
      addLaneCosts<PngFilter::None, kLanes>(x, a, b, c, lanes[0]);
      addLaneCosts<PngFilter::Sub, kLanes>(x, a, b, c, lanes[1]);
      addLaneCosts<PngFilter::Up, kLanes>(x, a, b, c, lanes[2]);
      addLaneCosts<PngFilter::Average, kLanes>(x, a, b, c, lanes[3]);
      addLaneCosts<PngFilter::Paeth, kLanes>(x, a, b, c, lanes[4]);
    }
    for (std::size_t f = 0; f < 5; ++f) {
      for (std::size_t k = 0; k < kLanes; ++k)
        sums[f] += lanes[f][k];
    }
  }
  return i;
}

// prior is never null here (zeros for the first row). All five sums come from one pass over
// the row; no filtered row is made.
PngFilter leastSumFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                         std::size_t bpp) {
  FilterSums sums{};
  const std::size_t first = std::min(bpp, length);
  for (std::size_t i = 0; i < first; ++i)
    addCosts(row[i], 0, prior[i], 0, sums);
  for (std::size_t i = addLanes(row, prior, first, length, bpp, sums); i < length; ++i)
    addCosts(row[i], row[i - bpp], prior[i], prior[i - bpp], sums);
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
