// Never losing work: the modified mark, the question before work is dropped, undo and redo, and
// edited frames that survive a save and an open.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "app/commands/undo_commands.h"
#include "app/dispatch.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "model/document_file.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::Message;
using testing::readBytes;
using testing::TempDir;
using testing::TestProgram;
using testing::userChanges;

// A program with a sheet of eight 32 x 16 frames opened through the menu, each frame its own
// colour.
struct OpenedSheet : TestProgram {
  // Builds a 128 x 32 image, which holds 4 columns by 2 rows of 32 x 16 cells, and writes it as a
  // BMP. The constructor then queues the answers the sprite-sheet open will ask for: the two size
  // texts and the file to open. It then runs the open through the menu, so the document starts
  // from a real open that history records as a step.
  OpenedSheet() {
    const ImageHandle sheet = testing::makeImage(128, 32, 32, packRGBA(9, 9, 9, 255));
    for (int cell = 0; cell < 8; ++cell) {
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
          // The column is cell % 4 and the row is cell / 4, so cell 5 starts at (32, 16). Red is
          // cell * 30, from 0 to 210, which tells frames apart. Green is x * 8, from 0 to 248, so
          // a mirrored frame differs from its original.
          testing::setPixelAt(*sheet, cell % 4 * 32 + x, cell / 4 * 16 + y,
                              packRGBA(std::uint32_t(cell * 30), std::uint32_t(x * 8), 0, 255));
        }
      }
    }
    testing::writeBmp(sheetPath, *sheet);
    ui.textAnswers = {"32", "16"};
    ui.openAnswers = {sheetPath};
    runMenuCommand(program, menu::kOpenSpriteSheet);
    // The open may leave messages, and tests that compare ui.messages must see only their own.
    ui.messages.clear();
  }
  // Returns pointers, not pixels, so a test comparing two of these lists checks that undo puts
  // back the very same image objects.
  std::vector<const Image*> frameImages() const {
    std::vector<const Image*> images;
    for (std::int32_t i = 0; i < doc.frameCount; ++i)
      images.push_back(doc.frameImage(i));
    return images;
  }
  // dir is declared before sheetPath so that it is built first, because sheetPath's initialiser
  // calls dir.file.
  TempDir dir;
  std::string sheetPath = dir.file("walk.bmp");
};

// The mark follows the difference from the opened or saved state rather than a count of edits, so
// setting a value back clears the asterisk.
TEST(UnsavedWork, TheTitleNamesTheDocumentAndMarksChanges) {
  OpenedSheet t;
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - untitled");
  userChanges(t, control::kSheetX, 5);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - untitled *");
  userChanges(t, control::kSheetX, 0);  // back to what was opened
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - untitled");

  userChanges(t, control::kPreviewDelay, 3);  // saved with the document
  EXPECT_TRUE(isModified(t.program));
  userChanges(t, control::kPreviewDelay, kStartUpPreviewDelay);
  // Showing the grid is not saved with the document, so it is not an edit; the delay was set back
  // just before, so nothing is left modified.
  runMenuCommand(t.program, menu::kShowGrid);  // not saved: no change
  EXPECT_FALSE(isModified(t.program));

  userChanges(t, control::kCentreX, 7);
  // The answer has no extension; the title shows that the save adds ".anf", and that saving clears
  // the mark left by the centre change.
  t.ui.saveAnswers = {t.dir.file("hero")};
  runMenuCommand(t.program, menu::kSaveDocument);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - hero.anf");
}

// Each of these five items would drop the document, so each must ask before acting. The delete
// makes the document modified, so that the question is asked.
TEST(UnsavedWork, QuitNewAndOpenAskFirstAndCancelKeepsEverything) {
  for (int item :
       {menu::kQuit, menu::kNew, menu::kOpenDocument, menu::kOpenSeries, menu::kOpenSpriteSheet}) {
    SCOPED_TRACE(item);
    OpenedSheet t;
    runMenuCommand(t.program, menu::kDelete);
    // Requests made before the item runs are dropped, so the check below sees only what the item
    // itself asked for.
    t.ui.requests.clear();
    t.ui.saveChoices = {SaveChoice::Cancel};
    runMenuCommand(t.program, item);
    EXPECT_EQ(t.ui.questions, (std::vector<Message>{{"Tessaly", "Save the changes to untitled?"}}));
    EXPECT_TRUE(t.ui.requests.empty());
    // A Cancel must stop the item whole: no quit, no requester, and the 7 frames left after the
    // delete stay.
    EXPECT_FALSE(t.program.shell.quitRequested);
    EXPECT_EQ(t.doc.frameCount, 7);
  }
}

TEST(UnsavedWork, SaveAtTheQuestionSavesFirstAndACancelledSaveStopsThere) {
  OpenedSheet t;
  runMenuCommand(t.program, menu::kDelete);
  t.ui.saveChoices = {SaveChoice::Save};
  // No save answer is queued, so the save requester gets none and the quit must not go ahead.
  runMenuCommand(t.program, menu::kQuit);  // the save requester is cancelled
  EXPECT_FALSE(t.program.shell.quitRequested);

  t.ui.saveChoices = {SaveChoice::Save};
  t.ui.saveAnswers = {t.dir.file("kept.anf")};
  runMenuCommand(t.program, menu::kQuit);
  EXPECT_TRUE(t.program.shell.quitRequested);
  EXPECT_NE(readBytes(t.dir.file("kept.anf")).find("[frames]"), std::string::npos);

  // With nothing changed, Quit asks no question and quits at once.
  TestProgram unmodified;
  runMenuCommand(unmodified.program, menu::kQuit);
  EXPECT_TRUE(unmodified.ui.questions.empty());
  EXPECT_TRUE(unmodified.program.shell.quitRequested);
}

// Frame 2 is selected before the delete so that undo must put the selection back as well as the
// frames.
TEST(UnsavedWork, UndoOfADeleteGivesBackTheFramesAndThePictures) {
  OpenedSheet t;
  t.doc.currentFrame = 2;
  const std::vector<const Image*> frames = t.frameImages();
  const std::vector<std::uint8_t> sheetPixels = t.program.sheetCanvas.rgb;
  runMenuCommand(t.program, menu::kDelete);
  EXPECT_EQ(t.doc.frameCount, 7);
  EXPECT_EQ(t.ui.menuItems[menu::kUndo].text, "Undo Delete frame\tCtrl+Z");
  EXPECT_TRUE(t.ui.menuItems[menu::kUndo].enabled);

  runMenuCommand(t.program, menu::kUndo);
  // The undo restores the frame images themselves, not copies, along with the sheet canvas pixels,
  // the frame spin and the unmodified state.
  EXPECT_EQ(t.frameImages(), frames);
  EXPECT_EQ(t.doc.currentFrame, 2);
  EXPECT_EQ(t.program.sheetCanvas.rgb, sheetPixels);
  EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), 2);
  EXPECT_FALSE(isModified(t.program));
  // The open made by the fixture is the step below the delete, so it becomes the next undo.
  EXPECT_EQ(t.ui.menuItems[menu::kUndo].text, "Undo Open SpriteSheet\tCtrl+Z");
  EXPECT_EQ(t.ui.menuItems[menu::kRedo].text, "Redo Delete frame\tCtrl+Shift+Z");

  runMenuCommand(t.program, menu::kRedo);
  EXPECT_EQ(t.doc.frameCount, 7);
}

// The edit changes three parts of the document and then throws std::bad_alloc part way through.
// All three must be rolled back, no history step may be added, and one error message must be
// shown.
TEST(UnsavedWork, ACommandThatRunsOutOfMemoryPartWayIsTakenBackWhole) {
  OpenedSheet t;
  const std::vector<const Image*> frames = t.frameImages();
  const std::vector<std::uint8_t> sheetPixels = t.program.sheetCanvas.rgb;
  const std::string undoBefore = t.program.history.undoLabel();
  recordEdit(t.program, "Paste frame", 0, [&t] {
    t.doc.frameCount = 3;
    t.doc.frames[0].mirrored = true;
    t.doc.sheetWidth = 5;
    throw std::bad_alloc();
  });
  EXPECT_EQ(t.frameImages(), frames);
  EXPECT_FALSE(t.doc.frames[0].mirrored);
  EXPECT_EQ(t.program.sheetCanvas.rgb, sheetPixels);
  // The width control must show the width that was put back, not the 5 the edit wrote.
  EXPECT_EQ(t.ui.controlValue(control::kSheetWidth), t.doc.sheetWidth);
  EXPECT_EQ(t.program.history.undoLabel(), undoBefore);
  EXPECT_FALSE(isModified(t.program));
  EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"Error",
                                                  "Not enough memory to finish the command; the "
                                                  "document is as it was."}}));
}

// Tags and frame values are saved, so an edit of them alone is a step of its own and leaves the
// document modified until undone.
TEST(UnsavedWork, AnEditOfTagsOrFrameValuesAloneIsAnUndoStep) {
  OpenedSheet t;
  recordEdit(t.program, "Add tag", 0, [&t] {
    t.doc.tags.add({"walk", 0, 2, PlayDirection::Forward, 0}, t.doc.frameCount);
  });
  EXPECT_EQ(t.program.history.undoLabel(), "Add tag");
  EXPECT_TRUE(isModified(t.program));
  // A second, different edit makes a step of its own, so two undos are needed to reach the opened
  // state.
  recordEdit(t.program, "Frame duration", 0, [&t] { t.doc.frames[1].values.durationMs = 80; });
  EXPECT_EQ(t.program.history.undoLabel(), "Frame duration");

  runMenuCommand(t.program, menu::kUndo);
  EXPECT_FALSE(t.doc.frames[1].values.durationMs);
  EXPECT_EQ(t.doc.tags.size(), 1u);
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_TRUE(t.doc.tags.empty());
  EXPECT_FALSE(isModified(t.program));
}

// The delay is saved with the document: its spin makes one undo step however often it moves, an
// undo or an open puts back the delay of the document it brings, and New keeps it.
TEST(UnsavedWork, ThePreviewDelayIsSavedStateThatUndoAndOpenPutBack) {
  OpenedSheet t;
  // The file saved here has no delay line. Opening it later must therefore bring back the start-up
  // delay.
  t.ui.saveAnswers = {t.dir.file("plain.anf")};  // saved at the start-up delay: no delay line
  runMenuCommand(t.program, menu::kSaveDocument);
  // Three moves of one spin join into a single step, so one undo takes them all back.
  for (int delay : {40, 45, 50})
    userChanges(t, control::kPreviewDelay, delay);
  EXPECT_EQ(t.program.history.undoLabel(), "Preview delay");
  EXPECT_TRUE(isModified(t.program));

  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.previewDelay, kStartUpPreviewDelay);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewDelay), kStartUpPreviewDelay);
  EXPECT_FALSE(isModified(t.program));
  EXPECT_EQ(t.program.history.undoLabel(), "Open SpriteSheet");
  runMenuCommand(t.program, menu::kRedo);
  EXPECT_EQ(t.doc.previewDelay, 50);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewDelay), 50);

  // New leaves the delay at 50. The open that follows must replace it with the file's delay, and
  // undoing that open must bring 50 back.
  runMenuCommand(t.program, menu::kNew);
  EXPECT_EQ(t.doc.previewDelay, 50);
  t.ui.openAnswers = {t.dir.file("plain.anf")};
  runMenuCommand(t.program, menu::kOpenDocument);
  EXPECT_EQ(t.doc.previewDelay, kStartUpPreviewDelay);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewDelay), kStartUpPreviewDelay);
  EXPECT_FALSE(isModified(t.program));
  runMenuCommand(t.program, menu::kUndo);  // back to the untitled document New made
  EXPECT_EQ(t.doc.previewDelay, 50);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewDelay), 50);
}

TEST(UnsavedWork, UndoPutsBackPixelsNotAReversedOperation) {
  // A transparent pixel keeps its own colour under a mirror, so mirroring twice does not give
  // the first picture back; undo does.
  TestProgram t;
  ImageHandle frame = testing::makeImage(2, 1, 32, packRGBA(10, 20, 30, 255));
  testing::setPixelAt(*frame, 0, 0, packRGBA(70, 80, 90, 0));
  // This is a bare TestProgram, so the one frame is put in by hand, and the count is set to 1 so
  // the mirror acts on this picture.
  t.doc.frames[0].image = std::move(frame);
  t.doc.frameCount = 1;
  const std::vector<Colour> before = testing::pixelsOf(*t.doc.frames[0].image);
  runMenuCommand(t.program, menu::kMirrorFrame);
  runMenuCommand(t.program, menu::kMirrorFrame);
  // Two mirrors must not give back the first picture, or the undos below would prove nothing.
  EXPECT_NE(testing::pixelsOf(*t.doc.frames[0].image), before);
  runMenuCommand(t.program, menu::kUndo);
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(testing::pixelsOf(*t.doc.frames[0].image), before);
}

TEST(UnsavedWork, StepsOfOneControlAndOneDragJoinAndTheControlsFollowUndo) {
  OpenedSheet t;
  // Three changes of the same control make one step. The alpha change that follows makes a second
  // step, and the open is the first.
  for (int value : {1, 2, 3})
    userChanges(t, control::kSheetX, value);
  userChanges(t, control::kSheetAlpha, 100);
  EXPECT_EQ(t.program.history.steps(), 3u);  // the open, the position, the alpha

  // A press starts the drag. Moves with the left button held carry it on. It ends with the centre
  // at the last x given, 7.
  ControlEvent drag{.id = control::kPreviewCanvas, .mouse = MouseAction::LeftPress, .mx = 4};
  handleControlEvent(t.program, drag);
  drag.mouse = MouseAction::Move;
  drag.leftHeld = true;
  for (int x : {5, 6, 7}) {
    drag.mx = x;
    handleControlEvent(t.program, drag);
  }
  EXPECT_EQ(t.doc.centreX, 7);
  EXPECT_EQ(t.ui.menuItems[menu::kUndo].text, "Undo Centre\tCtrl+Z");
  // One undo takes the whole drag back to 0, and the centre control follows it.
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.centreX, 0);
  EXPECT_EQ(t.ui.controlValue(control::kCentreX), 0);
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.sheetAlpha, 255);
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.sheetX, 0);
  EXPECT_EQ(t.ui.controlValue(control::kSheetX), 0);
}

// The document is saved under a name before New, so the undo must bring back that name as well as
// the frames and the sheet list.
TEST(UnsavedWork, UndoOfAnOpenGivesBackThePreviousDocumentAndItsName) {
  OpenedSheet t;
  t.ui.saveAnswers = {t.dir.file("first.anf")};
  runMenuCommand(t.program, menu::kSaveDocument);
  // New is itself an undo step, and it leaves an empty, untitled document.
  runMenuCommand(t.program, menu::kNew);
  EXPECT_EQ(t.doc.frameCount, 0);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - untitled");
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.frameCount, 8);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - first.anf");
  EXPECT_EQ(t.ui.controls[control::kSheetList].items, std::vector<std::string>{"walk.bmp"});
}

TEST(UnsavedWork, ASaveIsAStepBoundaryThatUndoReachesUnmarked) {
  OpenedSheet t;
  userChanges(t, control::kSheetX, 1);
  t.ui.saveAnswers = {t.dir.file("hero.anf")};
  runMenuCommand(t.program, menu::kSaveDocument);
  userChanges(t, control::kSheetX, 2);  // the same control after a save: a step of its own
  runMenuCommand(t.program, menu::kUndo);
  // The undo stops at the saved value of 1. The title has no asterisk there, because that state is
  // the saved one.
  EXPECT_EQ(t.doc.sheetX, 1);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - hero.anf");

  // A save made at the question of an open is not taken back by undoing the open.
  userChanges(t, control::kSheetX, 3);
  // The document already has a name, so Save at New's question needs no save answer.
  t.ui.saveChoices = {SaveChoice::Save};
  runMenuCommand(t.program, menu::kNew);
  runMenuCommand(t.program, menu::kUndo);
  // Undoing New gives back sheetX 3 with an unmarked title, so that state counts as saved.
  EXPECT_EQ(t.doc.sheetX, 3);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - hero.anf");
}

TEST(UnsavedWork, UndoShowsTheSelectionItPutsBackInTheStatusBar) {
  OpenedSheet t;
  // A left press on the sheet canvas selects the cell under the point.
  const auto click = [&t](int x, int y) {
    handleControlEvent(t.program, ControlEvent{.id = control::kSheetCanvas,
                                               .mouse = MouseAction::LeftPress,
                                               .mx = x,
                                               .my = y,
                                               .leftHeld = true});
  };
  // 40 / 32 = 1 and 20 / 16 = 1, so the cell is (1, 1), which is frame 1 * 4 + 1 = 5.
  click(40, 20);  // cell 1, 1: frame 5
  runMenuCommand(t.program, menu::kMirrorFrame);
  // 100 / 32 = 3 and 0 / 16 = 0, so the cell is (3, 0), which is frame 3. This click changes only
  // the selection and is not an undo step.
  click(100, 0);  // cell 3, 0: frame 3
  EXPECT_EQ(t.ui.statusTexts[status::kCurrentFrame], "frame 3");
  // The undo takes back the mirror, which was made with frame 5 selected. It must put that
  // selection back and show it in both status fields.
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.currentFrame, 5);
  EXPECT_EQ(t.ui.statusTexts[status::kCurrentFrame], "frame 5");
  EXPECT_EQ(t.ui.statusTexts[status::kCell], "cell 1, 1");
}

TEST(UnsavedWork, EditedFramesComeBackWhenTheDocumentIsOpenedAgain) {
  OpenedSheet t;
  t.ui.saveAnswers = {t.dir.file("plain.anf")};
  runMenuCommand(t.program, menu::kSaveDocument);
  t.doc.currentFrame = 0;
  // The cut takes the count from 8 to 7 and the paste brings it back to 8. The mirror changes one
  // frame, so the saved file has to carry all three kinds of edit.
  runMenuCommand(t.program, menu::kCut);
  t.doc.currentFrame = 3;
  runMenuCommand(t.program, menu::kMirrorFrame);
  runMenuCommand(t.program, menu::kPaste);
  std::vector<std::vector<Colour>> edited;
  for (std::int32_t i = 0; i < t.doc.frameCount; ++i)
    edited.push_back(testing::pixelsOf(*t.doc.frameImage(i)));
  t.ui.saveAnswers = {t.dir.file("edited.anf")};
  runMenuCommand(t.program, menu::kSaveDocumentAs);
  // The edited frames all come from the opened sheet, so the save raises no warning.
  EXPECT_TRUE(t.ui.messages.empty());  // every frame has a source here

  const std::string plain = readBytes(t.dir.file("plain.anf"));
  const std::string withEdits = readBytes(t.dir.file("edited.anf"));
  // The edits are appended after the unedited document's text, which stays a prefix. 10 is the
  // length of "[frames]\r\n".
  EXPECT_EQ(withEdits.substr(0, plain.size()), plain);
  EXPECT_EQ(withEdits.substr(plain.size(), 10), "[frames]\r\n");

  TestProgram reopened;
  reopened.ui.openAnswers = {t.dir.file("edited.anf")};
  runMenuCommand(reopened.program, menu::kOpenDocument);
  ASSERT_EQ(reopened.doc.frameCount, 8);
  for (std::int32_t i = 0; i < 8; ++i)
    EXPECT_EQ(testing::pixelsOf(*reopened.doc.frameImage(i)), edited[std::size_t(i)]) << i;
  EXPECT_TRUE(reopened.ui.messages.empty());
  EXPECT_EQ(reopened.ui.title, "Tessaly 0.8.1 - edited.anf");
}

TEST(UnsavedWork, AMirroredFrameAloneIsSavedAndComesBackMirrored) {
  OpenedSheet t;
  t.doc.currentFrame = 2;
  runMenuCommand(t.program, menu::kMirrorFrame);
  const std::vector<Colour> mirrored = testing::pixelsOf(*t.doc.frameImage(2));
  t.ui.saveAnswers = {t.dir.file("mirrored.anf")};
  runMenuCommand(t.program, menu::kSaveDocument);
  // The mirror alone makes the file record the mirrored cell, here cell 2, selected above.
  EXPECT_NE(readBytes(t.dir.file("mirrored.anf")).find("mirroredCell = 2\r\n"), std::string::npos);

  TestProgram reopened;
  reopened.ui.openAnswers = {t.dir.file("mirrored.anf")};
  runMenuCommand(reopened.program, menu::kOpenDocument);
  ASSERT_EQ(reopened.doc.frameCount, 8);
  EXPECT_EQ(testing::pixelsOf(*reopened.doc.frameImage(2)), mirrored);
}

TEST(UnsavedWork, SavingFramesFromOtherImagesSaysTheyWillNotComeBack) {
  OpenedSheet t;
  runMenuCommand(t.program, menu::kCopy);
  t.ui.textAnswers = {"32", "16"};
  t.ui.openAnswers = {t.sheetPath};
  // Copy is taken before this open, so the pasted frame comes from the same image and keeps its
  // cell.
  runMenuCommand(t.program, menu::kOpenSpriteSheet);  // the same image: the paste keeps its cell
  runMenuCommand(t.program, menu::kPaste);
  t.doc.sourceFile = "elsewhere.png";  // as if another image had been opened
  runMenuCommand(t.program, menu::kPaste);
  // Messages from the opens and pastes are dropped, so only the save's message is compared.
  t.ui.messages.clear();
  t.ui.saveAnswers = {t.dir.file("mixed.anf")};
  runMenuCommand(t.program, menu::kSaveDocument);
  EXPECT_EQ(
      t.ui.messages,
      (std::vector<Message>{{"Info",
                             "The document is saved. 1 frames pasted from other images will "
                             "not come back when it is opened again (an export keeps them)."}}));
  const std::string text = readBytes(t.dir.file("mixed.anf"));
  // In the saved list, the frame pasted under the other source name is written as an empty
  // "pasted" entry rather than with a cell.
  EXPECT_NE(text.find("cell = 7\r\ncell = 0\r\npasted = \r\n"), std::string::npos);
}

// The settings Export Atlas records are saved with the document and opened again with it, a
// damaged line of them told once; New drops them.
TEST(UnsavedWork, AtlasSettingsComeBackWhenTheDocumentIsOpenedAgain) {
  OpenedSheet t;
  // The callback stands in for the user, changing the settings the dialog offers before they are
  // accepted.
  t.ui.atlasAnswers.push_back([&](AtlasSettings offered) -> std::optional<AtlasSettings> {
    offered.format = AtlasFormat::JsonArray;
    offered.pageFile = t.dir.file("walk_atlas");
    offered.dataFile.clear();
    offered.layout = AtlasSettingsLayout::MaxRects;
    offered.trim = true;
    offered.padding = 4;
    return offered;
  });
  runMenuCommand(t.program, menu::kExportAtlas);
  // The checks below compare against t.doc.atlas, which makes sense only if the export recorded
  // it.
  ASSERT_TRUE(t.doc.atlas.present);
  // Recording the settings is an edit, so the title shows the modified mark.
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - untitled *");
  t.ui.saveAnswers = {t.dir.file("walk.anf")};
  runMenuCommand(t.program, menu::kSaveDocument);
  // The copy has one more settings line appended, which the reader must report as damaged while
  // the rest still reads.
  testing::writeBytes(t.dir.file("damaged.anf"),
                      readBytes(t.dir.file("walk.anf")) + "scale = 0\r\n");

  TestProgram reopened;
  reopened.ui.openAnswers = {t.dir.file("walk.anf")};
  runMenuCommand(reopened.program, menu::kOpenDocument);
  EXPECT_EQ(reopened.doc.atlas, t.doc.atlas);
  EXPECT_TRUE(reopened.ui.messages.empty());
  EXPECT_FALSE(isModified(reopened.program));
  runMenuCommand(reopened.program, menu::kNew);
  EXPECT_FALSE(reopened.doc.atlas.present);

  reopened.ui.openAnswers = {t.dir.file("damaged.anf")};
  runMenuCommand(reopened.program, menu::kOpenDocument);
  // The damaged line is reported once, and the settings read from the other lines still equal the
  // saved ones.
  EXPECT_EQ(reopened.doc.atlas, t.doc.atlas);
  EXPECT_EQ(reopened.ui.messages,
            (std::vector<Message>{{"Info",
                                   "1 lines of the document's atlas settings could not be read: "
                                   "they are damaged."}}));
}

}  // namespace
}  // namespace tessaly
