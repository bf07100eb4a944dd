#include <gtest/gtest.h>

#include <filesystem>

#include "app/commands/export_command.h"
#include "app/dispatch.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "app/program.h"
#include "files/image_io.h"
#include "model/document_file.h"
#include "support/sheet_fixture.h"
#include "support/strict_json.h"

namespace tessaly::testing {
namespace {

class ExportAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.sheetWidth = 16;
    doc.sheetHeight = 8;
    doc.previewStart = 0;
    doc.previewEnd = 1;
    addFrame(doc, makeImage(8, 8, 32, packRGBA(10, 20, 30, 255)), 0, 0);
    addFrame(doc, makeImage(8, 8, 32, packRGBA(40, 50, 60, 255)), 8, 0);
  }

  // The user's answer to the next atlas dialog: the settings offered, in format, writing page
  // with the data beside it.
  void answerAtlas(const std::string& page, AtlasFormat format) {
    t.ui.atlasAnswers.push_back([=](AtlasSettings offered) -> std::optional<AtlasSettings> {
      offered.format = format;
      offered.pageFile = page;
      offered.dataFile.clear();
      return offered;
    });
  }

  TestProgram t;
  Document& doc = t.doc;
  TempDir dir;
};

TEST_F(ExportAtlasTest, WritesTheSheetAndItsDataInTheChosenFormat) {
  answerAtlas(dir.file("hero"), AtlasFormat::Godot3);
  exportAtlas(t.program);
  ASSERT_TRUE(t.ui.messages.empty());
  const ImageHandle sheet = loadImage(dir.file("hero.png"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(pixelAt(*sheet, 9, 1), packRGBA(40, 50, 60, 255));
  const std::string tres = readBytes(dir.file("hero.tres"));
  EXPECT_NE(tres.find("[ext_resource path=\"hero.png\" type=\"Texture\" id=1]"), std::string::npos);
  EXPECT_NE(tres.find("region = Rect2( 8, 0, 8, 8 )"), std::string::npos);
  // One dialog, no other question; it offered the sheet in JSON hash and told what it holds.
  ASSERT_EQ(t.ui.requests.size(), 1u);
  EXPECT_EQ(t.ui.requests[0].kind, "atlas");
  EXPECT_EQ(t.ui.requests[0].title, "Export atlas");
  EXPECT_EQ(t.ui.requests[0].patternOrPrompt, "2 frames on 1 page of 16x8, 100% occupied");
  EXPECT_EQ(t.ui.atlasOffers[0].format, AtlasFormat::JsonHash);
  EXPECT_EQ(t.ui.atlasOffers[0].layout, AtlasSettingsLayout::Sheet);

  // The document's settings are offered next time; the window's exports name their writer.
  answerAtlas(dir.file("hero.png"), AtlasFormat::JsonHash);
  exportAtlas(t.program);
  ASSERT_EQ(t.ui.atlasOffers.size(), 2u);
  EXPECT_EQ(t.ui.atlasOffers[1].format, AtlasFormat::Godot3);
  EXPECT_EQ(t.ui.atlasOffers[1].pageFile, dir.file("hero.png"));
  EXPECT_EQ(t.ui.atlasOffers[1].dataFile, dir.file("hero.tres"));
  const auto json = StrictJsonReader::read(readBytes(dir.file("hero.json")));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["meta"]["app"].text(), "Tessaly");
  EXPECT_EQ((*json)["animations"]["hero"].array().size(), 2u);
}

// The document keeps what the export wrote, as a step undo takes back; a document saved in
// another folder stores the files relative to it and reads them back.
TEST_F(ExportAtlasTest, TheDocumentRecordsTheExportAsAStepAndKeepsItWhenSaved) {
  markUnmodified(t.program, "");       // an untitled document as it was opened
  for (int run = 0; run < 2; ++run) {  // the same export again changes nothing: no second step
    answerAtlas(dir.file("hero"), AtlasFormat::Godot);
    runMenuCommand(t.program, menu::kExportAtlas);
  }
  AtlasSettings expected;
  expected.present = true;
  expected.format = AtlasFormat::Godot;
  expected.pageFile = dir.file("hero.png");
  expected.dataFile = dir.file("hero.tres");
  EXPECT_EQ(doc.atlas, expected);
  EXPECT_TRUE(isModified(t.program));
  EXPECT_EQ(t.program.history.undoLabel(), "Export Atlas");
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_FALSE(doc.atlas.present);
  EXPECT_FALSE(isModified(t.program));
  runMenuCommand(t.program, menu::kRedo);
  EXPECT_EQ(doc.atlas, expected);

  std::filesystem::create_directory(dir.file("docs"));
  t.ui.saveAnswers.push_back(dir.file("docs/hero.anf"));
  runMenuCommand(t.program, menu::kSaveDocumentAs);
  EXPECT_FALSE(isModified(t.program));
  const std::string text = readBytes(dir.file("docs/hero.anf"));
  EXPECT_NE(text.find("[atlas]\r\nformat = godot\r\ndata = ../hero.tres\r\npage = ../hero.png\r\n"
                      "layout = sheet\r\n"),
            std::string::npos);
  Document reopened;
  DocumentFileExtras extras;
  ASSERT_TRUE(readDocumentFile(dir.file("docs/hero.anf"), reopened, &extras));
  EXPECT_EQ(extras.atlasDamaged, 0);
  EXPECT_EQ(reopened.atlas, expected);
}

TEST_F(ExportAtlasTest, AFailedCropWritesAndDescribesTheWholeSheet) {
  doc.exportMode = ExportMode::Crop;
  doc.exportW = 0;  // no crop rectangle: the whole sheet is written, and said to be
  doc.exportH = 8;
  answerAtlas(dir.file("hero.png"), AtlasFormat::JsonHash);
  exportAtlas(t.program);
  EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"Error", "unable to crop the image"}}));
  const ImageHandle sheet = loadImage(dir.file("hero.png"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->width, 16);
  const auto json = StrictJsonReader::read(readBytes(dir.file("hero.json")));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["meta"]["size"]["w"].number(), 16);
  EXPECT_EQ((*json)["frames"]["frame_0001.png"]["frame"]["x"].number(), 8);
}

TEST_F(ExportAtlasTest, CancellingTheDialogOrNamingNoPageWritesNothing) {
  exportAtlas(t.program);  // cancelled
  t.ui.atlasAnswers.push_back([](AtlasSettings offered) -> std::optional<AtlasSettings> {
    offered.pageFile.clear();
    return offered;
  });
  exportAtlas(t.program);
  EXPECT_EQ(t.ui.requests.size(), 2u);
  EXPECT_TRUE(namesIn(dir.path()).empty());
  EXPECT_TRUE(t.ui.busyCalls.empty());
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_FALSE(doc.atlas.present);
}

TEST_F(ExportAtlasTest, AFailedWriteWritesNeitherFileAndIsReported) {
  // The data file's place is taken by a folder: neither file is written.
  std::filesystem::create_directory(dir.file("hero.atlas"));
  answerAtlas(dir.file("hero.png"), AtlasFormat::Libgdx);
  exportAtlas(t.program);
  EXPECT_FALSE(std::filesystem::exists(dir.file("hero.png")));
  EXPECT_EQ(t.ui.messages,
            (std::vector<Message>{{"Error", "Unable to write the file (" + dir.file("hero.atlas") +
                                                "): Is a directory"}}));
  EXPECT_EQ(t.ui.busyCalls, (std::vector<bool>{true, false}));
}

// An export never replaces a file the document is made from, however the name is given: the
// sheet image, an image of the series, through a link too. Nothing is written.
TEST_F(ExportAtlasTest, AnExportOverAFileTheDocumentIsMadeFromIsRefused) {
  writeBytes(dir.file("sheet.png"), "the sheet");
  writeBytes(dir.file("b.png"), "an image");
  std::filesystem::create_symlink(dir.file("sheet.png"), dir.file("link.png"));
  struct Case {
    DocType type;
    bool atlas;
    const char* chosen;
    const char* input;
  };
  for (const Case& c : {Case{DocType::SpriteSheet, false, "sheet.png", "sheet.png"},
                        Case{DocType::SpriteSheet, true, "link", "sheet.png"},
                        Case{DocType::ImageSeries, true, "b.png", "b.png"},
                        Case{DocType::ImageSeries, false, "b", "b.png"}}) {
    SCOPED_TRACE(c.chosen);
    doc.docType = c.type;
    doc.sourceFile = dir.file("sheet.png");
    doc.sourceDirectory = dir.path().string() + "/";
    doc.seriesFiles = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"a.png", "b.png"});
    t.ui.messages.clear();
    if (c.atlas) {
      answerAtlas(dir.file(c.chosen), AtlasFormat::JsonHash);
    } else {
      t.ui.saveAnswers.push_back(dir.file(c.chosen));
    }
    c.atlas ? exportAtlas(t.program) : exportSheet(t.program);
    ASSERT_EQ(t.ui.messages.size(), 1u);
    EXPECT_EQ(t.ui.messages[0].title, "Error");
    EXPECT_NE(t.ui.messages[0].text.find("which the document is made from"), std::string::npos);
    EXPECT_NE(t.ui.messages[0].text.find(c.input), std::string::npos);
  }
  EXPECT_EQ(readBytes(dir.file("sheet.png")), "the sheet");
  EXPECT_EQ(readBytes(dir.file("b.png")), "an image");
  EXPECT_EQ(namesIn(dir.path()).size(), 3u) << "no data file either";
}

// A sheet name libGDX reads as a field, not as its page: nothing is written, and the message
// names it.
TEST_F(ExportAtlasTest, ANameTheFormatCannotHoldWritesNothingAndIsNamed) {
  answerAtlas(dir.file("level:1.png"), AtlasFormat::Libgdx);
  exportAtlas(t.program);
  EXPECT_TRUE(namesIn(dir.path()).empty());
  ASSERT_EQ(t.ui.messages.size(), 1u);
  EXPECT_EQ(t.ui.messages[0].title, "Error");
  EXPECT_NE(t.ui.messages[0].text.find("\"level:1.png\""), std::string::npos)
      << t.ui.messages[0].text;
  EXPECT_EQ(t.ui.busyCalls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tessaly::testing
