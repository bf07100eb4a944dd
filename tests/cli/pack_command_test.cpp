/*
 * Tests of the pack command, each run through runCommandLine against pictures written into fresh
 * temporary folders, then judged by its exit status, its error text, the sheet it writes and the
 * JSON data read back with StrictJsonReader. writeSeries makes the input frames, and frameNames
 * and animationsOf turn a JSON hash atlas into sets and maps that compare in one expectation. No
 * test shares files with another: inputs are written first, the command runs once per case, and
 * outputs are read afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli_test_files.h"
#include "support/strict_json.h"

namespace tessaly::testing {
namespace {

// Frames of 8 x 8 whose red value tells their place in the natural order of their names.
void writeSeries(const TempDir& dir, const std::vector<std::string>& names) {
  // The red channel is (index + 1) * 20, so the sixth name gets 120; every caller here passes at
  // most six names, which keeps it well inside a byte.
  for (std::size_t i = 0; i < names.size(); ++i) {
    writePng(dir.file(names[i]), 8, 8, packRGBA(unsigned(i + 1) * 20, 5, 6, 255));
  }
}

TEST(PackCommand, LaysTheFramesOutInNaturalOrderAndWritesTheAtlas) {
  TempDir art;
  TempDir out;
  // "f10" sorts after "f5" by number, before "f2" by bytes.
  writeSeries(art, {"f1.png", "f2.png", "f3.png", "f4.png", "f5.png", "f10.png"});
  // Six 8 x 8 frames at four per line make four columns and two lines, hence the 32 x 16 sheet
  // checked below.
  const CliRun run = runCommandLine({"pack", art.path().string(), "-o", out.file("hero"),
                                     "--per-line", "4", "--json", out.file("hero.json")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  // The export appends ".png" as the window does.
  const ImageHandle sheet = loadImage(out.file("hero.png"));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->width, 32);
  EXPECT_EQ(sheet->height, 16);
  // Frame i sits in column i % 4 and line i / 4; sampling 3 pixels into its cell, frame 5 is read
  // at (11, 11).
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pixelAt(*sheet, i % 4 * 8 + 3, i / 4 * 8 + 3),
              packRGBA(unsigned(i + 1) * 20, 5, 6, 255))
        << "frame " << i;
  }
  EXPECT_EQ(pixelAt(*sheet, 31, 15), packRGBA(0, 0, 0, 0));  // the empty cell stays transparent

  const auto json = StrictJsonReader::read(readText(out.file("hero.json")));
  ASSERT_TRUE(json.has_value());
  // Six frames, each once under its name.
  EXPECT_EQ((*json)["frames"].object().size(), 6u);
  EXPECT_EQ((*json)["frames"]["frame_0005.png"]["frame"]["x"].number(), 8);
  EXPECT_EQ((*json)["frames"]["frame_0005.png"]["frame"]["y"].number(), 8);
  // The animation takes its name from the output's stem, hero.
  EXPECT_EQ((*json)["animations"]["hero"].array().size(), 6u);  // every frame, not just 0..15
  EXPECT_EQ((*json)["meta"]["image"].text(), "hero.png");
  // Nothing besides the sheet and its data is written to the output folder.
  EXPECT_EQ(namesUnder(out.path()), (std::set<std::string>{"hero.png", "hero.json"}));
}

TEST(PackCommand, SheetSizeFollowsTheLayoutOptions) {
  const struct {
    int images;
    std::vector<std::string> options;
    int width, height;
  } cases[] = {
      {6, {}, 16, 24},  // 4 lines, as a new document: 6 / 4 rounds to 2 per line
      {6, {"--per-line", "4"}, 32, 16},
      {6, {"--lines", "2"}, 24, 16},
      {1, {}, 8, 8},                 // 1 / 4 rounds to 0 per line: one per line instead
      {3, {"--lines", "8"}, 8, 24},  // 3 / 8 rounds to 0 as well
  };
  // For six images with no option, two per line gives 16 pixels wide and three lines of 8, so 24
  // tall.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.images) + " images, " + std::to_string(c.options.size()));
    TempDir art;
    std::vector<std::string> names;
    for (int i = 0; i < c.images; ++i)
      names.push_back("a" + std::to_string(i) + ".png");
    writeSeries(art, names);
    std::vector<std::string> args = {"pack", art.path().string(), "-o", art.file("out/s.png")};
    // The output folder must exist before the run; a missing one is a failure in the next test.
    std::filesystem::create_directory(art.path() / "out");
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = runCommandLine(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const ImageHandle sheet = loadImage(art.file("out/s.png"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width, c.width);
    EXPECT_EQ(sheet->height, c.height);
  }
}

TEST(PackCommand, BadInputFailsClearlyAndLeavesTheOutputFolderAsItWas) {
  const struct {
    const char* what;
    std::vector<std::string> files;  // written into the art folder; "bad.png" holds text
    const char* output;              // relative to the output folder
    const char* message;
  } cases[] = {
      {"missing folder", {}, "s.png", "no such folder"},
      {"no images", {"notes.txt"}, "s.png", "no .png, .jpg, .jpeg or .bmp file in"},
      {"damaged image", {"a.png", "bad.png"}, "s.png", "1 of the 2 image files"},
      {"output folder missing", {"a.png"}, "nowhere/s.png", "no such folder"},
      {"output is a folder", {"a.png"}, "taken.png", "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir art;
    TempDir out;
    for (const std::string& name : c.files) {
      // Only a.png is a real picture; every other listed name, bad.png and notes.txt alike, holds
      // text.
      if (name == "a.png") {
        writePng(art.file(name), 8, 8, packRGBA(1, 2, 3, 255));
      } else {
        writeText(art.file(name), "not a picture");
      }
    }
    // Each case starts with an older sheet in place, so a failed run can be seen not to replace or
    // delete it.
    writeText(out.file("s.png"), "the sheet of an earlier run");
    // The folder taken.png exists in every case, but only the last case names it as the output.
    std::filesystem::create_directory(out.path() / "taken.png");
    const std::set<std::string> before = namesUnder(out.path());
    // Only the missing-folder case lists no files, and it points the command at a folder never
    // created.
    const std::string folder = c.files.empty() ? art.file("missing") : art.path().string();

    const CliRun run = runCommandLine({"pack", folder, "-o", out.file(c.output)});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Comparing the listing before and after catches any new or removed file, including partial
    // output.
    EXPECT_EQ(namesUnder(out.path()), before);
    EXPECT_EQ(readText(out.file("s.png")), "the sheet of an earlier run");
  }
}

TEST(PackCommand, ASheetPastTheLargestSideIsLaidOutToFitOrRefusedByName) {
  TempDir art;
  // 1024 frames of 32 x 32, enough that the default four lines and a single column both overflow a
  // side.
  for (int i = 0; i < 1024; ++i) {
    writeBmp(art.file("f" + std::to_string(i) + ".bmp"), *makeImage(32, 32, 24, packRGB(1, 2, 3)));
  }
  TempDir out;
  // Four lines of 256 frames cannot be (255 at most), one column of 1024 is 32768 pixels tall:
  // two per line is the first layout that fits.
  const CliRun fitted = runCommandLine(
      {"pack", art.path().string(), "-o", out.file("s.png"), "--json", out.file("s.json")});
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  const ImageHandle sheet = loadImage(out.file("s.png"));
  ASSERT_NE(sheet, nullptr);
  // Two per line gives 64 pixels wide and 512 lines of 32, so 16384 tall.
  EXPECT_EQ(sheet->width, 64);
  EXPECT_EQ(sheet->height, 16384);
  const auto json = StrictJsonReader::read(readText(out.file("s.json")));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["frames"]["frame_1023.png"]["frame"]["y"].number(), 16352);
  EXPECT_EQ((*json)["frames"]["frame_1023.png"]["duration"].number(), 100);  // no document: 100 ms

  const struct {
    std::vector<std::string> options;
    const char* message;
  } refused[] = {
      {{"--lines", "4"}, "--lines 4 would put 256 frames on a line, more than 255"},
      {{"--per-line", "1"}, "give more frames per line (--per-line)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args{"pack", art.path().string(), "-o", out.file("r.png")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = runCommandLine(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out.file("r.png")));
  }

  // The advice names the option given: 200 frames 200 pixels wide on one line are 40000 wide.
  TempDir wide;
  // Each frame is 200 x 1, so the one line holds 200 * 200 = 40000 pixels across.
  for (int i = 0; i < 200; ++i) {
    writeBmp(wide.file("w" + std::to_string(i) + ".bmp"), *makeImage(200, 1, 24, packRGB(1, 2, 3)));
  }
  const CliRun oneLine =
      runCommandLine({"pack", wide.path().string(), "-o", out.file("w.png"), "--lines", "1"});
  EXPECT_EQ(oneLine.status, 1);
  EXPECT_NE(oneLine.err.find("the sheet would be 40000x1 pixels, more than 32767 a side: give "
                             "more lines (--lines)"),
            std::string::npos)
      << oneLine.err;
}

TEST(PackCommand, UsageErrorsExitWithTwoAndPointToTheCommandsHelp) {
  // A clash between options is a usage error, exit status 2, unlike the status 1 of the failures
  // above, and it is refused before the folder art is looked at.
  const CliRun run = runCommandLine({"pack", "art", "-o", "s.png", "--json", "s.png"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--json must name another file"), std::string::npos);
  EXPECT_NE(run.err.find("Try 'tessaly-cli pack --help'."), std::string::npos);
}

TEST(PackCommand, AtlasesThatCannotBeMadeAreRefusedWithNothingWritten) {
  TempDir art;
  // Three frames of 40 x 8, 20 x 20 and 30 x 30; the first is the widest at 40.
  writePng(art.file("a.png"), 40, 8, packRGBA(1, 2, 3, 255));
  writePng(art.file("b.png"), 20, 20, packRGBA(4, 5, 6, 255));
  writePng(art.file("c.png"), 30, 30, packRGBA(7, 8, 9, 255));
  const struct {
    std::vector<std::string> options;
    const char* reason;
  } cases[] = {
      {{"--layout", "maxrects", "--max-size", "32"}, "frame frame_0000.png takes 40x8 pixels"},
      {{"--layout", "maxrects", "--max-size", "40", "--padding", "0"},
       "only 2 of the 3 stored frames fit one page of 40x40: give --multipack"},
      // Told in pixels of the largest variant.
      {{"--layout", "maxrects", "--max-size", "32", "--variants", "2:@2x,1:"},
       "frame frame_0000.png takes 80x16 pixels, more than a page of 32x32"},
  };
  // Each case gets its own output folder, so the emptiness check below sees only this run's files.
  for (const auto& c : cases) {
    TempDir out;
    std::vector<std::string> args = {"pack",   art.path().string(), "-o", out.file("s.png"),
                                     "--json", out.file("s.json")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = runCommandLine(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // Neither the sheet nor its JSON data may be left behind when packing is refused.
    EXPECT_TRUE(namesUnder(out.path()).empty());
  }
}

// One run writes each variant's pages and data under its suffix, each data file naming its own
// pages and stating its scale, the smaller variant's rectangles exactly the larger's halved.
TEST(PackCommand, VariantsWriteEveryScaleFromOnePacking) {
  TempDir art;
  TempDir out;
  for (int i = 0; i < 5; ++i) {
    // Odd sizes, a transparent margin on the left and top to trim.
    ImageHandle image = makeImage(7 + 2 * i, 9 - i, 32, packRGBA(0, 0, 0, 0));
    for (int y = 1; y < image->height; ++y) {
      for (int x = 1 + i % 2; x < image->width; ++x)
        setPixelAt(*image, x, y, packRGBA(unsigned(30 * i), unsigned(x), unsigned(y), 255));
    }
    ASSERT_TRUE(savePng(image.get(), art.file("f" + std::to_string(i) + ".png")));
  }
  // Scale 1 is written under the @2x suffix and scale 0.5 under none; a page side of 20 forces the
  // larger variant onto more than one page.
  const CliRun run =
      runCommandLine({"pack", art.path().string(), "-o", out.file("hero.png"), "--layout",
                      "maxrects", "--trim", "--max-size", "20", "--multipack", "--variants",
                      "1:@2x,0.5:", "--format", "json-array", "--data", out.file("hero.json")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::set<std::string> names = namesUnder(out.path());
  // Page numbers start at 0, so hero@2x-1.png is the second page.
  ASSERT_TRUE(names.count("hero@2x-1.png")) << "expected two pages";
  int checkedPages = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Only the larger variant's data files are walked; each is paired with its halved counterpart.
    if (!name.ends_with(".json") || !name.starts_with("hero@2x-")) continue;
    // substr(7) drops "hero@2x" and keeps the page suffix, so hero@2x-1.json pairs with
    // hero-1.json.
    const std::string small = "hero" + name.substr(7);  // hero@2x-0.json: hero-0.json
    const auto large = StrictJsonReader::read(readText(out.file(name)));
    const auto halved = StrictJsonReader::read(readText(out.file(small)));
    ASSERT_TRUE(large && halved);
    // Dropping the five characters of ".json" and adding ".png" gives the page the data file
    // should name.
    const std::string page = name.substr(0, name.size() - 5) + ".png";
    EXPECT_EQ((*large)["meta"]["image"].text(), page);
    EXPECT_EQ((*halved)["meta"]["image"].text(), small.substr(0, small.size() - 5) + ".png");
    EXPECT_EQ((*large)["meta"]["scale"].text(), "1");
    EXPECT_EQ((*halved)["meta"]["scale"].text(), "0.5");
    for (const char* side : {"w", "h"}) {
      EXPECT_EQ((*large)["meta"]["size"][side].number(),
                2 * (*halved)["meta"]["size"][side].number());
    }
    const ImageHandle largePage = loadImage(out.file(page));
    ASSERT_NE(largePage, nullptr);
    EXPECT_EQ(largePage->width, int((*large)["meta"]["size"]["w"].number()));
    const auto& frames = (*large)["frames"].array();
    ASSERT_EQ(frames.size(), (*halved)["frames"].array().size());
    // Frames are paired by index, so both data files must list them in the same order.
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const auto& l = frames[i];
      const auto& s = (*halved)["frames"].array()[i];
      EXPECT_EQ(l["filename"].text(), s["filename"].text());
      for (const char* rect : {"frame", "spriteSourceSize"}) {
        for (const char* field : {"x", "y", "w", "h"})
          EXPECT_EQ(l[rect][field].number(), 2 * s[rect][field].number()) << rect << field;
      }
      EXPECT_EQ(l["sourceSize"]["w"].number(), 2 * s["sourceSize"]["w"].number());
      EXPECT_EQ(l["sourceSize"]["h"].number(), 2 * s["sourceSize"]["h"].number());
    }
    ++checkedPages;
  }
  EXPECT_EQ(checkedPages, 2);  // hero@2x-0.json and hero@2x-1.json
  // With --multipack every page is numbered; no unnumbered page of either variant may appear.
  EXPECT_FALSE(names.count("hero.png") || names.count("hero@2x.png"));
}

TEST(PackCommand, SourceNamesNameFramesAfterTheirFilesAndMustNotCollide) {
  TempDir art;
  TempDir out;
  writePng(art.file("walk 1.png"), 8, 8, packRGBA(1, 2, 3, 255));
  writePng(art.file("walk 2.png"), 8, 8, packRGBA(4, 5, 6, 255));
  CliRun run = runCommandLine({"pack", art.path().string(), "-o", out.file("s.png"), "--json",
                               out.file("s.json"), "--names", "source", "--per-line", "2"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = StrictJsonReader::read(readText(out.file("s.json")));
  ASSERT_TRUE(json.has_value());
  // With --names source a frame keeps its file's stem; walk 2 is second of two per line, so x = 8.
  EXPECT_EQ((*json)["frames"]["walk 2"]["frame"]["x"].number(), 8);

  // walk 1.bmp has the same stem as walk 1.png, so the two frames would share a name.
  writeBmp(art.file("walk 1.bmp"), *makeImage(8, 8, 24, packRGB(7, 8, 9)));
  TempDir empty;
  run = runCommandLine({"pack", art.path().string(), "-o", empty.file("s.png"), "--json",
                        empty.file("s.json"), "--names", "source"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("would both be named walk 1"), std::string::npos) << run.err;
  // The collision is found before any output file is written.
  EXPECT_TRUE(namesUnder(empty.path()).empty());
}

// The frames of a JSON hash atlas by name.
std::set<std::string> frameNames(const JsonValue& json) {
  std::set<std::string> names;
  // Keys of the frames object land in a set, so the order the JSON gives them in does not matter.
  for (const auto& [name, frame] : json["frames"].object())
    names.insert(name);
  return names;
}

// Each animation of a JSON hash atlas with the frames it plays.
std::map<std::string, std::vector<std::string>> animationsOf(const JsonValue& json) {
  std::map<std::string, std::vector<std::string>> animations;
  for (const auto& [name, frames] : json["animations"].object()) {
    // Frames are kept in the order the animation's array lists them, so play order is compared
    // too.
    for (const JsonValue& frame : frames.array())
      animations[name].push_back(frame.text());
  }
  return animations;
}

// A folder of subfolders is one series: each subfolder with images tags its frames, --names
// source names them with their subfolder, and --duration gives every frame its time. A
// subfolder whose name cannot be a tag is warned about, and its frames are packed untagged.
TEST(PackCommand, SubfoldersAreOneSeriesTaggedByFolder) {
  TempDir art;
  TempDir out;
  std::filesystem::create_directories(art.path() / "idle");
  // The trailing space makes "bad " break the tag rule quoted in the warning below.
  std::filesystem::create_directories(art.path() / "bad ");
  // empty holds no image, so it gives neither frames nor a tag.
  std::filesystem::create_directories(art.path() / "empty");
  writeText(art.file("empty/notes.txt"), "no image");
  std::filesystem::create_directories(art.path() / "walk");
  writeSeries(art, {"bad /01.png", "idle/01.png", "idle/02.png", "walk/01.png", "walk/02.png"});
  // The warning names the file by the folder path given, followed by a slash.
  const std::string folder = art.path().string() + "/";
  CliRun run = runCommandLine({"pack", art.path().string(), "-o", out.file("s.png"), "--json",
                               out.file("s.json"), "--names", "source", "--duration", "80"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tessaly-cli: warning: the frame " + folder +
                         "bad /01.png has no tag: \"bad \" is no tag name (1 to 255 bytes, no "
                         "control character, no space at either end)\n");
  const auto json = StrictJsonReader::read(readText(out.file("s.json")));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(frameNames(*json),
            (std::set<std::string>{"bad /01", "idle/01", "idle/02", "walk/01", "walk/02"}));
  for (const std::string& name : frameNames(*json))
    EXPECT_EQ((*json)["frames"][name]["duration"].number(), 80) << name;
  using Animations = std::map<std::string, std::vector<std::string>>;
  // Neither bad nor empty appears among the animations, yet the frame from bad is still packed.
  EXPECT_EQ(animationsOf(*json),
            (Animations{{"idle", {"idle/01", "idle/02"}}, {"walk", {"walk/01", "walk/02"}}}));

  // Two files of one name in one subfolder would be one frame name.
  writeBmp(art.file("idle/01.bmp"), *makeImage(8, 8, 24, packRGB(7, 8, 9)));
  TempDir empty;
  run =
      runCommandLine({"pack", art.path().string(), "-o", empty.file("s.png"), "--names", "source"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the files idle/01.bmp and idle/01.png would both be named idle/01"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(namesUnder(empty.path()).empty());
}

// --tags chooses the grouping: a folder with images of its own packs those alone unless folders
// are asked for; names tags runs of one name stem.
TEST(PackCommand, TheTagsOptionChoosesHowFramesAreGrouped) {
  TempDir art;
  std::filesystem::create_directories(art.path() / "idle");
  std::filesystem::create_directories(art.path() / "run");
  writeSeries(art, {"07.png", "jump_1.png", "walk_1.png", "walk_2.png", "idle/1.png", "run/1.png"});
  using Animations = std::map<std::string, std::vector<std::string>>;
  // own is a set for the frame names; all keeps the packing order for the one animation, named s
  // after the output.
  const std::set<std::string> own = {"07", "jump_1", "walk_1", "walk_2"};
  const std::vector<std::string> all = {"07", "jump_1", "walk_1", "walk_2"};
  const struct {
    std::vector<std::string> options;
    std::set<std::string> frames;
    Animations animations;
  } cases[] = {
      {{}, own, {{"s", all}}},
      {{"--tags", "none"}, own, {{"s", all}}},
      {{"--tags", "names"}, own, {{"jump", {"jump_1"}}, {"walk", {"walk_1", "walk_2"}}}},
      {{"--tags", "folders"},
       {"07", "jump_1", "walk_1", "walk_2", "idle/1", "run/1"},
       {{"idle", {"idle/1"}}, {"run", {"run/1"}}}},
  };
  // Without --tags, or with none or names, only the top folder's own images are packed; folders
  // adds idle and run and leaves the top-level frames untagged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "automatic" : c.options[1]);
    TempDir out;
    std::vector<std::string> args = {"pack",   art.path().string(), "-o",      out.file("s.png"),
                                     "--json", out.file("s.json"),  "--names", "source"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = runCommandLine(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto json = StrictJsonReader::read(readText(out.file("s.json")));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(frameNames(*json), c.frames);
    EXPECT_EQ(animationsOf(*json), c.animations);
  }
}

// A stem met again after another makes no second tag of its name: those frames are packed
// untagged, with a warning. A folder whose images are all in subfolders has none of its own for
// --tags none or names.
TEST(PackCommand, TagsThatCannotBeMadeAreWarnedAboutOrLeaveNoImages) {
  TempDir runs;
  // The natural order puts run_2b_1 between run_2 and run_3, so the stem run breaks off and then
  // comes back.
  writeSeries(runs, {"run_1.png", "run_2.png", "run_2b_1.png", "run_3.png"});
  TempDir out;
  CliRun run = runCommandLine({"pack", runs.path().string(), "-o", out.file("s.png"), "--json",
                               out.file("s.json"), "--names", "source", "--tags", "names"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "tessaly-cli: warning: the frame " + runs.path().string() +
                         "/run_3.png has no tag: \"run\" already tags earlier frames (a tag's "
                         "frames follow one another)\n");
  const auto json = StrictJsonReader::read(readText(out.file("s.json")));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(frameNames(*json).count("run_3"), 1u);
  using Animations = std::map<std::string, std::vector<std::string>>;
  // run_3 stays in the atlas but in no animation, since run already names the earlier run.
  EXPECT_EQ(animationsOf(*json),
            (Animations{{"run", {"run_1", "run_2"}}, {"run_2b", {"run_2b_1"}}}));

  TempDir nested;
  std::filesystem::create_directories(nested.path() / "idle");
  writeSeries(nested, {"idle/1.png"});
  // nested holds images only in its subfolder idle, so with none or names it has no image of its
  // own.
  for (const char* tags : {"none", "names"}) {
    run = runCommandLine({"pack", nested.path().string(), "-o", out.file("n.png"), "--tags", tags});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no .png, .jpg, .jpeg or .bmp file in " + nested.path().string()),
              std::string::npos)
        << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(out.file("n.png")));
}

}  // namespace
}  // namespace tessaly::testing
