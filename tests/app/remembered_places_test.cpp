// The documents opened or saved lately, and the folders each kind of file was last chosen in:
// remembered through the window's settings store, listed in "Recents Files", and where each file
// requester starts. Save document writes a named document without asking.
#include "app/remembered_places.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/ids.h"
#include "files/image_io.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::Message;
using testing::TempDir;
using testing::TestProgram;

TEST(RememberedPlaces, SaveWritesANamedDocumentWithoutAskingAndSaveAsAsksProposingItsName) {
  TempDir dir;
  TestProgram t;
  t.ui.saveAnswers = {dir.file("level")};
  runMenuCommand(t.program, menu::kSaveDocument);  // untitled: asks
  ASSERT_EQ(t.ui.requests.size(), 1u);
  EXPECT_EQ(t.ui.requests[0].defaultText, "untitled.anf");
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - level.anf");

  t.ui.userSets(control::kSheetX, 7);
  handleControlEvent(t.program, ControlEvent{.id = control::kSheetX});
  runMenuCommand(t.program, menu::kSaveDocument);
  EXPECT_EQ(t.ui.requests.size(), 1u) << "a named document is saved where it is";
  EXPECT_NE(testing::readBytes(dir.file("level.anf")).find("x = 7\r\n"), std::string::npos);
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - level.anf");

  t.ui.saveAnswers = {dir.file("copy.anf")};
  runMenuCommand(t.program, menu::kSaveDocumentAs);
  ASSERT_EQ(t.ui.requests.size(), 2u);
  EXPECT_EQ(t.ui.requests[1].defaultText, dir.file("level.anf"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("copy.anf")));
  EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - copy.anf");
}

TEST(RememberedPlaces, RecentDocumentsAreTheLastEightNewestFirstEachOnce) {
  TestProgram t;
  for (int i = 0; i < 10; ++i)
    rememberDocument(t.ui, "/docs/d" + std::to_string(i) + ".anf");
  rememberDocument(t.ui, "/docs/d4.anf");
  const std::vector<std::string> expected{"/docs/d4.anf", "/docs/d9.anf", "/docs/d8.anf",
                                          "/docs/d7.anf", "/docs/d6.anf", "/docs/d5.anf",
                                          "/docs/d3.anf", "/docs/d2.anf"};
  EXPECT_EQ(recentDocuments(t.ui), expected);
  EXPECT_EQ(t.ui.recentItems, expected);
}

TEST(RememberedPlaces, ARecentDocumentReopensAndAMissingOneLeavesTheListWithAMessage) {
  TempDir dir;
  TestProgram t;
  t.ui.saveAnswers = {dir.file("first.anf")};
  runMenuCommand(t.program, menu::kSaveDocument);
  t.ui.saveAnswers = {dir.file("gone.anf")};
  runMenuCommand(t.program, menu::kSaveDocumentAs);
  EXPECT_EQ(t.ui.recentItems,
            (std::vector<std::string>{dir.file("gone.anf"), dir.file("first.anf")}));
  std::filesystem::remove(dir.file("gone.anf"));

  runMenuCommand(t.program, menu::kRecentFirst);
  EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"Error", "The document " + dir.file("gone.anf") +
                                                               " is no longer there; it leaves "
                                                               "the list of recent files."}}));
  EXPECT_EQ(t.ui.recentItems, std::vector<std::string>{dir.file("first.anf")});

  TestProgram other;
  other.ui.settings = t.ui.settings;  // the next run of the program
  runMenuCommand(other.program, menu::kRecentFirst);
  EXPECT_TRUE(other.ui.requests.empty());
  EXPECT_EQ(other.ui.title, "Tessaly 0.8.1 - first.anf");
}

TEST(RememberedPlaces, EachRequesterStartsInTheFolderLastUsedForItsKind) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "art");
  const std::string sheet = dir.file("art/walk.png");
  ASSERT_TRUE(savePng(testing::makeImage(64, 64, 32, packRGBA(1, 2, 3, 255)).get(), sheet));
  TestProgram t;
  t.ui.textAnswers = {"32", "32", "32", "32"};
  t.ui.openAnswers = {sheet};
  runMenuCommand(t.program, menu::kOpenSpriteSheet);
  t.ui.saveAnswers = {dir.file("out/walk_sheet.png")};
  std::filesystem::create_directories(dir.path() / "out");
  runMenuCommand(t.program, menu::kExport);
  t.ui.openAnswers = {};
  runMenuCommand(t.program, menu::kOpenSpriteSheet);  // cancelled
  runMenuCommand(t.program, menu::kExport);           // cancelled

  ASSERT_GE(t.ui.requests.size(), 8u);
  const auto& requests = t.ui.requests;
  EXPECT_EQ(requests[2].defaultText, "");                    // nothing known yet
  EXPECT_EQ(requests[3].defaultText, "untitled_sheet.png");  // named after the document
  EXPECT_EQ(requests[6].defaultText, dir.path().string() + "/art/");
  EXPECT_EQ(requests[7].defaultText, dir.path().string() + "/out/untitled_sheet.png");
}

}  // namespace
}  // namespace tessaly
