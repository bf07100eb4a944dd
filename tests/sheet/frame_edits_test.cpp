/*
 * Checks moving, inserting, deleting, copying and pasting frames, and how tags, the current frame
 * and the selection follow. cells() gives frame i source cell i, so order() reads back where each
 * frame landed. spans() flattens the tags into name and range triples, in the order the tag list
 * keeps them.
 */
#include "sheet/frame_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// A document of count frames told apart by their sources (cell 0, 1, 2, ...), tagged as given.
Document cells(int count, const std::vector<AnimationTag>& tags = {}) {
  Document doc;
  resetDocumentFields(doc);
  doc.frameCount = count;
  doc.frames.resize(std::size_t(count));
  for (int i = 0; i < count; ++i)
    doc.frames[std::size_t(i)].source = {FrameSource::Kind::Cell, i};
  for (const AnimationTag& tag : tags)
    EXPECT_TRUE(doc.tags.add(tag, count));
  return doc;
}

// The cell each frame came from, in frame order.
std::vector<int> order(const Document& doc) {
  std::vector<int> cellsInOrder;
  for (std::int32_t i = 0; i < doc.frameCount; ++i)
    cellsInOrder.push_back(doc.frames[std::size_t(i)].source.index);
  return cellsInOrder;
}

// The defaulted == lets EXPECT_EQ compare whole span lists.
struct Span {
  std::string name;
  std::int32_t first;
  std::int32_t last;
  bool operator==(const Span&) const = default;
};

std::vector<Span> spans(const Document& doc) {
  std::vector<Span> result;
  for (const AnimationTag& tag : doc.tags.all())
    result.push_back({tag.name, tag.first, tag.last});
  return result;
}

AnimationTag tag(const std::string& name, std::int32_t first, std::int32_t last) {
  AnimationTag made;
  made.name = name;
  made.first = first;
  made.last = last;
  return made;
}

TEST(MoveFrames, FramesMoveInTheirOrderAndTagsKeepTheirFramesOrTakeInWhatLandsInside) {
  // Eight frames; "a" holds frames 1 and 2, "b" frames 5 and 6.
  const struct {
    const char* what;
    std::vector<std::int32_t> moved;
    std::int32_t place;
    bool done;
    std::vector<int> order;
    std::vector<Span> tags;
  } rows[] = {
      {"one frame to the front",
       {3},
       0,
       true,
       {3, 0, 1, 2, 4, 5, 6, 7},
       {{"a", 2, 3}, {"b", 5, 6}}},
      {"a whole tag goes with its frames",
       {1, 2},
       8,
       true,
       {0, 3, 4, 5, 6, 7, 1, 2},
       {{"b", 3, 4}, {"a", 6, 7}}},
      {"untagged frames landing inside a tag join it",
       {0, 7},
       6,
       true,
       {1, 2, 3, 4, 5, 0, 7, 6},
       {{"a", 0, 1}, {"b", 4, 7}}},
      {"frames taken from two tags leave the others tagged",
       {2, 5},
       8,
       true,
       {0, 1, 3, 4, 6, 7, 2, 5},
       {{"a", 1, 1}, {"b", 4, 4}}},
      {"a tag cannot land inside another",
       {1, 2},
       6,
       false,
       {0, 1, 2, 3, 4, 5, 6, 7},
       {{"a", 1, 2}, {"b", 5, 6}}},
      {"dropped where they are",
       {3, 4},
       5,
       true,
       {0, 1, 2, 3, 4, 5, 6, 7},
       {{"a", 1, 2}, {"b", 5, 6}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Document doc = cells(8, {tag("a", 1, 2), tag("b", 5, 6)});
    // place counts positions in the order before the move. So 8 is after the last frame, and 5,
    // right after frames 3 and 4, leaves them in place. In the third row frames 0 and 7 land
    // between 5 and 6, inside "b", which then spans 4 to 7. In the fifth row all of "a" would land
    // inside "b", so the move is refused and nothing changes. Once "a" moves to the end, "b" is
    // listed first.
    EXPECT_EQ(moveFrames(doc, row.moved, row.place), row.done);
    EXPECT_EQ(order(doc), row.order);
    EXPECT_EQ(spans(doc), row.tags);
  }
}

TEST(MoveFrames, TheCurrentFrameAndTheChosenFramesFollowTheMove) {
  Document doc = cells(6);
  doc.frames[4].values.durationMs = 250;
  doc.currentFrame = 4;
  ASSERT_TRUE(moveFrames(doc, {1, 4}, 0));
  EXPECT_EQ(order(doc), (std::vector<int>{1, 4, 0, 2, 3, 5}));
  // Cell 4 now sits at index 1 and keeps its duration of 250.
  EXPECT_EQ(doc.currentFrame, 1);
  EXPECT_EQ(doc.frames[1].values.durationMs, 250);
  // The moved frames become the selection.
  EXPECT_EQ(doc.selection.indices(), (std::vector<std::int32_t>{0, 1}));
}

TEST(InsertFrames, TagsMoveOnOrTakeInFramesPutInsideThem) {
  const struct {
    std::int32_t place;
    Span tagAfter;
  } rows[] = {{0, {"a", 3, 5}}, {1, {"a", 3, 5}}, {2, {"a", 1, 5}}, {4, {"a", 1, 3}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.place);
    Document doc = cells(5, {tag("a", 1, 3)});
    std::vector<FrameEntry> added(2);
    added[0].source = {FrameSource::Kind::Cell, 10};
    added[1].source = {FrameSource::Kind::Cell, 11};
    ASSERT_TRUE(insertFrames(doc, row.place, std::move(added)));
    EXPECT_EQ(doc.frameCount, 7);
    EXPECT_EQ(doc.frames[std::size_t(row.place)].source.index, 10);
    EXPECT_EQ(doc.frames[std::size_t(row.place) + 1].source.index, 11);
    // With "a" on 1 to 3, inserting two frames at 0 or at its first frame shifts it to 3 to 5.
    // Inserting at 2 widens it to 1 to 5, and inserting at 4, just past its end, leaves it.
    EXPECT_EQ(spans(doc), std::vector<Span>{row.tagAfter});
    EXPECT_EQ(doc.selection.indices(), (std::vector<std::int32_t>{row.place, row.place + 1}));
  }
}

TEST(InsertFrames, NeverPastTheFrameLimit) {
  Document doc = cells(3);
  doc.frameCount = kMaxFrames - 1;
  doc.frames.resize(std::size_t(kMaxFrames - 1));
  // Two frames would pass kMaxFrames, so the whole insert is refused and the table stays
  // unchanged; one frame reaches the limit exactly.
  EXPECT_FALSE(insertFrames(doc, 0, std::vector<FrameEntry>(2)));
  EXPECT_EQ(doc.frameCount, kMaxFrames - 1);
  EXPECT_EQ(doc.frames[0].source.index, 0);
  EXPECT_TRUE(insertFrames(doc, 0, std::vector<FrameEntry>(1)));
  EXPECT_EQ(doc.frameCount, kMaxFrames);
}

TEST(DeleteFrames, TagsLoseTheirFramesAndTheFrameAfterBecomesCurrent) {
  Document doc = cells(8, {tag("a", 1, 2), tag("b", 5, 6)});
  deleteFrames(doc, {1, 2, 5});
  // Deleting 1, 2 and 5 empties "a", which is removed, and leaves "b" only old frame 6, now at 3.
  EXPECT_EQ(order(doc), (std::vector<int>{0, 3, 4, 6, 7}));
  EXPECT_EQ(spans(doc), (std::vector<Span>{{"b", 3, 3}}));
  // The current frame becomes the one now at the lowest deleted index, old frame 3.
  EXPECT_EQ(doc.currentFrame, 1);
  EXPECT_EQ(doc.selection.indices(), std::vector<std::int32_t>{1});

  deleteFrames(doc, {3, 4});
  EXPECT_EQ(doc.currentFrame, 2);  // nothing after them: the last frame
  deleteFrames(doc, {0, 1, 2});
  EXPECT_EQ(doc.frameCount, 0);
  // With no frames left, the table still keeps one entry.
  EXPECT_EQ(doc.frames.length(), 1u);
  EXPECT_EQ(doc.currentFrame, 0);
  EXPECT_EQ(doc.selection.count(), 0u);
}

TEST(CopyFrames, PasteGivesEveryCopiedFrameBackInOrderWithItsSourceAndValues) {
  Document doc = cells(4);
  doc.frames[3].mirrored = true;
  doc.frames[3].values.durationMs = 90;
  copyFrames(doc, {1, 3});
  EXPECT_EQ(clipboardLength(doc), 2);
  ASSERT_TRUE(pasteFrames(doc, 0));
  // The copies go in at 0 in copied order, ahead of the original four.
  EXPECT_EQ(order(doc), (std::vector<int>{1, 3, 0, 1, 2, 3}));
  EXPECT_TRUE(doc.frames[1].mirrored);
  EXPECT_EQ(doc.frames[1].values.durationMs, 90);

  // A document on other sources keeps the pictures but not where they came from.
  doc.sourceFile = "other.png";
  doc.docType = DocType::SpriteSheet;
  ASSERT_TRUE(pasteFrames(doc, doc.frameCount));
  // Frames 6 and 7 are the copies of cells 1 and 3; cell 3's copy loses its mirroring but keeps
  // its duration.
  EXPECT_EQ(doc.frames[6].source.kind, FrameSource::Kind::None);
  EXPECT_FALSE(doc.frames[7].mirrored);
  EXPECT_EQ(doc.frames[7].values.durationMs, 90);

  // Copying one frame again leaves one frame on the clipboard.
  copyCurrentFrame(doc);
  // copyCurrentFrame replaces the clipboard rather than adding to it.
  EXPECT_EQ(clipboardLength(doc), 1);
}

}  // namespace
}  // namespace tessaly
