#include "atlas/maxrects_bin.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tessaly {

namespace {

bool contains(const AtlasRect& outer, const AtlasRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// A removed free rectangle until the list is compacted: it holds nothing (not even an empty
// rectangle), and meets nothing.
constexpr int kGone = -1;

}  // namespace

MaxRectsBin::MaxRectsBin(int width, int height) : x_{0}, y_{0}, w_{width}, h_{height} {}

std::optional<AtlasRect> MaxRectsBin::insert(int w, int h, FitHeuristic heuristic) {
  const std::optional<AtlasRect> placed = heuristic == FitHeuristic::ShortSide
                                              ? bestFit<FitHeuristic::ShortSide>(w, h)
                                              : bestFit<FitHeuristic::Area>(w, h);
  if (placed) cut(*placed);
  return placed;
}

template <FitHeuristic heuristic>
std::optional<AtlasRect> MaxRectsBin::bestFit(int w, int h) const {
  // The area left over differs from the free rectangle's area by w x h in every rectangle, so
  // the free area itself orders them alike.
  std::int64_t best1 = std::numeric_limits<std::int64_t>::max();
  std::int64_t best2 = best1;
  std::size_t best = x_.size();
  const int* const ws = w_.data();
  const int* const hs = h_.data();
  for (std::size_t i = 0; i < x_.size(); ++i) {
    const int dw = ws[i] - w;
    const int dh = hs[i] - h;
    const int shortSide = std::min(dw, dh);
    // Most free rectangles are scored worse than the best so far: one branch that is rarely
    // taken, rather than one per test.
    const std::int64_t score1 = shortSide < 0 ? std::numeric_limits<std::int64_t>::max()
                                : heuristic == FitHeuristic::ShortSide
                                    ? shortSide
                                    : std::int64_t{ws[i]} * hs[i];
    const std::int64_t score2 = heuristic == FitHeuristic::ShortSide ? std::max(dw, dh) : shortSide;
    if ((score1 < best1) | ((score1 == best1) & (score2 <= best2) & (shortSide >= 0))) {
      best1 = score1;
      best2 = score2;
      best = i;
    }
  }
  if (best == x_.size()) return std::nullopt;
  return AtlasRect{x_[best], y_[best], w, h};
}

// Takes used out of every free rectangle it overlaps, keeping the maximal remains. No untouched
// rectangle can lie inside a remain (it would lie inside the free rectangle the remain came
// from), and a remain can only lie inside an untouched rectangle whose edge is on the line of
// the used one's opposite edge: the remain spans the used rectangle's edge, which the untouched
// one does not cross.
void MaxRectsBin::cut(const AtlasRect& used) {
  made_.clear();
  touching_.clear();
  const int usedRight = used.x + used.w;
  const int usedBottom = used.y + used.h;
  int* const xs = x_.data();
  int* const ys = y_.data();
  int* const ws = w_.data();
  int* const hs = h_.data();
  for (std::size_t i = 0; i < x_.size(); ++i) {
    const int x = xs[i], y = ys[i], right = x + ws[i], bottom = y + hs[i];
    // Most free rectangles neither overlap nor touch the used one: the tests are combined
    // without branches, and one rarely taken branch skips them.
    const bool apart =
        (used.x >= right) | (x >= usedRight) | (used.y >= bottom) | (y >= usedBottom);
    const bool touches =
        (right == used.x) | (x == usedRight) | (bottom == used.y) | (y == usedBottom);
    if (apart & !touches) continue;
    const AtlasRect free{x, y, ws[i], hs[i]};
    if (apart) {
      touching_.push_back(free);
      continue;
    }
    if (bottom - usedBottom >= smallestH_) {
      made_.push_back({x, usedBottom, free.w, bottom - usedBottom});
    }
    if (used.y - y >= smallestH_) made_.push_back({x, y, free.w, used.y - y});
    if (right - usedRight >= smallestW_) {
      made_.push_back({usedRight, y, right - usedRight, free.h});
    }
    if (used.x - x >= smallestW_) made_.push_back({x, y, used.x - x, free.h});
    xs[i] = ys[i] = ws[i] = hs[i] = kGone;
    ++gone_;
  }
  if (gone_ * 2 > x_.size()) compact();
  for (std::size_t i = 0; i < made_.size(); ++i) {
    const AtlasRect& remain = made_[i];
    bool inside = false;
    for (std::size_t j = 0; j < made_.size() && !inside; ++j) {
      // Of two equal remains the last is kept.
      inside = j != i && contains(made_[j], remain) && (made_[j] != remain || j > i);
    }
    for (std::size_t k = 0; k < touching_.size() && !inside; ++k)
      inside = contains(touching_[k], remain);
    if (inside) continue;
    x_.push_back(remain.x);
    y_.push_back(remain.y);
    w_.push_back(remain.w);
    h_.push_back(remain.h);
  }
}

void MaxRectsBin::expectAtLeast(int w, int h) {
  if (w <= smallestW_ && h <= smallestH_) return;
  smallestW_ = std::max(smallestW_, w);
  smallestH_ = std::max(smallestH_, h);
  for (std::size_t i = 0; i < x_.size(); ++i) {
    if (w_[i] == kGone || (w_[i] >= smallestW_ && h_[i] >= smallestH_)) continue;
    x_[i] = y_[i] = w_[i] = h_[i] = kGone;
    ++gone_;
  }
  if (gone_ * 2 > x_.size()) compact();
}

void MaxRectsBin::compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < x_.size(); ++i) {
    if (w_[i] == kGone) continue;
    x_[kept] = x_[i];
    y_[kept] = y_[i];
    w_[kept] = w_[i];
    h_[kept] = h_[i];
    ++kept;
  }
  x_.resize(kept);
  y_.resize(kept);
  w_.resize(kept);
  h_.resize(kept);
  gone_ = 0;
}

}  // namespace tessaly
