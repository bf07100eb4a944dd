/*
 * Tests the [atlas] section of a document file. atlasSectionEntries turns settings into key-value
 * entries whose paths are stored relative to the document's folder, and readAtlasSection parses
 * them back into settings plus a count of damaged lines. Settings that are not present write no
 * entries, so a document without them keeps its plain bytes, and writeDocumentFile appends the
 * section after those bytes. Damaged lines are counted and skipped while the other lines are still
 * read.
 */
#include "model/atlas_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document_file.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::TempDir;
using testing::writeBytes;

// Paths are stored relative to /games/hero: /games/hero/out/hero sheet.png becomes out/hero
// sheet.png, and /games/build/atlas/hero.atlas becomes ../build/atlas/hero.atlas.
constexpr const char* kDocument = "/games/hero/hero.anf";

// A UTF-8 byte-order mark and an ungrouped "col = 8" line precede the section, so the reader has
// to find [atlas] after other content.
SavedAtlasSettings readText(const std::string& section) {
  return readAtlasSection(KeyValueFile::parse("\xEF\xBB\xBF\r\ncol = 8\r\n" + section), kDocument);
}

TEST(AtlasSettings, SettingsComeBackFromTheirTextForEveryKindOfValue) {
  AtlasSettings packed;
  packed.present = true;
  packed.format = AtlasFormat::Libgdx;
  packed.dataFile = "/games/build/atlas/hero.atlas";
  packed.pageFile = "/games/hero/out/hero sheet.png";
  packed.layout = AtlasSettingsLayout::MaxRects;
  packed.trim = packed.dedupe = packed.powerOfTwo = packed.multipage = true;
  // Each numeric setting sits at its limit or an uncommon choice, so the round trip covers every
  // kind of value.
  packed.padding = kMaxAtlasSpacing;
  packed.extrude = 3;
  packed.maxPageSide = kMaxAtlasPageSide;
  packed.scale = kMaxAtlasScale;
  packed.names = AtlasFrameNames::Source;
  packed.image = PageImage::Webp;
  packed.webpQuality = kMaxWebpQuality;
  packed.premultiply = true;
  packed.pngLevel = 1;
  packed.png = PngForm::Rgba;
  // An empty return means the list parsed; a variant pairs a scale with a suffix, and the suffix
  // may be empty.
  ASSERT_EQ(parseScaleVariants("2:@2x,0.5:,0.125:@eighth", packed.variants), "");
  AtlasSettings sheet;
  sheet.present = true;
  sheet.format = AtlasFormat::Aseprite;
  sheet.pageFile = "/games/hero/hero.png";  // no data file chosen
  sheet.bleed = true;
  // Both the fully set settings and a sheet without a data file must come back equal with no
  // damaged lines.
  for (const AtlasSettings& settings : {packed, sheet}) {
    const std::string text = KeyValueFile::compose(atlasSectionEntries(settings, kDocument));
    const SavedAtlasSettings read = readAtlasSection(KeyValueFile::parse(text), kDocument);
    EXPECT_EQ(read.damaged, 0) << text;
    EXPECT_EQ(read.settings, settings) << text;
  }
  // Keys come in a fixed order, booleans as 0 or 1, and bleed is written even when false.
  EXPECT_EQ(KeyValueFile::compose(atlasSectionEntries(packed, kDocument)),
            "\xEF\xBB\xBF\r\n"
            "[atlas]\r\n"
            "format = libgdx\r\n"
            "data = ../build/atlas/hero.atlas\r\n"
            "page = out/hero sheet.png\r\n"
            "layout = maxrects\r\n"
            "trim = 1\r\n"
            "dedupe = 1\r\n"
            "padding = 256\r\n"
            "extrude = 3\r\n"
            "powerOfTwo = 1\r\n"
            "maxSize = 32767\r\n"
            "multipage = 1\r\n"
            "scale = 16\r\n"
            "names = source\r\n"
            "image = webp\r\n"
            "webpQuality = 100\r\n"
            "premultiply = 1\r\n"
            "bleed = 0\r\n"
            "pngLevel = 1\r\n"
            "png = rgba\r\n"
            "variants = 2:@2x,0.5:,0.125:@eighth\r\n");
  // Default settings are not present and produce no entries at all.
  EXPECT_TRUE(atlasSectionEntries(AtlasSettings{}, kDocument).empty());
}

TEST(AtlasSettings, DamagedLinesAreCountedAndTheOthersRead) {
  const SavedAtlasSettings read = readText(
      "[atlas]\r\n"
      "layout = maxrects\r\n"
      "data = /tmp/elsewhere.json\r\n"  // absolute
      "page = sheets/hero.png  \r\n"    // blanks at the end are not part of it
      "format = jpeg\r\n"
      "padding = 257\r\n"
      "extrude = -1\r\n"
      "scale = 2x\r\n"
      "maxSize = 0\r\n"
      "trim = 2\r\n"
      "names = file\r\n"
      "image = gif\r\n"
      "webpQuality = 101\r\n"
      "webpQuality = 80\r\n"  // after a damaged line, the key's first value read
      "colour = red\r\n"
      "layout = grid\r\n"  // a key given twice keeps its first value
      "dedupe = 1\r\n"
      "variants = 1:@2x,0.5:@2x\r\n"  // a suffix given twice: the parser refuses it
      "variants = 1:@2x,0.5:\r\n"
      "[frames]\r\n"
      "scale = 3\r\n");  // another section's line
  // Lines read after a damaged line with the same key, here webpQuality = 80 and the second
  // variants line, are kept and not counted.
  EXPECT_EQ(read.damaged, 13);
  EXPECT_TRUE(read.settings.present);
  EXPECT_EQ(read.settings.layout, AtlasSettingsLayout::MaxRects);
  // Trailing blanks are dropped and the relative path is resolved against the document's folder.
  EXPECT_EQ(read.settings.pageFile, "/games/hero/sheets/hero.png");
  EXPECT_TRUE(read.settings.dedupe);
  // What could not be read keeps its default; the padding is that of the layout read.
  AtlasSettings expected;
  expected.present = true;
  expected.layout = AtlasSettingsLayout::MaxRects;
  expected.pageFile = read.settings.pageFile;
  expected.dedupe = true;
  // padding = 257 was rejected, so padding takes the default for the MaxRects layout that was
  // read.
  expected.padding = kMaxRectsPadding;
  expected.webpQuality = 80;
  // The second variants line: scales 1 and 0.5, written as kScaleOne and half of it.
  expected.variants = {{kScaleOne, "@2x"}, {kScaleOne / 2, ""}};
  EXPECT_EQ(read.settings, expected);

  // With no section, present stays false; a header alone sets it, whatever the case of its
  // letters.
  EXPECT_FALSE(readText("").settings.present);
  EXPECT_TRUE(readText("[ATLAS]\r\n").settings.present);
}

TEST(AtlasSettings, ADocumentKeepsItsSettingsAndWithoutThemItsBytes) {
  Document doc = testing::openedSheetDocument(2);
  const std::string plain = documentFileText(doc);
  TempDir dir;
  doc.atlas.present = true;
  doc.atlas.format = AtlasFormat::Css;
  doc.atlas.dataFile = dir.file("web/hero.css");
  doc.atlas.pageFile = dir.file("web/hero.png");
  ASSERT_TRUE(writeDocumentFile(doc, dir.file("hero.anf")));
  const std::string text = testing::readBytes(dir.file("hero.anf"));
  // The plain document text comes first, byte for byte, with the atlas section after it.
  ASSERT_EQ(text.substr(0, plain.size()), plain);
  const std::string section = "[atlas]\r\nformat = css\r\ndata = web/hero.css\r\npage = ";
  EXPECT_EQ(text.substr(plain.size(), section.size()), section);

  Document read;
  DocumentFileExtras extras;
  ASSERT_TRUE(readDocumentFile(dir.file("hero.anf"), read, &extras));
  EXPECT_EQ(extras.atlasDamaged, 0);
  EXPECT_EQ(read.atlas, doc.atlas);
  // sameStoredFields compares the atlas settings as well, so changing only the scale makes it
  // false.
  EXPECT_TRUE(sameStoredFields(read, doc));
  read.atlas.scale = 2;
  EXPECT_FALSE(sameStoredFields(read, doc));
  resetDocumentFields(read);  // New
  EXPECT_EQ(read.atlas, AtlasSettings{});

  // A damaged line loses nothing else of the document.
  writeBytes(dir.file("damaged.anf"), text + "scale = 99\r\n");
  Document damaged;
  ASSERT_TRUE(readDocumentFile(dir.file("damaged.anf"), damaged, &extras));
  EXPECT_EQ(extras.atlasDamaged, 1);
  EXPECT_TRUE(sameStoredFields(damaged, doc));
}

TEST(AtlasSettings, OnlyRelativeOneLinePathsWithoutBlanksAtTheirEndsAreStorable) {
  for (const char* path : {"hero.json", "../build/hero.json", "a b/c.png", "./x"})
    EXPECT_TRUE(storableAtlasPath(path)) << path;
  // Refused: empty, absolute, containing a line break, or starting or ending with whitespace;
  // blanks inside the path and ./ or ../ prefixes are allowed.
  for (const char* path : {"", "/abs/hero.json", "a\nb", "a\rb", " lead", "trail\t"})
    EXPECT_FALSE(storableAtlasPath(path)) << path;
}

}  // namespace
}  // namespace tessaly
