// The panel shows the document: after New and after every way of opening a document, each control
// that shows a field of the document shows that field's value, and the preview plays over the
// frames that exist.
#include "app/document_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/ids.h"
#include "app/remembered_places.h"
#include "files/image_io.h"
#include "model/document_file.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::TempDir;
using testing::TestProgram;

// A 96 x 128 sheet of twelve 32 x 32 cells with a document a.anf whose every stored value differs
// from a new document's; a 256 x 128 sheet; a folder of twelve images and a document of it.
struct Files {
  Files() {
    std::filesystem::create_directory(dir.path() / "walk");
    for (int i = 1; i <= 12; ++i) {
      EXPECT_TRUE(savePng(testing::makeImage(24, 20, 32, packRGBA(1, 2, 3, 255)).get(),
                          dir.file("walk/walk_" + std::to_string(i) + ".png")));
    }
    EXPECT_TRUE(savePng(testing::makeImage(96, 128, 32, packRGBA(4, 5, 6, 255)).get(), sheet));
    EXPECT_TRUE(savePng(testing::makeImage(256, 128, 32, packRGBA(7, 8, 9, 255)).get(), wide));

    Document a;
    resetDocumentFields(a);
    a.docType = DocType::SpriteSheet;
    a.sourceFile = sheet;
    a.frameW = 32;
    a.frameH = 32;
    a.framesPerLine = 3;
    a.lineCount = 4;
    a.centreX = 16;
    a.centreY = 25;
    a.bboxX0 = 8;
    a.bboxY0 = 8;
    a.bboxX1 = 16;
    a.bboxY1 = 21;
    a.shadowOn = 1;
    a.shadowX = 4;
    a.shadowY = 4;
    a.shadowAlpha = 128;
    a.shadowSize = 50;
    a.sheetX = 3;
    a.sheetY = 5;
    a.sheetAlpha = 200;
    a.exportW = 100;
    a.exportH = 90;
    EXPECT_TRUE(writeDocumentFile(a, documentA));

    Document series;
    resetDocumentFields(series);
    series.sourceDirectory = dir.file("walk/");
    EXPECT_TRUE(writeDocumentFile(series, documentB));
  }
  TempDir dir;
  std::string sheet = dir.file("sheet.png");
  std::string wide = dir.file("wide.png");
  std::string documentA = dir.file("a.anf");
  std::string documentB = dir.file("b.anf");
};

// A program that opened a.anf through the menu, then had its preview range, current frame, delay
// and export mode changed by the user: every control shows something a new document does not hold.
struct OpenedA : TestProgram {
  explicit OpenedA(const Files& files) {
    ui.openAnswers = {files.documentA};
    runMenuCommand(program, menu::kOpenDocument);
    for (const auto& [id, value] : {std::pair{control::kPreviewStart, 2},
                                    {control::kPreviewEnd, 5},
                                    {control::kCurrentFrame, 3},
                                    {control::kPreviewDelay, 9},
                                    {control::kExportMode, 2}}) {
      ui.userSets(id, value);
      handleControlEvent(program, ControlEvent{.id = id});
    }
    ui.messages.clear();
  }
};

// Every control that shows a field of the document, with that field.
void expectControlsShowTheDocument(const TestProgram& t) {
  const Document& doc = t.doc;
  const struct {
    int id;
    int value;
  } shown[] = {
      {control::kSheetX, doc.sheetX},
      {control::kSheetY, doc.sheetY},
      {control::kSheetAlpha, doc.sheetAlpha},
      {control::kSheetWidth, doc.sheetWidth},
      {control::kSheetHeight, doc.sheetHeight},
      {control::kFramesPerLine, doc.framesPerLine},
      {control::kLineCount, doc.lineCount},
      {control::kFrameW, doc.frameW},
      {control::kFrameH, doc.frameH},
      {control::kShowShadow, doc.shadowOn},
      {control::kShadowX, doc.shadowX},
      {control::kShadowY, doc.shadowY},
      {control::kShadowAlpha, doc.shadowAlpha},
      {control::kShadowSize, doc.shadowSize},
      {control::kCentreX, doc.centreX},
      {control::kCentreY, doc.centreY},
      {control::kBoxX0, doc.bboxX0},
      {control::kBoxY0, doc.bboxY0},
      {control::kBoxX1, doc.bboxX1},
      {control::kBoxY1, doc.bboxY1},
      {control::kPlay, doc.playing},
      {control::kPreviewStart, doc.previewStart},
      {control::kPreviewEnd, doc.previewEnd},
      {control::kCurrentFrame, doc.currentFrame},
      {control::kPreviewDelay, doc.previewDelay},
      {control::kExportW, doc.exportW},
      {control::kExportH, doc.exportH},
      {control::kExportMode, static_cast<int>(doc.exportMode)},
  };
  for (const auto& s : shown)
    EXPECT_EQ(t.ui.controlValue(s.id), s.value) << "control " << s.id;
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < doc.sheets.size(); ++i)
    listed.push_back(doc.sheets[i].name);
  EXPECT_EQ(t.ui.controls.at(control::kSheetList).items, listed);
}

TEST(DocumentControls, NewAndEveryOpenShowTheWholeDocumentAndPreviewEveryFrame) {
  const Files files;
  const struct {
    const char* how;
    std::function<void(TestProgram&)> run;
    int frames;
  } cases[] = {
      {"New", [](TestProgram& t) { runMenuCommand(t.program, menu::kNew); }, 0},
      {"Open serie of Images",
       [&](TestProgram& t) {
         t.ui.openFilesAnswers = {files.dir.file("walk/walk_1.png")};
         runMenuCommand(t.program, menu::kOpenSeries);
       },
       12},
      {"Open SpriteSheet",
       [&](TestProgram& t) {
         t.ui.textAnswers = {"32", "32"};
         t.ui.openAnswers = {files.wide};
         runMenuCommand(t.program, menu::kOpenSpriteSheet);
       },
       32},
      {"Open document",
       [&](TestProgram& t) {
         t.ui.openAnswers = {files.documentB};
         runMenuCommand(t.program, menu::kOpenDocument);
       },
       12},
      {"recent document",
       [&](TestProgram& t) {
         rememberDocument(t.ui, files.documentB);
         runMenuCommand(t.program, menu::kRecentFirst);
       },
       12},
      {"dropped folder",
       [&](TestProgram& t) { openDroppedFiles(t.program, {files.dir.file("walk")}); }, 12},
      {"dropped sheet",
       [&](TestProgram& t) {
         t.ui.textAnswers = {"32", "32"};
         openDroppedFiles(t.program, {files.wide});
       },
       32},
      {"dropped document", [&](TestProgram& t) { openDroppedFiles(t.program, {files.documentB}); },
       12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    OpenedA t(files);
    ASSERT_EQ(t.ui.controlValue(control::kCentreY), 25);
    c.run(t);
    EXPECT_TRUE(t.ui.messages.empty()) << t.ui.messages.size();
    ASSERT_EQ(t.doc.frameCount, c.frames);
    EXPECT_EQ(t.doc.centreY, 0) << "the document was replaced";
    expectControlsShowTheDocument(t);
    if (c.frames > 0) {
      EXPECT_EQ(t.doc.previewStart, 0);
      EXPECT_EQ(t.doc.previewEnd, c.frames - 1);
    }
  }
}

// The sheet view lays out 4 lines of 8 cells; the Image tab says so.
TEST(DocumentControls, ASheetOpenedAfterAnotherShowsItsOwnLayout) {
  const Files files;
  OpenedA t(files);
  EXPECT_EQ(t.ui.controlValue(control::kFramesPerLine), 3);
  t.ui.textAnswers = {"32", "32"};
  t.ui.openAnswers = {files.wide};
  runMenuCommand(t.program, menu::kOpenSpriteSheet);
  EXPECT_EQ(t.doc.framesPerLine, 4);
  EXPECT_EQ(t.doc.lineCount, 8);
  EXPECT_EQ(t.ui.controlValue(control::kFramesPerLine), 4);
  EXPECT_EQ(t.ui.controlValue(control::kLineCount), 8);
}

// A document stores no preview range: every open runs it over the frames there are, also when
// some of its frames were deleted, and over frame 0 alone when there are none.
TEST(DocumentControls, AnOpenedDocumentPreviewsExactlyItsFrames) {
  const Files files;
  TestProgram t;
  t.ui.openAnswers = {files.documentA};
  runMenuCommand(t.program, menu::kOpenDocument);
  ASSERT_EQ(t.doc.frameCount, 12);
  runMenuCommand(t.program, menu::kDelete);
  t.ui.saveAnswers = {files.dir.file("fewer.anf")};
  runMenuCommand(t.program, menu::kSaveDocumentAs);
  runMenuCommand(t.program, menu::kNew);
  t.ui.openAnswers = {files.dir.file("fewer.anf")};
  runMenuCommand(t.program, menu::kOpenDocument);
  ASSERT_EQ(t.doc.frameCount, 11);
  EXPECT_EQ(t.doc.previewEnd, 10);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewEnd), 10);

  Document none;
  resetDocumentFields(none);
  none.docType = DocType::SpriteSheet;
  none.sourceFile = files.dir.file("gone.png");
  ASSERT_TRUE(writeDocumentFile(none, files.dir.file("none.anf")));
  t.ui.openAnswers = {files.dir.file("none.anf")};
  runMenuCommand(t.program, menu::kOpenDocument);
  EXPECT_EQ(t.doc.frameCount, 0);
  EXPECT_EQ(t.doc.previewStart, 0);
  EXPECT_EQ(t.doc.previewEnd, 0);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewEnd), 0);
}

}  // namespace
}  // namespace tessaly
