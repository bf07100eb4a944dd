#include "model/animation_section.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/document_file.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

void animate(Document& doc) {
  ASSERT_TRUE(doc.tags.add({"idle", 0, 1, PlayDirection::Forward, 0}, doc.frameCount));
  ASSERT_TRUE(doc.tags.add({"walk left", 2, 3, PlayDirection::Reverse, 0}, doc.frameCount));
  ASSERT_TRUE(doc.tags.add({"jump", 4, 5, PlayDirection::PingPong, 2}, doc.frameCount));
  doc.frames[0].values.durationMs = 100;
  doc.frames[1].values.durationMs = 250;
  doc.frames[3].values.pivot = FramePoint{-3, 60};
  doc.frames[5].values = {40, FramePoint{1, 2}, FrameBox{0, -1, 31, 32767}};
  doc.previewDelay = 99;
}

TEST(AnimationSections, ASavedDocumentReopensWithItsTagsAndFrameValuesAndTheSameBytes) {
  Document plain = testing::openedSheetDocument(6);
  plain.frames[4].mirrored = true;  // edited frames: the [frames] section comes first
  const std::string plainText = documentFileText(plain);
  Document doc = plain;
  animate(doc);
  const std::string text = documentFileText(doc);
  // Everything a document without them holds comes first, byte for byte.
  ASSERT_EQ(text.substr(0, plainText.size()), plainText);
  EXPECT_EQ(text.substr(plainText.size()),
            "[animations]\r\n"
            "delay = 99\r\n"
            "tag = 0 1 forward 0 idle\r\n"
            "tag = 2 3 reverse 0 walk left\r\n"
            "tag = 4 5 pingpong 2 jump\r\n"
            "[frameValues]\r\n"
            "frame = 0 100 - -\r\n"
            "frame = 1 250 - -\r\n"
            "frame = 3 - -3,60 -\r\n"
            "frame = 5 40 1,2 0,-1,31,32767\r\n");

  TempDir dir;
  ASSERT_TRUE(writeDocumentFile(doc, dir.file("hero.anf")));
  Document read;
  DocumentFileExtras extras;
  ASSERT_TRUE(readDocumentFile(dir.file("hero.anf"), read, &extras));
  EXPECT_EQ(extras.animations.damaged, 0);
  Document reopened = plain;  // its sources opened and its frames restored
  EXPECT_EQ(restoreAnimations(reopened, extras.animations), 0);
  EXPECT_EQ(reopened.tags, doc.tags);
  EXPECT_EQ(reopened.previewDelay, 99);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(reopened.frames[i].values, doc.frames[i].values) << i;
  EXPECT_EQ(documentFileText(reopened), readBytes(dir.file("hero.anf")));
}

TEST(AnimationSections, ADocumentWithoutTagsOrFrameValuesKeepsTodaysBytes) {
  Document doc = testing::openedSheetDocument(6);
  const std::string before = documentFileText(doc);
  EXPECT_EQ(before.find('['), std::string::npos);
  animate(doc);
  ASSERT_NE(documentFileText(doc), before);
  for (const std::string name : {"idle", "walk left", "jump"})
    doc.tags.remove(name);
  for (std::size_t i = 0; i < 6; ++i)
    doc.frames[i].values = {};
  ASSERT_NE(documentFileText(doc), before);  // the delay is not the start-up one
  doc.previewDelay = kStartUpPreviewDelay;
  EXPECT_EQ(documentFileText(doc), before);
}

// Each case is one section's lines after "FrameW = 48": what is kept and how many lines are
// counted as damaged.
TEST(AnimationSections, TheReaderKeepsWhatItCanAndCountsEveryOtherLineOnce) {
  const struct {
    const char* lines;
    std::vector<AnimationTag> tags;
    std::map<std::int32_t, FrameValues> frames;
    std::int32_t damaged;
    std::int16_t delay = kStartUpPreviewDelay;
  } cases[] = {
      {"[animations]\r\ntag = 0 3 forward 0 a b \r\nTAG=4 4 reverse 65535 c\r\n",
       {{"a b", 0, 3, PlayDirection::Forward, 0}, {"c", 4, 4, PlayDirection::Reverse, 65535}},
       {},
       0},
      {"[animations]\r\ntag = 0 3 forward 0 a\r\n"
       "tag = 3 5 forward 0 b\r\n"      // overlaps a
       "tag = 6 7 forward 0 a\r\n"      // a's name
       "tag = 9 8 forward 0 c\r\n"      // ends before it starts
       "tag = 0 65536 forward 0 c\r\n"  // past the frame limit
       "tag = 6 7 sideways 0 c\r\n"     // no such direction
       "tag = 6 7 forward 65536 c\r\n"  // too many repeats
       "tag = 6 7 forward -1 c\r\n"     // a negative repeat
       "tag = 6 7 forward 0\r\n"        // no name
       "tag = +6 7 forward 0 c\r\n"     // not a plain number
       "frame = 0 10 - -\r\n"           // a frame line among the tags
       "; a comment\r\n",
       {{"a", 0, 3, PlayDirection::Forward, 0}},
       {},
       10},
      {"[frameValues]\r\nframe = 2 - 5,6 -\r\nframe = 65535 65535 - 1,2,3,4\r\n"
       "frame = 2 10 - -\r\n"        // frame 2 again
       "frame = 65536 10 - -\r\n"    // past the frame limit
       "frame = 3 0 - -\r\n"         // no time
       "frame = 3 65536 - -\r\n"     // too long
       "frame = 3 - 5 -\r\n"         // half a pivot
       "frame = 3 - 5,6,7 -\r\n"     // a pivot too many
       "frame = 3 - 32768,0 -\r\n"   // past 16 bits
       "frame = 3 - - 1,2,3\r\n"     // three corners
       "frame = 3 10 -\r\n"          // a value missing
       "frame = 3 10 - - -\r\n"      // a value too many
       "tag = 0 0 forward 0 a\r\n",  // a tag among the frames
       {},
       {{2, {std::nullopt, FramePoint{5, 6}, std::nullopt}},
        {65535, {65535, std::nullopt, FrameBox{1, 2, 3, 4}}}},
       11},
      // The sections are found wherever they stand, and other groups are left alone.
      {"[other]\r\ntag = 0 0 forward 0 x\r\n[frameValues]\r\nframe = 1 7 - -\r\n"
       "[animations]\r\ntag = 1 1 forward 1 y\r\n[frames]\r\ncell = 0\r\n",
       {{"y", 1, 1, PlayDirection::Forward, 1}},
       {{1, {7, std::nullopt, std::nullopt}}},
       0},
      {"[animations]\r\ndelay = 0\r\n"
       "delay = 45\r\n"     // a second delay
       "Delay = -1\r\n"     // negative
       "delay = 32768\r\n"  // past 16 bits
       "delay = 4 5\r\n",   // two numbers
       {},
       {},
       4,
       0},
      {"[animations]\r\ndelay = 32767\r\n", {}, {}, 0, 32767},
  };
  TempDir dir;
  for (const auto& c : cases) {
    writeBytes(dir.file("doc.anf"), std::string("FrameW = 48\r\n") + c.lines);
    Document doc;
    DocumentFileExtras extras;
    ASSERT_TRUE(readDocumentFile(dir.file("doc.anf"), doc, &extras)) << c.lines;
    EXPECT_EQ(doc.frameW, 48) << c.lines;
    EXPECT_EQ(extras.animations.tags.all(), c.tags) << c.lines;
    EXPECT_EQ(extras.animations.frameValues, c.frames) << c.lines;
    EXPECT_EQ(extras.animations.damaged, c.damaged) << c.lines;
    EXPECT_EQ(extras.animations.previewDelay, c.delay) << c.lines;
  }
}

TEST(AnimationSections, TagsAndValuesOfFramesTheDocumentLacksAreCountedAndLeftOut) {
  SavedAnimations saved;
  ASSERT_TRUE(saved.tags.add({"kept", 0, 5, PlayDirection::Forward, 0}, kMaxFrames));
  ASSERT_TRUE(saved.tags.add({"past the end", 5 + 1, 6, PlayDirection::Forward, 0}, kMaxFrames));
  saved.frameValues[5].durationMs = 9;
  saved.frameValues[6].durationMs = 9;
  saved.frameValues[70000].pivot = FramePoint{};
  Document doc = testing::openedSheetDocument(6);
  ASSERT_TRUE(doc.tags.add({"old", 0, 0, PlayDirection::Forward, 0}, doc.frameCount));
  EXPECT_EQ(restoreAnimations(doc, saved), 3);
  EXPECT_EQ(doc.tags.all(), (std::vector<AnimationTag>{{"kept", 0, 5, PlayDirection::Forward, 0}}));
  EXPECT_EQ(doc.frames[5].values.durationMs, 9);
}

}  // namespace
}  // namespace tessaly
