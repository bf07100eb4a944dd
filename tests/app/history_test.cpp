#include "app/history.h"

#include <gtest/gtest.h>

#include "sheet/frame_edits.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;

Document framesOf(int count, int side = 4) {
  Document doc;
  doc.frames.resize(std::size_t(count));
  for (int i = 0; i < count; ++i)
    doc.frames[std::size_t(i)].image = makeImage(side, side, 32, packRGBA(i % 256, 1, 2, 255));
  doc.frameCount = count;
  return doc;
}

TEST(History, UndoAndRedoGoBetweenTheRecordedStatesWithTheirLabels) {
  History history;
  SavedAs savedAs;
  Document doc = framesOf(3);
  doc.sheetX = 1;
  doc.playing = 1;
  Document before = doc;
  doc.sheetX = 2;
  history.record("Sheet position", before, std::nullopt, 0, doc);
  before = doc;
  deleteCurrentFrame(doc);
  history.record("Delete frame", before, std::nullopt, 0, doc);
  EXPECT_EQ(history.undoLabel(), "Delete frame");

  doc.playing = 0;  // the program's own state is not put back
  ASSERT_TRUE(history.undo(doc, savedAs));
  EXPECT_EQ(doc.frameCount, 3);
  EXPECT_EQ(doc.playing, 0);
  EXPECT_EQ(history.redoLabel(), "Delete frame");
  ASSERT_TRUE(history.undo(doc, savedAs));
  EXPECT_EQ(doc.sheetX, 1);
  EXPECT_FALSE(history.undo(doc, savedAs));
  ASSERT_TRUE(history.redo(doc, savedAs));
  EXPECT_EQ(doc.sheetX, 2);

  before = doc;
  doc.sheetY = 5;
  history.record("Sheet position", before, std::nullopt, 0, doc);
  EXPECT_FALSE(history.canRedo());  // a new edit drops what was undone
}

TEST(History, EditsOfOneMergeKeyJoinOneStepUntilAnUndo) {
  History history;
  SavedAs savedAs;
  Document doc;
  for (int value = 1; value <= 3; ++value) {
    const Document before = doc;
    doc.sheetX = std::int16_t(value);
    history.record("Sheet position", before, std::nullopt, 1, doc);
  }
  EXPECT_EQ(history.steps(), 1u);
  history.undo(doc, savedAs);
  EXPECT_EQ(doc.sheetX, 0);
  history.redo(doc, savedAs);
  const Document before = doc;
  doc.sheetX = 9;
  history.record("Sheet position", before, std::nullopt, 1, doc);
  EXPECT_EQ(history.steps(), 2u);
}

TEST(History, AnEditAfterAnUndoIsAStepOfItsOwnEvenWithTheUndoneKey) {
  History history;
  SavedAs savedAs;
  Document doc;
  const auto change = [&](std::int16_t Document::*field, int value, int key) {
    const Document before = doc;
    doc.*field = std::int16_t(value);
    history.record("Change", before, std::nullopt, key, doc);
  };
  change(&Document::sheetX, 5, 1);
  change(&Document::sheetY, 6, 2);
  history.undo(doc, savedAs);
  change(&Document::sheetY, 7, 2);
  EXPECT_EQ(history.steps(), 2u);  // the first change and the new one; the undone one is gone
  history.undo(doc, savedAs);
  EXPECT_EQ(doc.sheetY, 0);
  EXPECT_EQ(doc.sheetX, 5) << "the undo took back only the change made after the undo";
}

TEST(History, KeepsTheNewestThousandSteps) {
  History history;
  SavedAs savedAs;
  Document doc;
  for (int value = 1; value <= 1005; ++value) {
    const Document before = doc;
    doc.sheetX = std::int16_t(value);
    history.record("Sheet position", before, std::nullopt, 0, doc);
  }
  EXPECT_EQ(history.steps(), 1000u);
  while (history.undo(doc, savedAs)) {
  }
  EXPECT_EQ(doc.sheetX, 5);
}

TEST(History, AnOpenAlsoGivesBackWhatTheDocumentWasSavedAs) {
  History history;
  SavedAs savedAs{"hero.anf", "text"};
  Document doc;
  const Document before = doc;
  doc.frameW = 5;
  history.record("Open document", before, savedAs, 0, doc);
  savedAs = SavedAs{"other.anf", "other"};
  history.undo(doc, savedAs);
  EXPECT_EQ(savedAs.path, "hero.anf");
  history.redo(doc, savedAs);
  EXPECT_EQ(savedAs.path, "other.anf");
}

TEST(History, StepsShareTheFramesTheyDidNotChange) {
  History history;
  SavedAs savedAs;
  Document doc = framesOf(4096, 16);
  const Document original = doc;
  for (int cycle = 0; cycle < 100; ++cycle) {
    const Document before = doc;
    doc.currentFrame = cycle;
    mirrorFrameImage(doc, cycle);
    history.record("Mirror frame", before, std::nullopt, 0, doc);
  }
  // Each step keeps the one picture its mirror replaced.
  EXPECT_EQ(history.keptPixelBytes(doc), 100u * 16 * 16 * 4);
  while (history.undo(doc, savedAs)) {
  }
  for (int i = 0; i < 4096; ++i)
    ASSERT_EQ(doc.frames[std::size_t(i)].image, original.frames[std::size_t(i)].image) << i;
}

TEST(History, TheOldestStepsGoWhenTheirPixelsPassTheBudget) {
  History history(3 * 64 * 64 * 4);  // three replaced 64 x 64 frames
  SavedAs savedAs;
  Document doc = framesOf(1, 64);
  for (int step = 0; step < 5; ++step) {
    const Document before = doc;
    mirrorFrameImage(doc, 0);
    history.record("Mirror frame", before, std::nullopt, 0, doc);
  }
  EXPECT_EQ(history.steps(), 3u);
  EXPECT_LE(history.keptPixelBytes(doc), std::size_t(3 * 64 * 64 * 4));
}

TEST(History, AStepUndoneAndRedoneIsChargedForThePicturesItKeeps) {
  const std::size_t large = 64 * 64 * 4;
  History history(large + 100);  // the large document fits, not with a small frame beside it
  SavedAs savedAs;
  Document doc = framesOf(1, 64);
  const Document before = doc;
  doc = framesOf(1, 8);
  history.record("Open SpriteSheet", before, std::nullopt, 0, doc);
  ASSERT_EQ(history.steps(), 1u);
  history.undo(doc, savedAs);
  history.redo(doc, savedAs);
  const Document beforeMirror = doc;
  mirrorFrameImage(doc, 0);
  history.record("Mirror frame", beforeMirror, std::nullopt, 0, doc);
  EXPECT_LE(history.keptPixelBytes(doc), large + 100);
  EXPECT_TRUE(history.canUndo());
}

}  // namespace
}  // namespace tessaly
