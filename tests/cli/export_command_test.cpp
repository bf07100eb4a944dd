#include <gtest/gtest.h>

#include "cli_test_files.h"
#include "support/strict_json.h"

namespace tessaly::testing {
namespace {

Colour quadrantColour(int x, int y) {
  return packRGBA(x < 8 ? 200u : 40u, y < 8 ? 180u : 60u, 90, 255);
}

// A 16 x 16 sheet of four 8 x 8 frames, one colour each, and a document that slices it.
struct SheetDocument {
  SheetDocument() {
    ImageHandle sheet = makeImage(16, 16, 32, 0);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x)
        setPixelAt(*sheet, x, y, quadrantColour(x, y));
    }
    EXPECT_TRUE(savePng(sheet.get(), dir.file("sheet.png")));
    writeDocument(dir.file("sheet.png"));
  }
  void writeDocument(const std::string& sheetPath) {
    writeText(dir.file("doc.anf"), "directory = " + dir.path().string() +
                                       "/\nfile$ = " + sheetPath +
                                       "\ntype = 1\nFrameW = 8\nFrameH = 8\ncol = 2\nframe = 2\n"
                                       "shadow = 0\ncentreX0 = 4\ncentreY0 = 8\n");
  }
  TempDir dir;
};

TEST(ExportCommand, WritesTheDocumentsSheetWholeCroppedOrResized) {
  const struct {
    std::vector<std::string> options;
    int width, height;
    int x, y;  // a pixel of the written image
    Colour expected;
  } cases[] = {
      {{}, 16, 16, 12, 3, quadrantColour(12, 3)},
      {{"--crop", "4,4,8,8"}, 8, 8, 7, 7, quadrantColour(11, 11)},
      {{"--crop", "12,0,8,8"}, 8, 8, 6, 2, packRGBA(0, 0, 0, 0)},  // past the sheet: transparent
      // Far beyond the export spins' 2048; a solid area stays solid under the filter.
      {{"--resize", "3000x32"}, 3000, 32, 100, 4, quadrantColour(0, 0)},
      // Pixel art: each pixel a 4 x 4 block; nearest takes the pixel under the target's centre,
      // source x = floor((x + 0.5) * 16 / 24) = 7 for x = 11 (Mitchell would blend 7 and 8).
      {{"--scale", "4"}, 64, 64, 31, 35, quadrantColour(7, 8)},
      {{"--resize", "24x24", "--filter", "nearest"}, 24, 24, 11, 12, quadrantColour(7, 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "whole" : c.options[1]);
    SheetDocument doc;
    std::vector<std::string> args = {"export", doc.dir.file("doc.anf"),
                                     "-o",     doc.dir.file("out.png"),
                                     "--json", doc.dir.file("out.json")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = runCommandLine(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const ImageHandle image = loadImage(doc.dir.file("out.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(pixelAt(*image, c.x, c.y), c.expected);

    const auto json = StrictJsonReader::read(readText(doc.dir.file("out.json")));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["meta"]["size"]["w"].number(), c.width);
    // Frame 1 lies at x 8 of the sheet, 8 wide; scaled, its rectangle scales with it.
    if (c.options.empty() || c.options[0] != "--crop") {
      EXPECT_EQ((*json)["frames"]["frame_0001.png"]["frame"]["x"].number(), 8 * c.width / 16);
      EXPECT_EQ((*json)["frames"]["frame_0001.png"]["frame"]["w"].number(), 8 * c.width / 16);
    }
    EXPECT_DOUBLE_EQ((*json)["frames"]["frame_0001.png"]["pivot"]["x"].number(), 0.5);
    EXPECT_DOUBLE_EQ((*json)["frames"]["frame_0001.png"]["pivot"]["y"].number(), 1.0);
    // Every frame is listed once, and plays.
    EXPECT_EQ((*json)["animations"]["out"].array().size(), (*json)["frames"].object().size());
  }
}

// Atlas pages are encoded for shipping (the sheet's four colours: an indexed page unless --png
// rgba); a sheet without atlas data keeps the bytes Export SpriteSheet writes.
TEST(ExportCommand, AnAtlasPageIsEncodedForShippingAndASheetAloneAsExportSpriteSheetWritesIt) {
  SheetDocument doc;
  std::filesystem::create_directory(doc.dir.path() / "art");
  std::filesystem::copy_file(doc.dir.file("sheet.png"), doc.dir.file("art/sheet.png"));
  const std::string out = doc.dir.file("out.png");
  const std::string json = doc.dir.file("out.json");
  const std::string document = doc.dir.file("doc.anf");
  const struct {
    std::vector<std::string> args;
    int colourType;  // 3 indexed, 6 RGBA
    bool sheetBytes;
  } cases[] = {
      {{"export", document, "-o", out}, 6, true},
      {{"export", document, "-o", out, "--json", json}, 3, false},
      {{"export", document, "-o", out, "--json", json, "--png", "rgba"}, 6, false},
      {{"pack", doc.dir.file("art"), "-o", out}, 6, true},
      {{"pack", doc.dir.file("art"), "-o", out, "--json", json, "--png-level", "9"}, 3, false},
      {{"pack", doc.dir.file("art"), "-o", out, "--json", json, "--png", "rgba"}, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const CliRun run = runCommandLine(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = readText(out);
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(int(std::uint8_t(bytes[25])), c.colourType);
    const ImageHandle image = loadImage(out);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(pixelAt(*image, 12, 3), quadrantColour(12, 3));
    ASSERT_TRUE(savePng(image.get(), doc.dir.file("again.png")));
    EXPECT_EQ(readText(doc.dir.file("again.png")) == bytes, c.sheetBytes);
  }
}

TEST(ExportCommand, TheDocumentsEditedFramesAreExportedAndLostOnesWarnedAbout) {
  SheetDocument doc;
  // Cell 3 first, then cell 0 mirrored, then a cell the sheet does not have.
  std::string text = readText(doc.dir.file("doc.anf"));
  writeText(doc.dir.file("doc.anf"), text + "[frames]\ncell = 3\nmirroredCell = 0\ncell = 12\n");
  const CliRun run =
      runCommandLine({"export", doc.dir.file("doc.anf"), "-o", doc.dir.file("out.png")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("warning: 1 frames of " + doc.dir.file("doc.anf") + " could not be restored"),
      std::string::npos)
      << run.err;
  const ImageHandle image = loadImage(doc.dir.file("out.png"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 16);
  EXPECT_EQ(image->height, 8);  // two frames, two per line
  EXPECT_EQ(pixelAt(*image, 2, 2), quadrantColour(12, 12));
  EXPECT_EQ(pixelAt(*image, 10, 2), quadrantColour(2, 2));
}

TEST(ExportCommand, AFileWithNoneOfTheDocumentKeysIsNotTakenForOne) {
  SheetDocument doc;
  writeText(doc.dir.file("empty.anf"), "");
  writeText(doc.dir.file("random.anf"), std::string("\x13\x99=\x01garbage\nwidth2 = 5\n", 20));
  for (const char* name : {"sheet.png", "empty.anf", "random.anf"}) {
    SCOPED_TRACE(name);
    const CliRun run =
        runCommandLine({"export", doc.dir.file(name), "-o", doc.dir.file("out.png")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("not a Tessaly document"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(doc.dir.file("out.png")));
  }
}

// A document whose directory names its image folder without the last separator, absolutely or
// beside the document, exports that folder's frames, and its images are inputs no export may
// replace. The folder above holds an image of its own that must not be taken instead.
TEST(ExportCommand, ADirectoryWithoutItsLastSeparatorIsThatFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "walk");
  for (const char* name : {"w1.png", "w2.png", "w3.png"})
    writePng(dir.file(std::string("walk/") + name), 8, 8, packRGBA(1, 2, 3, 255));
  writePng(dir.file("lone.png"), 5, 5, packRGBA(4, 5, 6, 255));
  const std::string settings = "\ntype = 0\nFrameW = 8\nFrameH = 8\ncol = 1\nshadow = 0\n";
  writeText(dir.file("absolute.anf"), "directory = " + dir.file("walk") + settings);
  writeText(dir.file("relative.anf"), "directory = walk" + settings);
  for (const char* document : {"absolute.anf", "relative.anf"}) {
    SCOPED_TRACE(document);
    const CliRun run = runCommandLine(
        {"export", dir.file(document), "-o", dir.file("out.png"), "--json", dir.file("out.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = StrictJsonReader::read(readText(dir.file("out.json")));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["animations"]["out"].array().size(), 3u);

    const std::string before = readText(dir.file("walk/w2.png"));
    const CliRun over =
        runCommandLine({"export", dir.file(document), "-o", dir.file("walk/w2.png")});
    EXPECT_EQ(over.status, 2) << over.err;
    EXPECT_EQ(readText(dir.file("walk/w2.png")), before);
  }
}

TEST(ExportCommand, ADocumentWhoseSourcesAreGoneFailsWithTheReason) {
  const struct {
    const char* what;
    const char* document;  // "doc.anf" is written, any other name is missing
    const char* sheet;     // the sheet the document names
    const char* message;
  } cases[] = {
      {"missing document", "other.anf", "sheet.png",
       "cannot read document DIR/other.anf: No such file or directory"},
      {"missing sheet", "doc.anf", "gone.png",
       "cannot open DIR/gone.png: No such file or directory"},
      {"damaged sheet", "doc.anf", "doc.anf", "not a PNG, JPEG or BMP image"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SheetDocument doc;
    doc.writeDocument(doc.dir.file(c.sheet));
    const std::set<std::string> before = namesUnder(doc.dir.path());
    const CliRun run =
        runCommandLine({"export", doc.dir.file(c.document), "-o", doc.dir.file("out.png")});
    EXPECT_EQ(run.status, 1);
    std::string message = c.message;
    if (message.starts_with("cannot"))
      message.replace(message.find("DIR"), 3, doc.dir.path().string());
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(namesUnder(doc.dir.path()), before);
  }
}

// The atlas settings a document stores do not change what export writes; a damaged line of them
// is told in one warning.
TEST(ExportCommand, TheDocumentsAtlasSettingsLeaveTheExportAsItWas) {
  SheetDocument doc;
  const std::vector<std::string> outputs = {
      "-o", doc.dir.file("plain.png"), "--format", "libgdx", "--data", doc.dir.file("plain.atlas")};
  std::vector<std::string> args = {"export", doc.dir.file("doc.anf")};
  args.insert(args.end(), outputs.begin(), outputs.end());
  ASSERT_EQ(runCommandLine(args).status, 0);

  writeText(doc.dir.file("doc.anf"), readText(doc.dir.file("doc.anf")) +
                                         "[atlas]\nformat = css\ndata = web/hero.css\n"
                                         "page = web/hero.png\nlayout = grid\nscale = 3\n"
                                         "padding = 999\n");
  args[3] = doc.dir.file("with.png");
  args[7] = doc.dir.file("with.atlas");
  const CliRun run = runCommandLine(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tessaly-cli: warning: 1 lines of the atlas settings of " +
                         doc.dir.file("doc.anf") + " could not be read: they are damaged\n");
  EXPECT_EQ(readText(doc.dir.file("with.png")), readText(doc.dir.file("plain.png")));
  EXPECT_EQ(readText(doc.dir.file("with.atlas")), [&] {
    std::string text = readText(doc.dir.file("plain.atlas"));
    text.replace(text.find("plain.png"), 9, "with.png");
    return text;
  }());
}

// A document of a folder of subfolders: its edited frames name files with their subfolder, and
// its animation sections give the delay, the tags and the frames' own durations; what names
// frames it does not have, or cannot be read, is told in one warning. Without those sections the
// frames play untagged at the start-up delay, as the window opens such a document.
TEST(ExportCommand, TheDocumentsTagsDelayAndFrameValuesReachTheAtlas) {
  TempDir dir;
  for (const char* name : {"idle/01.png", "idle/02.png", "walk/01.png", "walk/03.png"}) {
    std::filesystem::create_directories((dir.path() / "anim" / name).parent_path());
    writePng(dir.file(std::string("anim/") + name), 8, 8, packRGBA(1, 2, 3, 255));
  }
  const std::string keys = "directory = " + dir.file("anim/") +
                           "\ntype = 0\nFrameW = 8\nFrameH = 8\ncol = 1\nshadow = 0\n";
  writeText(dir.file("tagged.anf"), keys +
                                        "[frames]\nfile = walk/03.png\nfile = walk/01.png\n"
                                        "mirroredFile = idle/02.png\n"
                                        "[animations]\ndelay = 49\n"
                                        "tag = 0 1 reverse 3 walk back\n"
                                        "tag = 5 6 forward 0 past the end\n"
                                        "tag = nonsense\n"
                                        "[frameValues]\nframe = 2 120 - -\nframe = 9 50 - -\n");
  writeText(dir.file("plain.anf"), keys);

  const CliRun run = runCommandLine({"export", dir.file("tagged.anf"), "-o", dir.file("out.png"),
                                     "--json", dir.file("out.json")});
  ASSERT_EQ(run.status, 0) << run.err;
  // A tag and a frame value past the frames, and a damaged line.
  EXPECT_EQ(run.err, "tessaly-cli: warning: 3 tags or frame values of " + dir.file("tagged.anf") +
                         " could not be restored: their frames are gone or their lines are "
                         "damaged\n");
  auto json = StrictJsonReader::read(readText(dir.file("out.json")));
  ASSERT_TRUE(json.has_value());
  const JsonValue& frames = (*json)["frames"];
  EXPECT_EQ(frames["frame_0000.png"]["duration"].number(), 50);  // the delay + 1 ms
  EXPECT_EQ(frames["frame_0001.png"]["duration"].number(), 50);
  EXPECT_EQ(frames["frame_0002.png"]["duration"].number(), 120);
  ASSERT_EQ((*json)["animations"].object().size(), 1u);
  const JsonArray& walkBack = (*json)["animations"]["walk back"].array();
  ASSERT_EQ(walkBack.size(), 2u);
  EXPECT_EQ(walkBack[0].text(), "frame_0001.png");  // reverse
  EXPECT_EQ(walkBack[1].text(), "frame_0000.png");

  const CliRun plain = runCommandLine(
      {"export", dir.file("plain.anf"), "-o", dir.file("out.png"), "--json", dir.file("out.json")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  json = StrictJsonReader::read(readText(dir.file("out.json")));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["frames"]["frame_0003.png"]["duration"].number(), 31);
  ASSERT_EQ((*json)["animations"].object().size(), 1u);
  EXPECT_EQ((*json)["animations"]["out"].array().size(), 4u);
}

// A document moved with its art folder exports the same bytes from the new place, says nothing,
// and the sources found there are inputs no export may replace.
TEST(ExportCommand, ADocumentMovedWithItsArtFolderExportsTheSameSheet) {
  const struct {
    const char* what;
    std::string keys;   // OLD stands for the folder the document was first in
    const char* input;  // a source under the document's folder
  } cases[] = {
      {"sprite sheet",
       "type = 1\nfile$ = OLD/art/sheet.png\nFrameW = 8\nFrameH = 8\n[frames]\ncell = 3\n"
       "mirroredCell = 0\n",
       "art/sheet.png"},
      {"image series",
       "type = 0\ndirectory = OLD/art/walk\n[frames]\nfile = 2.png\nmirroredFile = 1.png\n",
       "art/walk/2.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::filesystem::path before = dir.path() / "home/me/game";
    std::filesystem::create_directories(before / "art/walk");
    ImageHandle sheet = makeImage(16, 16, 32, 0);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x)
        setPixelAt(*sheet, x, y, quadrantColour(x, y));
    }
    ASSERT_TRUE(savePng(sheet.get(), (before / "art/sheet.png").string()));
    writePng((before / "art/walk/1.png").string(), 8, 8, packRGBA(200, 10, 20, 255));
    writePng((before / "art/walk/2.png").string(), 8, 8, packRGBA(20, 200, 10, 128));
    std::string keys = "col = 1\nshadow = 0\ncentreX0 = 2\n" + c.keys;
    keys.replace(keys.find("OLD"), 3, before.string());
    writeText((before / "doc.anf").string(), keys);
    std::filesystem::create_directory(dir.path() / "out");
    const CliRun first =
        runCommandLine({"export", (before / "doc.anf").string(), "-o", dir.file("out/before.png")});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");

    const std::filesystem::path moved = dir.path() / "elsewhere/game";
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::rename(before, moved);
    const CliRun run =
        runCommandLine({"export", (moved / "doc.anf").string(), "-o", dir.file("out/after.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readText(dir.file("out/after.png")), readText(dir.file("out/before.png")));

    const std::string input = (moved / c.input).string();
    const std::string bytes = readText(input);
    EXPECT_EQ(runCommandLine({"export", (moved / "doc.anf").string(), "-o", input}).status, 2);
    EXPECT_EQ(readText(input), bytes);
  }
}

}  // namespace
}  // namespace tessaly::testing
