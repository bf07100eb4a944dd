#include "sheet/frame_restore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sheet/slicing.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::pixelAt;
using testing::setPixelAt;

// A sheet of four 2 x 1 cells whose left pixel is red 10, 20, 30, 40 and right pixel blue.
Document slicedSheet() {
  Document doc;
  resetDocumentFields(doc);
  doc.frameW = 2;
  doc.frameH = 1;
  const ImageHandle sheet = makeImage(8, 1, 32, packRGBA(0, 0, 255, 255));
  for (int cell = 0; cell < 4; ++cell)
    setPixelAt(*sheet, cell * 2, 0, packRGBA(std::uint32_t(10 * (cell + 1)), 0, 0, 255));
  sliceSheet(doc, sheet.get());
  return doc;
}

SavedFrame cell(std::int32_t index, bool mirrored = false) {
  return SavedFrame{SavedFrame::Kind::Cell, index, {}, mirrored};
}

TEST(FrameRestore, FramesComeBackInTheListedOrderMirroredAsListed) {
  Document doc = slicedSheet();
  const SharedImage third = doc.frames[2].image;
  FrameList list;
  list.present = true;
  list.frames = {cell(2), cell(0, true), SavedFrame{SavedFrame::Kind::Empty, 0, {}, false}, cell(2),
                 cell(0, true)};
  EXPECT_EQ(restoreFrames(doc, list), 0);

  ASSERT_EQ(doc.frameCount, 5);
  EXPECT_EQ(doc.frames.length(), 5u);
  EXPECT_EQ(doc.frames[0].image, third);  // shared, not copied
  EXPECT_EQ(doc.frames[3].image, third);
  EXPECT_EQ(doc.frames[4].image, doc.frames[1].image);  // mirrored once, then shared
  EXPECT_TRUE(doc.frames[4].mirrored);
  EXPECT_EQ(pixelAt(*doc.frames[1].image, 1, 0), packRGBA(10, 0, 0, 255));  // mirrored cell 0
  EXPECT_TRUE(doc.frames[1].mirrored);
  EXPECT_EQ(doc.frames[1].source, (FrameSource{FrameSource::Kind::Cell, 0}));
  EXPECT_FALSE(imageExists(doc.frames[2].image));
  EXPECT_TRUE(framesEdited(doc));
}

TEST(FrameRestore, WhatTheSourcesNoLongerHoldIsCountedAndTheRestComesBack) {
  Document doc = slicedSheet();
  FrameList list;
  list.present = true;
  list.damaged = 2;
  list.frames = {cell(9), cell(1), SavedFrame{SavedFrame::Kind::File, 0, "a.png", false},
                 SavedFrame{SavedFrame::Kind::Pasted, 0, {}, false}};
  EXPECT_EQ(restoreFrames(doc, list), 5);
  ASSERT_EQ(doc.frameCount, 1);
  EXPECT_EQ(pixelAt(*doc.frames[0].image, 0, 0), packRGBA(20, 0, 0, 255));
  EXPECT_EQ(doc.previewEnd, 0);

  Document untouched = slicedSheet();
  EXPECT_EQ(restoreFrames(untouched, FrameList{}), 0);  // no section: the opened frames stay
  EXPECT_EQ(untouched.frameCount, 4);
  EXPECT_FALSE(framesEdited(untouched));
}

// A list of frames none of which can come back leaves no frames, and no picture in the one
// entry the table keeps.
TEST(FrameRestore, AListOfOnlyLostFramesLeavesAnEmptyTable) {
  Document doc = slicedSheet();
  FrameList list;
  list.present = true;
  list.frames = {SavedFrame{SavedFrame::Kind::Pasted, 0, {}, false}};
  EXPECT_EQ(restoreFrames(doc, list), 1);
  EXPECT_EQ(doc.frameCount, 0);
  ASSERT_EQ(doc.frames.length(), 1u);
  EXPECT_FALSE(imageExists(doc.frames[0].image));
  EXPECT_EQ(doc.frames[0].source, FrameSource{});
}

}  // namespace
}  // namespace tessaly
