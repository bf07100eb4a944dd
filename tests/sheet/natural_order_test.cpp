/*
 * Checks that naturalLess compares runs of digits by their value, so "frame2" sorts before
 * "frame10" and a run too long for any integer still compares, and that each pair holds in one
 * direction only, with a name never less than itself.
 */
#include "sheet/natural_order.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(NaturalOrder, DigitRunsCompareAsNumbers) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"frame2.png", "frame10.png"},
      {"frame9.png", "frame10.png"},
      {"a.png", "b.png"},
      {"frame.png", "frame1.png"},
      {"frame01.png", "frame1.png"},  // equal numbers: plain byte order decides
      {"f1x2", "f1x10"},
      {"f99", "f100"},
      {"A.png", "a.png"},
      {"a-1", "a1"},
      {"f0000000000000000000001", "f2"},  // longer than any integer type
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(naturalLess(c.before, c.after)) << c.before << " < " << c.after;
    EXPECT_FALSE(naturalLess(c.after, c.before)) << c.after << " < " << c.before;
  }
  EXPECT_FALSE(naturalLess("frame1.png", "frame1.png"));
}

}  // namespace
}  // namespace tessaly
