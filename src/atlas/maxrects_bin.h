// The free area of one MaxRects page, kept as the maximal rectangles it holds, and the rules that
// choose where the next rectangle goes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "atlas/atlas.h"

namespace tessaly {

// How a place is chosen among the free rectangles that hold the new one.
enum class FitHeuristic {
  ShortSide,  // the least left over on the shorter side, then on the longer side
  Area,       // the least area left over, then the least left over on the shorter side
};

// One page's free area as its maximal free rectangles, none of them inside another. Places that
// score alike go to the free rectangle latest in the order below, so the places depend only on
// the sizes inserted.
class MaxRectsBin {
 public:
  MaxRectsBin(int width, int height);

  // Places a w x h rectangle where the heuristic scores best; nothing when it fits nowhere.
  std::optional<AtlasRect> insert(int w, int h, FitHeuristic heuristic);

  // No rectangle narrower than w or lower than h comes any more: the free rectangles that could
  // only hold such are forgotten. That changes no place: they could never be chosen, and what
  // they would have kept out of the list could never be chosen either.
  void expectAtLeast(int w, int h);

 private:
  void cut(const AtlasRect& used);
  // Where a remain lies beside the used rectangle.
  enum class Side : unsigned char { Below, Above, Right, Left };
  void cutOne(const AtlasRect& free, const AtlasRect& used);
  void addRemain(const AtlasRect& remain, Side side);
  void append(const AtlasRect& free);
  void compact();

  // The free rectangles. A cut keeps the untouched ones in their order and appends the remains
  // it makes, in the order of the rectangles they came from, each one's bottom, top, right, then
  // left remain. The rectangles it removes stay as gaps until they are a quarter of the list;
  // gaps also fill the arrays after the last one, a whole number of vector lanes long.
  std::vector<int> x_, y_, w_, h_;
  std::size_t count_ = 0;  // the rectangles and gaps before the padding
  std::size_t gone_ = 0;   // the gaps
  bool narrowAreas_;       // every free area fits an int
  int smallestW_ = 0;
  int smallestH_ = 0;
  std::vector<AtlasRect> made_;  // a cut's remains
  std::vector<Side> madeSide_;
  std::array<std::vector<std::size_t>, 4> bySide_;  // made_'s indices, by side
  std::vector<AtlasRect> touching_;  // the untouched rectangles that touch the used one
};

}  // namespace tessaly
