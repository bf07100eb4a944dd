#include "atlas/maxrects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>

#include "atlas/maxrects_bin.h"
#include "raster/parallel_for.h"

namespace tessaly {

namespace {

// One page packed from the rectangles of order that fit it, in that order.
struct PageAttempt {
  std::vector<int> placed;  // rectangle indices
  std::vector<PackPlace> places;
  std::vector<int> left;  // the rectangles that did not fit
  int usedW = 0;
  int usedH = 0;
  std::int64_t placedArea = 0;
};

// The least width and the least height of the rectangles of order from each one on.
std::vector<PackSize> smallestFrom(const std::vector<PackSize>& sizes,
                                   const std::vector<int>& order) {
  std::vector<PackSize> smallest(order.size());
  PackSize least{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
  for (std::size_t k = order.size(); k-- > 0;) {
    const PackSize& s = sizes[std::size_t(order[k])];
    least = {std::min(least.w, s.w), std::min(least.h, s.h)};
    smallest[k] = least;
  }
  return smallest;
}

PageAttempt fillPage(const std::vector<PackSize>& sizes, const std::vector<int>& order, int width,
                     int height, int spacing, FitHeuristic heuristic, bool stopAtFirstMiss) {
  PageAttempt attempt;
  // Each rectangle takes its spacing on its right and bottom; the page grows by the same, so
  // the spacing lies only between rectangles.
  MaxRectsBin bin(width + spacing, height + spacing);
  const std::vector<PackSize> smallest = smallestFrom(sizes, order);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const int i = order[k];
    const PackSize& s = sizes[std::size_t(i)];
    bin.expectAtLeast(smallest[k].w + spacing, smallest[k].h + spacing);
    const auto placed = bin.insert(s.w + spacing, s.h + spacing, heuristic);
    if (!placed) {
      attempt.left.push_back(i);
      if (stopAtFirstMiss) return attempt;
      continue;
    }
    attempt.placed.push_back(i);
    attempt.places.push_back({0, placed->x, placed->y});
    attempt.usedW = std::max(attempt.usedW, placed->x + s.w);
    attempt.usedH = std::max(attempt.usedH, placed->y + s.h);
    attempt.placedArea += std::int64_t{s.w} * s.h;
  }
  return attempt;
}

int roundUpToPowerOfTwo(int value) {
  int p = 1;
  while (p < value)
    p *= 2;
  return p;
}

int largestPowerOfTwoUpTo(int value) {
  int p = 1;
  while (p <= value / 2)
    p *= 2;
  return p;
}

PackSize pageSizeOf(const PageAttempt& attempt, bool powerOfTwo) {
  if (!powerOfTwo) return {attempt.usedW, attempt.usedH};
  return {roundUpToPowerOfTwo(attempt.usedW), roundUpToPowerOfTwo(attempt.usedH)};
}

struct Totals {
  std::int64_t area = 0;  // of the rectangles with their spacing
  int widest = 1;
  int tallest = 1;
};

Totals totalsOf(const std::vector<PackSize>& sizes, const std::vector<int>& order, int spacing) {
  Totals totals;
  for (const int i : order) {
    const PackSize& s = sizes[std::size_t(i)];
    totals.area += std::int64_t{s.w + spacing} * (s.h + spacing);
    totals.widest = std::max(totals.widest, s.w);
    totals.tallest = std::max(totals.tallest, s.h);
  }
  return totals;
}

// The widths tried for one page: around the side of a square holding the total area, from the
// widest rectangle up; powers of two when the page sides must be.
std::vector<int> candidateWidths(const Totals& totals, const PackLimits& limits, int maxSize) {
  std::vector<int> widths;
  if (limits.powerOfTwo) {
    for (int w = roundUpToPowerOfTwo(totals.widest); w <= maxSize; w *= 2)
      widths.push_back(w);
    return widths;
  }
  const double side = std::sqrt(double(totals.area));
  const double low = std::clamp<double>(side * 0.85, totals.widest, maxSize);
  const double high = std::clamp<double>(side * 1.45, low, maxSize);
  constexpr int kSteps = 7;
  for (int step = 0; step <= kSteps; ++step) {
    const double w = low + (high - low) * step / kSteps;
    widths.push_back(std::clamp(static_cast<int>(std::ceil(w)), totals.widest, maxSize));
  }
  // The square itself (the spacing lies between rectangles, not after the last).
  widths.push_back(
      std::clamp(static_cast<int>(std::ceil(side)) - limits.spacing, totals.widest, maxSize));
  std::sort(widths.begin(), widths.end());
  widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
  return widths;
}

// The best page of a set of tries.
struct PageSearch {
  std::optional<PageAttempt> best;
  std::int64_t area = std::numeric_limits<std::int64_t>::max();
  int side = 0;
  std::size_t job = 0;  // the try it came from, so the choice between searches is fixed

  void offer(PageAttempt attempt, std::size_t fromJob, bool powerOfTwo) {
    const PackSize page = pageSizeOf(attempt, powerOfTwo);
    const std::int64_t pageArea = std::int64_t{page.w} * page.h;
    const int pageSide = std::max(page.w, page.h);
    if (pageArea < area || (pageArea == area && pageSide < side) ||
        (pageArea == area && pageSide == side && fromJob < job)) {
      best = std::move(attempt);
      area = pageArea;
      side = pageSide;
      job = fromJob;
    }
  }
};

struct PageJob {
  int width = 0;
  FitHeuristic heuristic = FitHeuristic::ShortSide;
};

// For one width and heuristic, the lowest page height at which every rectangle fits, to within
// a third of a percent: the first height tried is 3 % above where the area would just fit, then
// 3 % steps up until they fit, then halving between the last miss and the last fit. Heights
// whose page cannot be smaller than the best one found are not tried. With powers of two the
// heights are the powers of two from there up.
void searchHeights(const std::vector<PackSize>& sizes, const std::vector<int>& order,
                   const PackLimits& limits, int maxSize, const Totals& totals,
                   const std::vector<PageJob>& jobs, std::size_t first, std::size_t stride,
                   PageSearch& search) {
  for (std::size_t j = first; j < jobs.size(); j += stride) {
    const int width = jobs[j].width;
    const auto tryHeight = [&](int height) {
      PageAttempt attempt =
          fillPage(sizes, order, width, height, limits.spacing, jobs[j].heuristic, true);
      const bool fits = attempt.left.empty();
      if (fits) search.offer(std::move(attempt), j, limits.powerOfTwo);
      return fits;
    };
    const std::int64_t fullHeight =
        (totals.area + width + limits.spacing - 1) / (width + limits.spacing) - limits.spacing;
    const int lowest =
        static_cast<int>(std::clamp<std::int64_t>(fullHeight, totals.tallest, maxSize));
    const auto worthTrying = [&](int height) { return std::int64_t{width} * height < search.area; };
    if (limits.powerOfTwo) {
      for (int height = std::min(maxSize, roundUpToPowerOfTwo(lowest)); worthTrying(height);
           height = std::min(maxSize, height * 2)) {
        if (tryHeight(height) || height == maxSize) break;
      }
      continue;
    }
    int miss = lowest - 1;  // the highest height known not to fit
    int fit = 0;            // the lowest height known to fit
    for (int height = std::min(maxSize, lowest + std::max(1, lowest * 3 / 100));;) {
      if (!worthTrying(height)) break;
      if (tryHeight(height)) {
        fit = height;
        break;
      }
      miss = height;
      if (height == maxSize) break;
      height = std::min(maxSize, height + std::max(1, height * 3 / 100));
    }
    if (fit == 0) continue;
    while (fit - miss > std::max(1, fit / 300)) {
      const int middle = miss + (fit - miss) / 2;
      if (!worthTrying(middle)) break;
      if (tryHeight(middle)) {
        fit = middle;
      } else {
        miss = middle;
      }
    }
  }
}

// The smallest single page holding every rectangle of order, or nothing when none does. The
// tries are shared by two threads in a fixed way.
std::optional<PageAttempt> smallestPage(const std::vector<PackSize>& sizes,
                                        const std::vector<int>& order, const PackLimits& limits,
                                        int maxSize) {
  const Totals totals = totalsOf(sizes, order, limits.spacing);
  std::vector<PageJob> jobs;
  for (const int width : candidateWidths(totals, limits, maxSize)) {
    for (const FitHeuristic heuristic : {FitHeuristic::ShortSide, FitHeuristic::Area}) {
      jobs.push_back({width, heuristic});
    }
  }
  // Two fixed sequences of tries, each keeping its own best, so the result does not depend on
  // the threads' timing, nor on whether a second thread runs at all.
  PageSearch searches[2];
  parallelFor(2, workerCount(), [&](std::size_t k) {
    searchHeights(sizes, order, limits, maxSize, totals, jobs, k, 2, searches[k]);
  });
  if (searches[1].best)
    searches[0].offer(std::move(*searches[1].best), searches[1].job, limits.powerOfTwo);
  return std::move(searches[0].best);
}

// A full page of maxSize: whichever heuristic places the larger area.
PageAttempt fullPage(const std::vector<PackSize>& sizes, const std::vector<int>& order,
                     const PackLimits& limits, int maxSize) {
  PageAttempt best;
  for (const FitHeuristic heuristic : {FitHeuristic::ShortSide, FitHeuristic::Area}) {
    PageAttempt attempt =
        fillPage(sizes, order, maxSize, maxSize, limits.spacing, heuristic, false);
    if (attempt.placedArea > best.placedArea) best = std::move(attempt);
  }
  return best;
}

std::vector<int> sortedOrder(const std::vector<PackSize>& sizes) {
  std::vector<int> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const PackSize& p = sizes[std::size_t(a)];
    const PackSize& q = sizes[std::size_t(b)];
    const int longP = std::max(p.w, p.h), longQ = std::max(q.w, q.h);
    if (longP != longQ) return longP > longQ;
    const std::int64_t areaP = std::int64_t{p.w} * p.h, areaQ = std::int64_t{q.w} * q.h;
    if (areaP != areaQ) return areaP > areaQ;
    return p.h > q.h;
  });
  return order;
}

void recordPage(PackedPages& packed, const PageAttempt& attempt, bool powerOfTwo) {
  const int page = static_cast<int>(packed.pages.size());
  for (std::size_t k = 0; k < attempt.placed.size(); ++k) {
    PackPlace place = attempt.places[k];
    place.page = page;
    packed.places[std::size_t(attempt.placed[k])] = place;
  }
  packed.pages.push_back(pageSizeOf(attempt, powerOfTwo));
}

}  // namespace

PackedPages packRectangles(const std::vector<PackSize>& sizes, const PackLimits& limits) {
  PackedPages packed;
  packed.places.resize(sizes.size());
  if (sizes.empty()) return packed;
  const int maxSize = limits.powerOfTwo ? largestPowerOfTwoUpTo(limits.maxSize) : limits.maxSize;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].w > maxSize || sizes[i].h > maxSize) {
      packed.tooLarge = static_cast<int>(i);
      packed.pageSide = maxSize;
      return packed;
    }
  }

  std::vector<int> remaining = sortedOrder(sizes);
  while (!remaining.empty()) {
    // A set larger than a page cannot fit on one; skip the search then.
    if (totalsOf(sizes, remaining, 0).area <= std::int64_t{maxSize} * maxSize) {
      if (auto last = smallestPage(sizes, remaining, limits, maxSize)) {
        recordPage(packed, *last, limits.powerOfTwo);
        return packed;
      }
    }
    PageAttempt page = fullPage(sizes, remaining, limits, maxSize);
    if (!limits.multipage) {
      packed.fitOnOnePage = static_cast<int>(page.placed.size());
      packed.pageSide = maxSize;
      return packed;
    }
    recordPage(packed, page, limits.powerOfTwo);
    remaining = std::move(page.left);
  }
  return packed;
}

}  // namespace tessaly
