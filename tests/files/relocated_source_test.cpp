#include "files/relocated_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

// The document's folder "game" holds its art; a file beside it, outside, must never be found.
TEST(RelocatedSource, FindsTheLongestTailUnderTheDocumentsFolderOfTheRightKind) {
  TempDir dir;
  const fs::path game = dir.path() / "game";
  fs::create_directories(game / "art/walk");
  fs::create_directories(game / "backup/art");
  fs::create_directories(game / "frames/sheet.png");  // a folder named like the sheet
  writeBytes((game / "art/hero.png").string(), "a sheet");
  writeBytes((game / "backup/art/hero.png").string(), "an older sheet");
  writeBytes((game / "sheet.png").string(), "a sheet");
  writeBytes(dir.file("outside.png"), "not the document's");

  struct Case {
    const char* stored;
    SourceKind kind;
    const char* found;  // under game ("" for game itself), or nullptr for none
  };
  std::vector<Case> cases = {
      {"/old/place/art/hero.png", SourceKind::File, "art/hero.png"},
      {"/old/place/sheet.png", SourceKind::File, "sheet.png"},
      {"/mnt/backup/art/hero.png", SourceKind::File, "backup/art/hero.png"},  // longest first
      {"/home/me/game/art/walk/", SourceKind::Folder, "art/walk"},
      {"/home/me/game/", SourceKind::Folder, ""},  // the document kept in its image folder
      {"C:\\Users\\me\\game\\art\\hero.png", SourceKind::File, "art/hero.png"},
      {"/old//place/./sheet.png", SourceKind::File, "sheet.png"},
      {"art/hero.png", SourceKind::File, "art/hero.png"},
      // A candidate of the wrong kind is passed over for a shorter one.
      {"/old/frames/sheet.png", SourceKind::File, "sheet.png"},
      {"/old/sheet.png", SourceKind::Folder, nullptr},
      {"/old/art/walk", SourceKind::File, nullptr},
      {"/home/me/game/", SourceKind::File, nullptr},
      {"/old/gone.png", SourceKind::File, nullptr},
      {"/", SourceKind::Folder, nullptr},
      {"", SourceKind::File, nullptr},
      // ".." is never taken, although game/../outside.png exists; the parts after it still are.
      {"/old/../outside.png", SourceKind::File, nullptr},
      {"../outside.png", SourceKind::File, nullptr},
      {"..\\outside.png", SourceKind::File, nullptr},
      {"../game/sheet.png", SourceKind::File, "sheet.png"},
  };
  // Of a hostile path of many parts, only a tail a path can hold is looked at.
  std::string manyParts;
  for (int i = 0; i < 200000; ++i)
    manyParts += "a/";
  manyParts += "art/hero.png";
  cases.push_back({manyParts.c_str(), SourceKind::File, "art/hero.png"});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.kind == SourceKind::File ? " file" : " folder"));
    const std::optional<std::string> found = relocatedSource(c.stored, game.string(), c.kind);
    if (c.found == nullptr) {
      EXPECT_EQ(found, std::nullopt);
    } else {
      EXPECT_EQ(found, *c.found == '\0' ? game.string() : (game / c.found).string());
    }
  }
}

// A document named by a relative path is looked for from the working directory; what is found
// is an absolute path, which a saved document can keep.
TEST(RelocatedSource, ARelativeDocumentFolderGivesAnAbsolutePath) {
  TempDir dir;
  fs::create_directories(dir.path() / "game/art");
  writeBytes(dir.file("game/art/hero.png"), "a sheet");
  testing::WorkingDirectory inside(dir.path());
  EXPECT_EQ(relocatedSource("/old/art/hero.png", "game", SourceKind::File),
            (dir.path() / "game/art/hero.png").string());
  EXPECT_EQ(relocatedSource("/old/game/art/hero.png", "", SourceKind::File),
            (dir.path() / "game/art/hero.png").string());
}

}  // namespace
}  // namespace tessaly
