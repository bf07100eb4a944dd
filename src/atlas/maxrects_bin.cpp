#include "atlas/maxrects_bin.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace tessaly {

namespace {

// Four free rectangles are tested at once, in the vector instructions every target has.
constexpr std::size_t kLanes = 4;
using Lanes = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));
using WideLanes = std::int64_t __attribute__((vector_size(kLanes * sizeof(std::int64_t))));

Lanes load(const int* values) {
  Lanes lanes;
  std::memcpy(&lanes, values, sizeof lanes);
  return lanes;
}

bool allSet(const Lanes& mask) {
  std::uint64_t words[sizeof(Lanes) / sizeof(std::uint64_t)];
  std::memcpy(words, &mask, sizeof words);
  std::uint64_t all = ~std::uint64_t{0};
  for (const std::uint64_t word : words)
    all &= word;
  return all == ~std::uint64_t{0};
}

// Without branches: a cut checks a few pairs whose outcome is hard to foresee.
bool contains(const AtlasRect& outer, const AtlasRect& inner) {
  return (inner.x >= outer.x) & (inner.y >= outer.y) & (inner.x + inner.w <= outer.x + outer.w) &
         (inner.y + inner.h <= outer.y + outer.h);
}

// The index of the free rectangle of freeWs x freeHs (count of them, padded to whole lanes) that
// the heuristic scores best for w x h, or -1 when none holds it. Each lane keeps the best of the
// free rectangles it sees, then the lanes are compared: the same choice as one pass in order.
// The area left over differs from the free rectangle's area by w x h in every rectangle, so the
// free area itself orders them alike; Score holds it.
template <FitHeuristic heuristic, typename Score>
int bestFit(const int* freeWs, const int* freeHs, std::size_t count, int w, int h) {
  using Value = std::remove_cvref_t<decltype(Score{}[0])>;
  constexpr Value kNone = std::numeric_limits<Value>::max();
  Score best1 = kNone - Score{};
  Lanes best2 = std::numeric_limits<int>::max() - Lanes{};
  Lanes bestIndex = -1 - Lanes{};
  Lanes index{0, 1, 2, 3};
  for (std::size_t first = 0; first < count; first += kLanes, index += int(kLanes)) {
    const Lanes freeW = load(freeWs + first);
    const Lanes freeH = load(freeHs + first);
    const Lanes dw = freeW - w;
    const Lanes dh = freeH - h;
    const Lanes shortSide = dw < dh ? dw : dh;
    const Lanes fits = shortSide >= 0;
    Score score1;
    Lanes score2;
    if constexpr (heuristic == FitHeuristic::ShortSide) {
      score1 = shortSide;
      score2 = dw + dh - shortSide;  // the longer side
    } else {
      score1 = __builtin_convertvector(freeW, Score) * __builtin_convertvector(freeH, Score);
      score2 = shortSide;
    }
    const Lanes better = (__builtin_convertvector(score1 < best1, Lanes) |
                          (__builtin_convertvector(score1 == best1, Lanes) & (score2 <= best2))) &
                         fits;
    const Score wideBetter = __builtin_convertvector(better, Score);
    best1 = wideBetter ? score1 : best1;
    best2 = better ? score2 : best2;
    bestIndex = better ? index : bestIndex;
  }
  int best = -1;
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    if (bestIndex[lane] < 0) continue;
    const auto l = std::size_t(best) % kLanes;
    if (best < 0 || best1[lane] < best1[l] ||
        (best1[lane] == best1[l] &&
         (best2[lane] < best2[l] || (best2[lane] == best2[l] && bestIndex[lane] > best)))) {
      best = bestIndex[lane];
    }
  }
  return best;
}

// A removed free rectangle, and the padding after the last one: it holds nothing (not even an
// empty rectangle) and meets nothing.
constexpr int kGone = -1;

}  // namespace

MaxRectsBin::MaxRectsBin(int width, int height)
    : narrowAreas_(std::int64_t{width} * height <= std::numeric_limits<int>::max()) {
  append({0, 0, width, height});
}

std::optional<AtlasRect> MaxRectsBin::insert(int w, int h, FitHeuristic heuristic) {
  const int* const ws = w_.data();
  const int* const hs = h_.data();
  const int best = heuristic == FitHeuristic::ShortSide
                       ? bestFit<FitHeuristic::ShortSide, Lanes>(ws, hs, count_, w, h)
                   : narrowAreas_ ? bestFit<FitHeuristic::Area, Lanes>(ws, hs, count_, w, h)
                                  : bestFit<FitHeuristic::Area, WideLanes>(ws, hs, count_, w, h);
  if (best < 0) return std::nullopt;
  const AtlasRect placed{x_[std::size_t(best)], y_[std::size_t(best)], w, h};
  cut(placed);
  return placed;
}

// Takes used out of every free rectangle it overlaps, keeping the maximal remains. No untouched
// rectangle can lie inside a remain (it would lie inside the free rectangle the remain came
// from), and a remain can only lie inside an untouched rectangle that touches the used one on
// an edge: the remain reaches the used rectangle's edge alongside it, which the untouched one
// does not cross.
void MaxRectsBin::cut(const AtlasRect& used) {
  made_.clear();
  madeSide_.clear();
  for (std::vector<std::size_t>& side : bySide_)
    side.clear();
  touching_.clear();
  const int usedRight = used.x + used.w;
  const int usedBottom = used.y + used.h;
  for (std::size_t first = 0; first < count_; first += kLanes) {
    const Lanes x = load(x_.data() + first);
    const Lanes y = load(y_.data() + first);
    const Lanes right = x + load(w_.data() + first);
    const Lanes bottom = y + load(h_.data() + first);
    // Most free rectangles neither overlap the used one nor touch it: one quick test for four,
    // then the few that do are told apart.
    const Lanes apart = (x > usedRight) | (right < used.x) | (y > usedBottom) | (bottom < used.y);
    if (allSet(apart)) continue;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      if (apart[lane] != 0) continue;
      const std::size_t i = first + lane;
      const AtlasRect free{x_[i], y_[i], w_[i], h_[i]};
      const bool acrossX = x[lane] < usedRight && right[lane] > used.x;
      const bool acrossY = y[lane] < usedBottom && bottom[lane] > used.y;
      if (!acrossX || !acrossY) {
        // Touching along an edge, or only at a corner.
        if (acrossX || acrossY) touching_.push_back(free);
        continue;
      }
      cutOne(free, used);
      x_[i] = y_[i] = w_[i] = h_[i] = kGone;
      ++gone_;
    }
  }
  if (gone_ * 4 > count_) compact();
  for (std::size_t i = 0; i < made_.size(); ++i) {
    const AtlasRect& remain = made_[i];
    bool inside = false;
    // A remain can only lie inside one on the same side of the used rectangle.
    for (const std::size_t j : bySide_[std::size_t(madeSide_[i])]) {
      // Of two equal remains the last is kept.
      inside |= contains(made_[j], remain) & ((made_[j] != remain) | (j > i));
    }
    for (const AtlasRect& touching : touching_)
      inside |= contains(touching, remain);
    if (!inside) append(remain);
  }
}

// The remains of free around used that could still hold a rectangle.
void MaxRectsBin::cutOne(const AtlasRect& free, const AtlasRect& used) {
  const int right = free.x + free.w, bottom = free.y + free.h;
  const int usedRight = used.x + used.w, usedBottom = used.y + used.h;
  if (bottom - usedBottom >= smallestH_) {
    addRemain({free.x, usedBottom, free.w, bottom - usedBottom}, Side::Below);
  }
  if (used.y - free.y >= smallestH_) {
    addRemain({free.x, free.y, free.w, used.y - free.y}, Side::Above);
  }
  if (right - usedRight >= smallestW_) {
    addRemain({usedRight, free.y, right - usedRight, free.h}, Side::Right);
  }
  if (used.x - free.x >= smallestW_) {
    addRemain({free.x, free.y, used.x - free.x, free.h}, Side::Left);
  }
}

void MaxRectsBin::addRemain(const AtlasRect& remain, Side side) {
  bySide_[std::size_t(side)].push_back(made_.size());
  made_.push_back(remain);
  madeSide_.push_back(side);
}

void MaxRectsBin::expectAtLeast(int w, int h) {
  if (w <= smallestW_ && h <= smallestH_) return;
  smallestW_ = std::max(smallestW_, w);
  smallestH_ = std::max(smallestH_, h);
  for (std::size_t i = 0; i < count_; ++i) {
    if (w_[i] == kGone || (w_[i] >= smallestW_ && h_[i] >= smallestH_)) continue;
    x_[i] = y_[i] = w_[i] = h_[i] = kGone;
    ++gone_;
  }
  if (gone_ * 4 > count_) compact();
}

void MaxRectsBin::append(const AtlasRect& free) {
  if (count_ == x_.size()) {
    for (std::vector<int>* values : {&x_, &y_, &w_, &h_})
      values->resize(std::max<std::size_t>(64, 2 * count_), kGone);
  }
  x_[count_] = free.x;
  y_[count_] = free.y;
  w_[count_] = free.w;
  h_[count_] = free.h;
  ++count_;
}

void MaxRectsBin::compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    if (w_[i] == kGone) continue;
    x_[kept] = x_[i];
    y_[kept] = y_[i];
    w_[kept] = w_[i];
    h_[kept] = h_[i];
    ++kept;
  }
  for (std::vector<int>* values : {&x_, &y_, &w_, &h_})
    std::fill(values->begin() + std::ptrdiff_t(kept), values->begin() + std::ptrdiff_t(count_),
              kGone);
  count_ = kept;
  gone_ = 0;
}

}  // namespace tessaly
