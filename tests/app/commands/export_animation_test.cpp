/*
 * Tests exportAnimation on a sheet of two 8 x 8 frames placed side by side, driving it through
 * answers queued on the test UI: first the save requester, then the scale choice. The checks cover
 * the header bytes of the GIF or WebP that gets written, the order and text of the questions, and
 * the busy-cursor calls. They also check that cancelling, an empty preview range or a name without
 * .gif or .webp writes nothing.
 */
#include "app/commands/export_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "support/sheet_fixture.h"

namespace tessaly::testing {
namespace {

// The preview range 0 to 1 plays both frames, and the shadow is off so that it cannot change the
// frame size.
class ExportAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.sheetWidth = 16;
    doc.sheetHeight = 8;
    doc.frameW = 8;
    doc.frameH = 8;
    doc.previewStart = 0;
    doc.previewEnd = 1;
    doc.shadowOn = 0;
    addFrame(doc, makeImage(8, 8, 32, packRGBA(10, 20, 30, 255)), 0, 0);
    addFrame(doc, makeImage(8, 8, 32, packRGBA(40, 50, 60, 255)), 8, 0);
  }

  TestProgram t;
  Document& doc = t.doc;
  TempDir dir;
};

// The logical screen's width and height, little-endian after "GIF89a".
int gifSide(const std::string& bytes, int at) {
  // Each byte is cast to std::uint8_t before shifting, so a char above 127 does not sign-extend.
  // Offset 6 holds the width and offset 8 the height.
  return std::uint8_t(bytes[std::size_t(at)]) | std::uint8_t(bytes[std::size_t(at) + 1]) << 8;
}

TEST_F(ExportAnimationTest, WritesTheChosenFormatAtTheChosenScale) {
  t.ui.saveAnswers.push_back(dir.file("walk.gif"));
  // Index 2 picks the third entry of "1x|2x|...": an 8-pixel frame times 3 gives the 24 checked
  // below.
  t.ui.choiceAnswers.push_back(2);  // 3x
  exportAnimation(t.program);
  ASSERT_TRUE(t.ui.messages.empty()) << t.ui.messages[0].text;
  const std::string gif = readBytes(dir.file("walk.gif"));
  ASSERT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(gifSide(gif, 6), 24);
  EXPECT_EQ(gifSide(gif, 8), 24);
  ASSERT_EQ(t.ui.requests.size(), 2u);
  EXPECT_EQ(t.ui.requests[0].title, "Export animation");
  EXPECT_EQ(t.ui.requests[0].patternOrPrompt, "GIF|*.gif|WebP|*.webp");
  EXPECT_EQ(t.ui.requests[1].patternOrPrompt, "Scale [0]");
  EXPECT_EQ(t.ui.requests[1].defaultText, "1x|2x|3x|4x|5x|6x|7x|8x");
  // The busy cursor is raised only once both questions are answered, and it is lowered after the
  // write.
  EXPECT_EQ(t.ui.busyCalls, (std::vector<bool>{true, false}));

  t.ui.saveAnswers.push_back(dir.file("walk.WEBP"));
  t.ui.choiceAnswers.push_back(0);
  exportAnimation(t.program);
  ASSERT_TRUE(t.ui.messages.empty()) << t.ui.messages[0].text;
  const std::string webp = readBytes(dir.file("walk.WEBP"));
  EXPECT_EQ(webp.substr(0, 4), "RIFF");
  EXPECT_EQ(webp.substr(8, 4), "WEBP");
}

TEST_F(ExportAnimationTest, CancellingEitherQuestionOrANameOfNeitherFormatWritesNothing) {
  exportAnimation(t.program);  // the file requester is cancelled
  t.ui.saveAnswers.push_back(dir.file("walk.gif"));
  // No choice answer is queued, so the scale question returns as cancelled.
  exportAnimation(t.program);  // the scale question is cancelled
  EXPECT_TRUE(t.ui.messages.empty());
  t.ui.saveAnswers.push_back(dir.file("walk.png"));
  t.ui.choiceAnswers.push_back(0);
  exportAnimation(t.program);  // refused before the scale is asked
  EXPECT_EQ(t.ui.messages,
            (std::vector<Message>{
                {"Error", "Unable to write the file (" + dir.file("walk.png") +
                              "): an animation is written as GIF or WebP: give the name the "
                              "extension .gif or .webp"}}));
  std::vector<std::string> asked;
  for (const auto& request : t.ui.requests)
    asked.push_back(request.kind);
  // The first call asks only for the file, the second asks for the file and then the scale, and
  // the refused .png asks only for the file.
  EXPECT_EQ(asked, (std::vector<std::string>{"save", "save", "choice", "save"}));
  EXPECT_TRUE(namesIn(dir.path()).empty());
  // No call got as far as writing, so the busy cursor was never raised.
  EXPECT_TRUE(t.ui.busyCalls.empty());
}

TEST_F(ExportAnimationTest, AnAnimationWithoutFramesIsAnErrorAndWritesNothing) {
  // A start past the end leaves the preview range empty, so the animation has no frames to play.
  doc.previewStart = 1;
  doc.previewEnd = 0;
  t.ui.saveAnswers.push_back(dir.file("walk.gif"));
  t.ui.choiceAnswers.push_back(0);
  exportAnimation(t.program);
  EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"Error", "the animation plays no frames"}}));
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

}  // namespace
}  // namespace tessaly::testing
