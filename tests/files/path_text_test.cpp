#include "files/path_text.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(PathText, DirectoryAndFileNameSplitAtEitherSeparator) {
  EXPECT_EQ(directoryPart("C:\\art\\hero.png"), "C:\\art\\");
  EXPECT_EQ(fileNamePart("C:\\art\\hero.png"), "hero.png");
  EXPECT_EQ(directoryPart("/home/u/art/hero.png"), "/home/u/art/");
  EXPECT_EQ(fileNamePart("/home/u/art/hero.png"), "hero.png");
  EXPECT_EQ(directoryPart("hero.png"), "");
  EXPECT_EQ(fileNamePart("hero.png"), "hero.png");
}

TEST(PathText, ExtensionAppendedUnlessExactlyPresent) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"level", "level.anf"},
      {"level.anf", "level.anf"},
      {"level.ANF", "level.ANF.anf"},
      {"my.level", "my.level.anf"},
      {"C:\\art.old\\level", "C:\\art.old\\level.anf"},
      {"/tmp/art.old/level", "/tmp/art.old/level.anf"},
      {".anf", ".anf.anf"},
      {"dir/.anf", "dir/.anf.anf"},
      {"my file.x y", "my file.x y.anf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withExtension(c.name, "anf"), c.expected) << c.name;
}

TEST(PathText, ExtensionOfNames) {
  EXPECT_EQ(extensionOf("a.png"), "png");
  EXPECT_EQ(extensionOf("d.jpeg"), "jpeg");
  EXPECT_EQ(extensionOf("a.tar.gz"), "gz");
  EXPECT_EQ(extensionOf(".png"), std::nullopt);
  EXPECT_EQ(extensionOf("frame.png old"), std::nullopt);
  EXPECT_EQ(extensionOf("noext"), std::nullopt);
  EXPECT_EQ(extensionOf("a."), "");
}

TEST(PathText, ImageFileNamesInAnyCase) {
  // A "\" is an ordinary character of a file name on this system.
  for (const char* name : {"a.png", "b.PNG", "dir/c.Jpg", "d.jpeg", "e.BMP", "f.x.Png",
                           "walk\\.png", "dir/q\\.PNG", "a b.png"})
    EXPECT_TRUE(isImageFileName(name)) << name;
  for (const char* name : {"a.txt", ".PNG", "dir/.png", "a.png old", "a.pngs", "a.png.txt", "png"})
    EXPECT_FALSE(isImageFileName(name)) << name;
  EXPECT_TRUE(hasExtensionInAnyCase("hero.ANF", "anf"));
  EXPECT_FALSE(hasExtensionInAnyCase("hero.an", "anf"));
}

}  // namespace
}  // namespace tessaly
