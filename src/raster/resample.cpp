#include "raster/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "raster/large_buffer.h"
#include "raster/parallel_for.h"

namespace tessaly {

namespace {

// The source samples that make one target sample, for every target index of a pass: computed
// once per pass and reused for every row or column.
struct PassWeights {
  int taps = 0;  // room for weights per target index
  std::vector<int> first;
  std::vector<int> count;
  std::vector<double> weights;  // taps per target index, the first count of them used

  explicit PassWeights(int targetSize, int maxTaps)
      : taps(maxTaps),
        first(static_cast<std::size_t>(targetSize)),
        count(static_cast<std::size_t>(targetSize)),
        weights(static_cast<std::size_t>(targetSize) * static_cast<std::size_t>(maxTaps)) {}
  double* of(int target) { return weights.data() + static_cast<std::size_t>(target) * taps; }
  const double* of(int target) const {
    return weights.data() + static_cast<std::size_t>(target) * taps;
  }
};

// The Mitchell-Netravali cubic with B = C = 1/3.
double mitchell(double x) {
  constexpr double b = 1.0 / 3.0;
  constexpr double c = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) {
    return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  }
  if (x < 2.0) {
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
            (8 * b + 24 * c)) /
           6;
  }
  return 0.0;
}

PassWeights mitchellWeights(int sourceSize, int targetSize) {
  const double scale = static_cast<double>(targetSize) / sourceSize;
  const double e = std::min(scale, 1.0);
  const double support = 2.0 / e;
  const int window = 2 * static_cast<int>(std::ceil(support)) + 1;
  PassWeights table(targetSize, window);
  for (int i = 0; i < targetSize; ++i) {
    const double centre = (i + 0.5) / scale - 0.5;
    int first = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(centre + support)));
    if (last - first + 1 > window) ++first;
    const int count = std::max(0, last - first + 1);
    double* weights = table.of(i);
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
      weights[k] = mitchell((centre - (first + k)) * e) * e;
      sum += weights[k];
    }
    if (sum > 0.0 && sum != 1.0) {
      for (int k = 0; k < count; ++k)
        weights[k] /= sum;
    }
    table.first[static_cast<std::size_t>(i)] = first;
    table.count[static_cast<std::size_t>(i)] = count;
  }
  return table;
}

// Target sample i covers the source interval [i * n / m, (i + 1) * n / m); each source sample
// weighs by the part of it that lies in that interval.
PassWeights areaWeights(int sourceSize, int targetSize) {
  const double step = static_cast<double>(sourceSize) / targetSize;
  PassWeights table(targetSize, static_cast<int>(std::ceil(step)) + 2);
  for (int i = 0; i < targetSize; ++i) {
    const double low = i * step;
    const double high = std::min((i + 1) * step, static_cast<double>(sourceSize));
    const int first = std::min(sourceSize - 1, static_cast<int>(std::floor(low)));
    const int last = std::clamp(static_cast<int>(std::ceil(high)) - 1, first, sourceSize - 1);
    const int count = std::min(last - first + 1, table.taps);
    double* weights = table.of(i);
    for (int k = 0; k < count; ++k) {
      const double j = first + k;
      weights[k] = std::max(0.0, std::min(high, j + 1) - std::max(low, j)) / (high - low);
    }
    table.first[static_cast<std::size_t>(i)] = first;
    table.count[static_cast<std::size_t>(i)] = count;
  }
  return table;
}

std::uint8_t toByte(double value) {
  const double rounded = value + 0.5;
  if (!(rounded > 0.0)) return 0;
  if (rounded >= 255.0) return 255;
  return static_cast<std::uint8_t>(rounded);
}

// Runs work(firstRow, endRow) over bands of rows 0 .. rows - 1 on all cores. Every row is
// computed as it would be alone, so the result does not depend on the bands or the threads.
template <typename Work>
void forEachBand(int rows, const Work& work) {
  constexpr int kBandRows = 16;
  const int bands = (rows + kBandRows - 1) / kBandRows;
  parallelFor(static_cast<std::size_t>(bands), workerCount(), [&](std::size_t band) {
    const int first = static_cast<int>(band) * kBandRows;
    work(first, std::min(rows, first + kBandRows));
  });
}

// Resamples every row of a picture of width x height pixels to table-size pixels. All channels of
// a pixel are summed together, each in source order. Each source row is turned into doubles once,
// as every source sample feeds several target samples.
template <int kChannels>
std::vector<std::uint8_t> horizontalPass(const std::vector<std::uint8_t>& source, int width,
                                         int height, const PassWeights& table) {
  const int targetWidth = static_cast<int>(table.first.size());
  const std::size_t sourceRow = static_cast<std::size_t>(width) * kChannels;
  const std::size_t targetRow = static_cast<std::size_t>(targetWidth) * kChannels;
  std::vector<std::uint8_t> target;
  reserveLargeBuffer(target, targetRow * static_cast<std::size_t>(height));
  target.resize(targetRow * static_cast<std::size_t>(height));
  forEachBand(height, [&](int firstRow, int endRow) {
    std::vector<double> in(sourceRow);
    for (int y = firstRow; y < endRow; ++y) {
      std::copy_n(source.data() + sourceRow * static_cast<std::size_t>(y), sourceRow, in.begin());
      std::uint8_t* out = target.data() + targetRow * static_cast<std::size_t>(y);
      for (int i = 0; i < targetWidth; ++i) {
        const double* weights = table.of(i);
        const int count = table.count[static_cast<std::size_t>(i)];
        const double* samples =
            in.data() +
            static_cast<std::size_t>(table.first[static_cast<std::size_t>(i)]) * kChannels;
        double sums[kChannels] = {};
        for (int k = 0; k < count; ++k, samples += kChannels) {
          for (int c = 0; c < kChannels; ++c)
            sums[c] += weights[k] * samples[c];
        }
        for (int c = 0; c < kChannels; ++c)
          *out++ = toByte(sums[c]);
      }
    }
  });
  return target;
}

std::vector<std::uint8_t> horizontalPass(const std::vector<std::uint8_t>& source, int width,
                                         int height, int channels, const PassWeights& table) {
  return channels == 4 ? horizontalPass<4>(source, width, height, table)
                       : horizontalPass<3>(source, width, height, table);
}

// Resamples every column to table-size rows, one whole target row at a time so that the source
// rows are read front to back.
std::vector<std::uint8_t> verticalPass(const std::vector<std::uint8_t>& source, int width,
                                       int channels, const PassWeights& table) {
  const int targetHeight = static_cast<int>(table.first.size());
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> target;
  reserveLargeBuffer(target, rowBytes * static_cast<std::size_t>(targetHeight));
  target.resize(rowBytes * static_cast<std::size_t>(targetHeight));
  forEachBand(targetHeight, [&](int firstRow, int endRow) {
    std::vector<double> sums(rowBytes);
    for (int i = firstRow; i < endRow; ++i) {
      std::fill(sums.begin(), sums.end(), 0.0);
      const double* weights = table.of(i);
      const int first = table.first[static_cast<std::size_t>(i)];
      for (int k = 0; k < table.count[static_cast<std::size_t>(i)]; ++k) {
        const std::uint8_t* in = source.data() + rowBytes * static_cast<std::size_t>(first + k);
        const double weight = weights[k];
        for (std::size_t b = 0; b < rowBytes; ++b)
          sums[b] += weight * in[b];
      }
      std::uint8_t* out = target.data() + rowBytes * static_cast<std::size_t>(i);
      for (std::size_t b = 0; b < rowBytes; ++b)
        out[b] = toByte(sums[b]);
    }
  });
  return target;
}

// Runs both passes, the one that makes the smaller intermediate first.
template <typename MakeWeights>
std::optional<std::vector<std::uint8_t>> resample(const Image& image, int width, int height,
                                                  MakeWeights makeWeights) {
  try {
    const int channels = image.bytesPerPixel();
    const PassWeights across = makeWeights(image.width, width);
    const PassWeights down = makeWeights(image.height, height);
    const bool verticalFirst = static_cast<std::int64_t>(image.width) * height <
                               static_cast<std::int64_t>(image.height) * width;
    if (verticalFirst) {
      const auto middle = verticalPass(image.pixels, image.width, channels, down);
      return horizontalPass(middle, image.width, height, channels, across);
    }
    const auto middle = horizontalPass(image.pixels, image.width, image.height, channels, across);
    return verticalPass(middle, width, channels, down);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> resampleMitchell(const Image& image, int width,
                                                          int height) {
  return resample(image, width, height, mitchellWeights);
}

std::optional<std::vector<std::uint8_t>> stretchAreaAverage(const Image& image, int width,
                                                            int height) {
  return resample(image, width, height, areaWeights);
}

std::optional<std::vector<std::uint8_t>> sampleNearest(const Image& image, int width, int height) {
  const auto sourceIndex = [](int target, int targetSize, int sourceSize) {
    return static_cast<int>((2 * std::int64_t{target} + 1) * sourceSize /
                            (2 * std::int64_t{targetSize}));
  };
  const std::size_t pixelBytes = static_cast<std::size_t>(image.bytesPerPixel());
  const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(width);
  std::vector<std::size_t> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    columns[std::size_t(x)] = std::size_t(sourceIndex(x, width, image.width)) * pixelBytes;
  std::vector<std::uint8_t> pixels;
  try {
    reserveLargeBuffer(pixels, rowBytes * static_cast<std::size_t>(height));
    pixels.resize(rowBytes * static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  int previousSource = -1;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = pixels.data() + rowBytes * static_cast<std::size_t>(y);
    const int sourceY = sourceIndex(y, height, image.height);
    if (sourceY == previousSource) {  // the rows of one block are alike
      std::copy_n(out - rowBytes, rowBytes, out);
      continue;
    }
    previousSource = sourceY;
    const std::uint8_t* in = image.row(sourceY);
    for (int x = 0; x < width; ++x)
      std::copy_n(in + columns[std::size_t(x)], pixelBytes, out + pixelBytes * std::size_t(x));
  }
  return pixels;
}

}  // namespace tessaly
