// Files dropped on the window open as the matching open command would: a document, a sheet (its
// frame size asked), the folder of several images, or a folder; anything else is refused.
#include "app/commands/dropped_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands/document_commands.h"
#include "app/commands/export_command.h"
#include "app/dispatch.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "files/image_io.h"
#include "model/document_file.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::Message;
using testing::TempDir;
using testing::TestProgram;

// A folder "art" of images named out of natural order, a document and a text file.
struct DropFolder {
  DropFolder() {
    std::filesystem::create_directory(dir.path() / "art");
    int width = 1;
    for (const char* name : {"walk10.png", "walk2.png", "walk1.png"})
      EXPECT_TRUE(savePng(makeImage(width++, 4, 32, packRGBA(1, 2, 3, 255)).get(),
                          dir.file(std::string("art/") + name)));
    testing::writeBytes(dir.file("notes.txt"), "not a picture");
  }
  TempDir dir;
};

TEST(DroppedFiles, EachKindOfDropOpensItsCommandAndTheRestIsRefused) {
  DropFolder drop;
  const std::string art = drop.dir.file("art");
  using Kind = DroppedFiles::Kind;
  const struct {
    std::vector<std::string> paths;
    Kind kind;
    std::string path;
  } cases[] = {
      {{art}, Kind::Series, art + "/"},
      {{art + "/walk2.png"}, Kind::SpriteSheet, art + "/walk2.png"},
      {{art + "/walk2.png", art + "/walk1.png"}, Kind::Series, art + "/"},
      {{drop.dir.file("hero.ANF")}, Kind::Document, drop.dir.file("hero.ANF")},
      {{drop.dir.file("notes.txt")}, Kind::Refused, ""},
      {{art + "/walk2.png", drop.dir.file("notes.txt")}, Kind::Refused, ""},
      {{art + "/walk2.png", art}, Kind::Refused, ""},
      {{art + "/walk2.png", drop.dir.file("other.png")}, Kind::Refused, ""},  // two folders
      {{}, Kind::Refused, ""},
      {{"https://example.com/walk.png"}, Kind::Refused, ""},
  };
  for (const auto& c : cases) {
    const DroppedFiles dropped = whatDroppedFilesOpen(c.paths);
    EXPECT_EQ(dropped.kind, c.kind) << c.paths.size();
    EXPECT_EQ(dropped.path, c.path);
  }
  EXPECT_EQ(whatDroppedFilesOpen({drop.dir.file("notes.txt")}).reason,
            "Tessaly opens one image, the images of one folder, a folder of images or an .anf "
            "document: notes.txt is none of these.");
  EXPECT_EQ(whatDroppedFilesOpen({"https://example.com/walk.png"}).reason,
            "Tessaly opens one image, the images of one folder, a folder of images or an .anf "
            "document: https://example.com/walk.png is none of these.");
}

// A refusal of several files names its cause: images of more than one folder (two of the folders
// named), a folder or a document that opens only alone, a file that is no image.
TEST(DroppedFiles, ARefusalOfSeveralFilesSaysWhy) {
  DropFolder drop;
  const std::string art = drop.dir.file("art");
  const std::string other = drop.dir.file("other");
  const struct {
    std::vector<std::string> paths;
    std::string reason;
  } cases[] = {
      {{art + "/walk1.png", art + "/walk2.png", other + "/run1.png", other + "/run2.png"},
       "The images come from more than one folder (" + art + "/ and " + other +
           "/): Tessaly opens the images of one folder as a series."},
      {{art + "/walk1.png", art},
       "Tessaly opens a folder or an .anf document only when it is dropped alone: art came "
       "with other files."},
      {{drop.dir.file("hero.anf"), art + "/walk1.png"},
       "Tessaly opens a folder or an .anf document only when it is dropped alone: hero.anf came "
       "with other files."},
      {{art + "/walk1.png", drop.dir.file("notes.txt")},
       "Tessaly opens one image, the images of one folder, a folder of images or an .anf "
       "document: notes.txt is none of these."},
  };
  for (const auto& c : cases) {
    const DroppedFiles dropped = whatDroppedFilesOpen(c.paths);
    EXPECT_EQ(dropped.kind, DroppedFiles::Kind::Refused);
    EXPECT_EQ(dropped.reason, c.reason);
  }
}

TEST(DroppedFiles, AFolderOpensAsASeriesInNaturalOrderAndASheetAsksItsFrameSize) {
  DropFolder drop;
  TestProgram t;
  openDroppedFiles(t.program, {drop.dir.file("art")});
  ASSERT_EQ(t.doc.frameCount, 3);
  EXPECT_EQ(widthOf(t.doc.frames[0].image), 3);  // walk1
  EXPECT_EQ(widthOf(t.doc.frames[1].image), 2);  // walk2
  EXPECT_EQ(widthOf(t.doc.frames[2].image), 1);  // walk10
  EXPECT_TRUE(t.ui.requests.empty());
  EXPECT_EQ(t.program.history.undoLabel(), "Open serie of Images");

  t.ui.textAnswers = {"1", "2"};
  openDroppedFiles(t.program, {drop.dir.file("art/walk10.png")});
  ASSERT_EQ(t.ui.requests.size(), 2u);  // the width and the height, no file requester
  EXPECT_EQ(t.doc.docType, DocType::SpriteSheet);
  EXPECT_EQ(t.doc.frameCount, 2);
}

TEST(DroppedFiles, ADocumentOpensAfterTheQuestionAndARefusalChangesNothing) {
  DropFolder drop;
  TestProgram saved;
  saved.doc.sheetX = 9;
  ASSERT_TRUE(writeDocumentFile(saved.doc, drop.dir.file("hero.anf")));

  TestProgram t;
  t.ui.userSets(control::kSheetX, 4);
  handleControlEvent(t.program, ControlEvent{.id = control::kSheetX});
  t.ui.saveChoices = {SaveChoice::Cancel};
  openDroppedFiles(t.program, {drop.dir.file("hero.anf")});
  EXPECT_EQ(t.ui.questions.size(), 1u);
  EXPECT_EQ(t.doc.sheetX, 4);

  t.ui.saveChoices = {SaveChoice::Discard};
  openDroppedFiles(t.program, {drop.dir.file("hero.anf")});
  EXPECT_EQ(t.doc.sheetX, 9);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - hero.anf");

  t.ui.messages.clear();
  openDroppedFiles(t.program, {drop.dir.file("notes.txt")});
  EXPECT_EQ(t.ui.messages.size(), 1u);
  EXPECT_EQ(t.doc.sheetX, 9);
  EXPECT_EQ(t.ui.questions.size(), 2u) << "a refused drop asks nothing";
}

// A folder without images is told once, dropped or named by a document, also when the document
// lists edited frames of the images that are gone.
TEST(DroppedFiles, AFolderWithoutImagesIsToldOnce) {
  DropFolder drop;
  std::filesystem::create_directory(drop.dir.path() / "empty");
  TestProgram saver;
  openDroppedFiles(saver.program, {drop.dir.file("art")});
  runMenuCommand(saver.program, menu::kDelete);
  ASSERT_TRUE(writeDocumentFile(saver.doc, drop.dir.file("walk.anf")));
  ASSERT_NE(testing::readBytes(drop.dir.file("walk.anf")).find("[frames]"), std::string::npos);
  std::filesystem::rename(drop.dir.file("art"), drop.dir.file("gone"));
  std::filesystem::rename(drop.dir.file("empty"), drop.dir.file("art"));

  for (const std::string& dropped : {drop.dir.file("art"), drop.dir.file("walk.anf")}) {
    SCOPED_TRACE(dropped);
    TestProgram t;
    openDroppedFiles(t.program, {dropped});
    EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"info", "Not image found in the directory"}}));
  }

  // With its images there but one of them, the frames lost are the one thing to tell.
  std::filesystem::remove(drop.dir.file("art"));
  std::filesystem::rename(drop.dir.file("gone"), drop.dir.file("art"));
  std::filesystem::remove(drop.dir.file("art/walk2.png"));
  TestProgram t;
  openDroppedFiles(t.program, {drop.dir.file("walk.anf")});
  ASSERT_EQ(t.ui.messages.size(), 1u);
  EXPECT_NE(t.ui.messages[0].text.find("could not be restored"), std::string::npos);
}

// A folder whose images all lie in subfolders opens, dropped or named on the window's command
// line, as one series tagged by subfolder. Saved and opened again it has the same frames and
// tags, also after an edit makes the document list its frames by their files. An export over one
// of its images is refused.
TEST(DroppedFiles, AFolderOfSubfoldersOpensAsATaggedSeriesThatSavesAndReopens) {
  TempDir dir;
  int width = 1;
  for (const char* name : {"walk/1.png", "walk/2.png", "idle/1.png", "idle/10.png", "idle/2.png"}) {
    std::filesystem::create_directories((dir.path() / "anim" / name).parent_path());
    EXPECT_TRUE(savePng(makeImage(width++, 4, 32, packRGBA(1, 2, 3, 255)).get(),
                        dir.file(std::string("anim/") + name)));
  }
  const auto widths = [](const Document& doc) {
    std::vector<int> found;
    for (std::int32_t i = 0; i < doc.frameCount; ++i)
      found.push_back(widthOf(doc.frames[std::size_t(i)].image));
    return found;
  };
  using Tags = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;
  const auto tags = [](const Document& doc) {
    Tags found;
    for (const AnimationTag& tag : doc.tags.all())
      found.emplace_back(tag.name, tag.first, tag.last);
    return found;
  };

  TestProgram t;
  openDroppedFiles(t.program, {dir.file("anim")});
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(widths(t.doc), (std::vector<int>{3, 5, 4, 1, 2}));  // idle/1, 2, 10, walk/1, 2
  EXPECT_EQ(tags(t.doc), (Tags{{"idle", 0, 2}, {"walk", 3, 4}}));

  // The subfolders' images are files the document is made from: no export may replace one.
  const std::string input = testing::readBytes(dir.file("anim/idle/2.png"));
  t.ui.saveAnswers.push_back(dir.file("anim/idle/2.png"));
  exportSheet(t.program);
  ASSERT_EQ(t.ui.messages.size(), 1u);
  EXPECT_NE(t.ui.messages[0].text.find("which the document is made from"), std::string::npos);
  EXPECT_EQ(testing::readBytes(dir.file("anim/idle/2.png")), input);

  const std::string unedited = dir.file("unedited.anf");
  t.ui.saveAnswers.push_back(unedited);
  ASSERT_TRUE(saveDocumentAs(t.program));
  runMenuCommand(t.program, menu::kDelete);  // the current frame, idle/1
  const std::string edited = dir.file("edited.anf");
  t.ui.saveAnswers.push_back(edited);
  ASSERT_TRUE(saveDocumentAs(t.program));
  ASSERT_NE(testing::readBytes(edited).find("file = idle/10.png"), std::string::npos);

  const struct {
    std::string document;
    std::vector<int> widths;
    Tags tags;
  } cases[] = {
      {unedited, {3, 5, 4, 1, 2}, {{"idle", 0, 2}, {"walk", 3, 4}}},
      {edited, {5, 4, 1, 2}, {{"idle", 0, 1}, {"walk", 2, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    TestProgram reopened;
    openDroppedFiles(reopened.program, {c.document});
    EXPECT_TRUE(reopened.ui.messages.empty());
    EXPECT_EQ(widths(reopened.doc), c.widths);
    EXPECT_EQ(tags(reopened.doc), c.tags);
  }
}

// Frames whose subfolder cannot name a tag still open, and the window says which and why once.
TEST(DroppedFiles, FramesASubfolderCannotTagAreToldOnce) {
  TempDir dir;
  for (const char* name : {"idle/1.png", " run/1.png", " run/2.png"}) {
    std::filesystem::create_directories((dir.path() / "anim" / name).parent_path());
    EXPECT_TRUE(savePng(makeImage(2, 2, 32, packRGBA(1, 2, 3, 255)).get(),
                        dir.file(std::string("anim/") + name)));
  }
  TestProgram t;
  openDroppedFiles(t.program, {dir.file("anim")});
  EXPECT_EQ(t.doc.frameCount, 3);
  EXPECT_EQ(t.doc.tags.all(), (std::vector<AnimationTag>{{"idle", 2, 2}}));
  const std::string folder = dir.file("anim") + "/";
  EXPECT_EQ(t.ui.messages,
            (std::vector<Message>{{"info", "The frames " + folder + " run/1.png to " + folder +
                                               " run/2.png have no tag: \" run\" is no tag name "
                                               "(1 to 255 bytes, no control character, no space "
                                               "at either end)"}}));
}
}  // namespace
}  // namespace tessaly
