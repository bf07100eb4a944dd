// tessaly-cli build: a saved document's atlas made again from the settings it stores, the same
// bytes as the window's Export Atlas or tessaly-cli pack; options overriding the settings for one
// run, --check, several documents at once, and a document without settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/open_image_series.h"
#include "app/dispatch.h"
#include "app/ids.h"
#include "app/program.h"
#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

Colour frameColour(int i) {
  return packRGBA(std::uint8_t(40 * i), 90, std::uint8_t(200 - 30 * i), 255);
}

// Five frames of different sizes in dir/frames.
void writeFrames(const TempDir& dir) {
  fs::create_directories(dir.path() / "frames");
  for (int i = 0; i < 5; ++i)
    writePng(dir.file("frames/f" + std::to_string(i) + ".png"), 6 + i, 8 - i % 3, frameColour(i));
}

// A program with the series of dir/frames open.
struct SeriesProgram {
  explicit SeriesProgram(const TempDir& dir) {
    writeFrames(dir);
    EXPECT_TRUE(openImageSeries(t.program, OpenMode::Given, dir.file("frames") + "/"));
  }
  std::string saveAs(const std::string& path) {
    t.ui.saveAnswers.push_back(path);
    runMenuCommand(t.program, menu::kSaveDocumentAs);
    return path;
  }
  TestProgram t;
};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Takes away the build record and cache written beside page, which other ways of writing the
// atlas do not write.
void removeRecordAndCache(const std::string& page) {
  EXPECT_TRUE(fs::remove(page + ".tessaly-build")) << page;
  EXPECT_TRUE(fs::remove(page + ".tessaly-cache")) << page;
}

void expectSameFiles(const fs::path& expected, const fs::path& built) {
  EXPECT_EQ(namesUnder(expected), namesUnder(built));
  for (const std::string& file : namesUnder(expected))
    EXPECT_EQ(readText((expected / file).string()), readText((built / file).string())) << file;
}

// Settings made in the atlas dialog, in each layout, then saved with the document: build writes
// the files the dialog's OK wrote, byte for byte.
TEST(BuildCommand, RebuildsWhatTheAtlasDialogWroteByteForByte) {
  const struct {
    std::string name;
    std::function<void(AtlasSettings&)> edit;
  } cases[] = {
      {"sheet, json-hash", [](AtlasSettings&) {}},
      {"sheet scaled, css, RGBA PNG at level 9",
       [](AtlasSettings& s) {
         s.format = AtlasFormat::Css;
         s.scale = 3;
         s.png = PngForm::Rgba;
         s.pngLevel = 9;
       }},
      {"grid, godot",
       [](AtlasSettings& s) {
         s.format = AtlasFormat::Godot;
         s.layout = AtlasSettingsLayout::Grid;
         s.padding = 1;
         s.extrude = 2;
       }},
      {"sheet, libgdx, premultiplied",
       [](AtlasSettings& s) {
         s.format = AtlasFormat::Libgdx;
         s.premultiply = true;
       }},
      {"maxrects, libgdx, every option, premultiplied",
       [](AtlasSettings& s) {
         s.format = AtlasFormat::Libgdx;
         s.layout = AtlasSettingsLayout::MaxRects;
         s.trim = s.dedupe = s.powerOfTwo = s.multipage = s.premultiply = true;
         s.padding = 3;
         s.extrude = 1;
         s.maxPageSide = 32;
         s.scale = 2;
         s.names = AtlasFrameNames::Source;
       }},
      {"maxrects, json-array, lossless WebP premultiplied",
       [](AtlasSettings& s) {
         s.format = AtlasFormat::JsonArray;
         s.layout = AtlasSettingsLayout::MaxRects;
         s.image = PageImage::Webp;
         s.premultiply = true;
       }},
      {"maxrects trimmed, scale variants",
       [](AtlasSettings& s) {
         s.layout = AtlasSettingsLayout::MaxRects;
         s.trim = true;
         ASSERT_EQ(parseScaleVariants("1:@2x,0.5:", s.variants), "");
       }},
      {"grid, aseprite, lossy WebP bled",
       [](AtlasSettings& s) {
         s.format = AtlasFormat::Aseprite;
         s.layout = AtlasSettingsLayout::Grid;
         s.image = PageImage::Webp;
         s.webpQuality = 70;
         s.bleed = true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SeriesProgram series(dir);
    EXPECT_TRUE(series.t.doc.tags.add({"walk", 1, 2, PlayDirection::Forward, 0}, 5));
    series.t.doc.frames[3].values.durationMs = 250;
    const std::string document = series.saveAs(dir.file("hero.anf"));
    // As the user does it: Open document, Export Atlas, Save document.
    TestProgram t;
    t.ui.openAnswers.push_back(document);
    runMenuCommand(t.program, menu::kOpenDocument);
    fs::create_directories(dir.path() / "out");
    t.ui.atlasAnswers.push_back([&](AtlasSettings offered) -> std::optional<AtlasSettings> {
      c.edit(offered);
      offered.pageFile = dir.file("out/hero.png");
      offered.dataFile.clear();  // beside the page
      return offered;
    });
    runMenuCommand(t.program, menu::kExportAtlas);
    ASSERT_TRUE(t.ui.messages.empty()) << t.ui.messages.front().text;
    ASSERT_TRUE(t.doc.atlas.present);
    t.ui.saveAnswers.push_back(document);
    runMenuCommand(t.program, menu::kSaveDocumentAs);
    fs::rename(dir.path() / "out", dir.path() / "window");
    fs::create_directories(dir.path() / "out");

    const CliRun run = runCommandLine({"build", document});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    removeRecordAndCache(t.doc.atlas.pageFile);  // hero.png, or hero.webp
    EXPECT_GE(namesUnder(dir.path() / "out").size(), 2u);
    expectSameFiles(dir.path() / "window", dir.path() / "out");
  }
}

// Settings of a packed atlas, as a document file stores them, with the same options given to
// pack; a flag given to build takes the place of the stored value for that run only.
TEST(BuildCommand, PackedSettingsBuildWhatPackWritesAndFlagsOverrideThemForOneRun) {
  const struct {
    std::string name;
    AtlasSettings settings;
    std::vector<std::string> flags;     // given to build
    std::vector<std::string> packArgs;  // the same atlas by pack
  } cases[] = {
      {"grid", {true, AtlasFormat::JsonArray, "", "", AtlasSettingsLayout::Grid}, {}, {}},
      {"maxrects",
       {true, AtlasFormat::Godot, "", "", AtlasSettingsLayout::MaxRects, true, true, 1, 1, true, 32,
        true, 2, AtlasFrameNames::Source},
       {},
       {"--layout", "maxrects", "--trim", "--dedupe", "--padding", "1", "--extrude", "1", "--pot",
        "--max-size", "32", "--multipack", "--scale", "2", "--names", "source"}},
      {"maxrects overridden",
       {true, AtlasFormat::Godot, "", "", AtlasSettingsLayout::MaxRects},
       {"--padding", "5", "--format", "libgdx", "--names", "source"},
       {"--layout", "maxrects", "--padding", "5", "--names", "source"}},
      {"maxrects variants, the stored scale left out",
       {true, AtlasFormat::JsonHash, "", "", AtlasSettingsLayout::MaxRects, true, false, 3, 0,
        false, 4096, true, 2},
       {"--variants", "1:@2x,0.5:", "--format", "json-array"},
       {"--layout", "maxrects", "--trim", "--padding", "3", "--multipack", "--variants",
        "1:@2x,0.5:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SeriesProgram series(dir);
    const AtlasFormat format = c.flags.empty() ? c.settings.format : *atlasFormatNamed(c.flags[3]);
    const std::string extension(dataExtension(format));
    series.t.doc.atlas = c.settings;
    series.t.doc.atlas.pageFile = dir.file("built/hero.png");
    series.t.doc.atlas.dataFile =
        dir.file("built/hero" + std::string(dataExtension(c.settings.format)));
    const std::string document = series.saveAs(dir.file("hero.anf"));
    const std::string saved = readText(document);
    fs::create_directories(dir.path() / "built");
    fs::create_directories(dir.path() / "packed");

    std::vector<std::string> build = {"build", document};
    if (!c.flags.empty()) build = with(build, {"--data", dir.file("built/hero" + extension)});
    const CliRun built = runCommandLine(with(build, c.flags));
    ASSERT_EQ(built.status, 0) << built.err;
    // The frames' durations are the document's delay; a grid has its frames per line.
    std::vector<std::string> pack = {"pack",       dir.file("frames"),
                                     "-o",         dir.file("packed/hero.png"),
                                     "--format",   std::string(atlasFormatName(format)),
                                     "--data",     dir.file("packed/hero" + extension),
                                     "--duration", std::to_string(series.t.doc.previewDelay + 1)};
    if (c.settings.layout == AtlasSettingsLayout::Grid)
      pack = with(pack, {"--per-line", std::to_string(series.t.doc.framesPerLine)});
    const CliRun packed = runCommandLine(with(pack, c.packArgs));
    ASSERT_EQ(packed.status, 0) << packed.err;
    removeRecordAndCache(dir.file("built/hero.png"));
    expectSameFiles(dir.path() / "packed", dir.path() / "built");
    EXPECT_EQ(readText(document), saved);
  }
}

struct ModificationTimes {
  explicit ModificationTimes(const fs::path& folder) {
    for (const std::string& name : namesUnder(folder)) {
      struct stat status {};
      ::stat((folder / name).c_str(), &status);
      times.push_back(name + " " + std::to_string(status.st_mtim.tv_sec) + "." +
                      std::to_string(status.st_mtim.tv_nsec));
    }
  }
  bool operator==(const ModificationTimes&) const = default;
  std::vector<std::string> times;
};

TEST(BuildCommand, CheckNamesTheOutputsThatWouldChangeAndWritesNothing) {
  TempDir dir;
  SeriesProgram series(dir);
  series.t.doc.atlas = {true, AtlasFormat::JsonHash, dir.file("out/hero.json"),
                        dir.file("out/hero.png"), AtlasSettingsLayout::MaxRects};
  const std::string document = series.saveAs(dir.file("hero.anf"));
  fs::create_directories(dir.path() / "out");

  const auto check = [&](int status, const std::string& out) {
    const ModificationTimes before(dir.path());
    const CliRun run = runCommandLine({"build", document, "--check"});
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_EQ(run.out, out);
    EXPECT_TRUE(ModificationTimes(dir.path()) == before);
  };
  check(3, dir.file("out/hero.png") + "\n" + dir.file("out/hero.json") + "\n");  // both missing
  ASSERT_EQ(runCommandLine({"build", document}).status, 0);
  check(0, "");
  // Another colour of one frame changes the page alone; a larger frame both files.
  writePng(dir.file("frames/f3.png"), 9, 8, packRGBA(1, 2, 3, 255));
  check(3, dir.file("out/hero.png") + "\n");
  writePng(dir.file("frames/f3.png"), 12, 8, packRGBA(1, 2, 3, 255));
  check(3, dir.file("out/hero.png") + "\n" + dir.file("out/hero.json") + "\n");
  ASSERT_EQ(runCommandLine({"build", document}).status, 0);
  check(0, "");
}

// A document built once, its outputs and record in dir/out.
struct BuiltDocument {
  explicit BuiltDocument(const TempDir& dir) : series(dir), out(dir.path() / "out") {
    series.t.doc.atlas = {true, AtlasFormat::JsonHash, dir.file("out/hero.json"),
                          dir.file("out/hero.png"), AtlasSettingsLayout::MaxRects};
    document = series.saveAs(dir.file("hero.anf"));
    fs::create_directories(out);
    EXPECT_EQ(runCommandLine({"build", document}).status, 0);
  }
  // Builds with flags; whether it said the outputs were up to date, checking that it then wrote
  // nothing, and else that it wrote a record a second build finds up to date.
  bool upToDate(const std::vector<std::string>& flags = {}) {
    const ModificationTimes before(out);
    const CliRun run = runCommandLine(with({"build", document}, flags), true);
    EXPECT_EQ(run.status, 0) << run.err;
    if (run.err == "tessaly-cli: " + document + ": up to date\n") {
      EXPECT_TRUE(ModificationTimes(out) == before);
      return true;
    }
    EXPECT_NE(run.err.find(" frames on 1 page"), std::string::npos) << run.err;
    const CliRun again = runCommandLine(with({"build", document}, flags), true);
    EXPECT_EQ(again.err, "tessaly-cli: " + document + ": up to date\n");
    return false;
  }
  std::string record() const { return (out / "hero.png.tessaly-build").string(); }
  SeriesProgram series;
  fs::path out;
  std::string document;
};

void touch(const std::string& path) {
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
}

TEST(BuildCommand, ASecondBuildWritesNothingUntilAnInputAnOutputOrASettingChanges) {
  const struct {
    std::string name;
    std::function<void(BuiltDocument&)> change;
    std::vector<std::string> flags;
    bool upToDate;
  } cases[] = {
      {"nothing", [](BuiltDocument&) {}, {}, true},
      {"document and source touched, same bytes",
       [](BuiltDocument& b) {
         touch(b.document);
         touch((b.out.parent_path() / "frames/f2.png").string());
       },
       {},
       true},
      {"a flag", [](BuiltDocument&) {}, {"--padding", "3"}, false},
      {"variants", [](BuiltDocument&) {}, {"--variants", "1:@2x,0.5:"}, false},
      {"a stored setting",
       [](BuiltDocument& b) {
         b.series.t.doc.atlas.trim = true;
         b.series.saveAs(b.document);
       },
       {},
       false},
      {"a source added",
       [](BuiltDocument& b) {
         writePng((b.out.parent_path() / "frames/f5.png").string(), 3, 3, frameColour(5));
       },
       {},
       false},
      {"an output deleted", [](BuiltDocument& b) { fs::remove(b.out / "hero.json"); }, {}, false},
      {"an output edited, same size and time",
       [](BuiltDocument& b) {
         const std::string page = (b.out / "hero.png").string();
         const auto time = fs::last_write_time(page);
         std::string bytes = readText(page);
         bytes[bytes.size() / 2] ^= 1;
         writeText(page, bytes);
         fs::last_write_time(page, time);
       },
       {},
       false},
      {"record truncated",
       [](BuiltDocument& b) { writeText(b.record(), readText(b.record()).substr(0, 120)); },
       {},
       false},
      {"record of garbage",
       [](BuiltDocument& b) { writeText(b.record(), "\x89PNG\0\xff"); },
       {},
       false},
      {"record of a huge size",
       [](BuiltDocument& b) {
         std::string text = readText(b.record());
         const std::size_t at = text.find("output ") + 7;
         text.insert(at, "99999999999999999999999");
         writeText(b.record(), text);
       },
       {},
       false},
      {"record of another version",
       [](BuiltDocument& b) {
         std::string text = readText(b.record());
         text.replace(text.find("Tessaly "), 8, "Tessaly 0");
         writeText(b.record(), text);
       },
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BuiltDocument built(dir);
    ASSERT_TRUE(built.upToDate());
    c.change(built);
    EXPECT_EQ(built.upToDate(c.flags), c.upToDate);
  }
}

// frames/fI.png of width x height, its margin pixels wide edge transparent.
void writeFramedPng(const TempDir& dir, int i, int width, int height, int margin, Colour fill) {
  const ImageHandle image = makeImage(width, height, 32, fill);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x < margin || y < margin || x >= width - margin || y >= height - margin)
        std::fill_n(image->row(y) + x * 4, 4, std::uint8_t{0});
    }
  }
  ASSERT_TRUE(savePng(image.get(), dir.file("frames/f" + std::to_string(i) + ".png")));
}

// The outputs built from the cache are those of a clean build (outputs, record and cache
// deleted), whether the cache gives every other frame and the packing, or is damaged and ignored.
TEST(BuildCommand, AChangedSourceRebuildsWhatACleanBuildMakes) {
  const auto damage = [](BuiltDocument& b, const std::function<void(std::string&)>& edit) {
    const std::string cache = (b.out / "hero.png.tessaly-cache").string();
    std::string bytes = readText(cache);
    ASSERT_GT(bytes.size(), 1000u);
    edit(bytes);
    writeText(cache, bytes);
  };
  const struct {
    std::string name;
    std::function<void(const TempDir&, BuiltDocument&)> change;
    bool bothFiles;  // the data changes too, not the page alone
  } cases[] = {
      {"a frame's pixels",
       [](const TempDir& dir, BuiltDocument&) {
         writePng(dir.file("frames/f3.png"), 9, 8, packRGBA(1, 2, 3, 255));
       },
       false},
      {"a frame's trimmed size, its picture's the same",
       [](const TempDir& dir, BuiltDocument&) {
         writeFramedPng(dir, 1, 7, 7, 2, packRGBA(1, 2, 3, 255));
       },
       true},
      {"a frame's pixels, the cache damaged",
       [&](const TempDir& dir, BuiltDocument& b) {
         writePng(dir.file("frames/f3.png"), 9, 8, packRGBA(1, 2, 3, 255));
         // A byte of the pixels cached for f0, which follow its path and six numbers.
         damage(b, [&](std::string& bytes) {
           const std::string path = dir.file("frames/f0.png");
           bytes[bytes.find(path) + path.size() + 40] ^= 0x10;
         });
       },
       false},
      {"a frame's pixels, the cache cut short",
       [&](const TempDir& dir, BuiltDocument& b) {
         writePng(dir.file("frames/f3.png"), 9, 8, packRGBA(1, 2, 3, 255));
         damage(b, [](std::string& bytes) { bytes.resize(bytes.size() - 5); });
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BuiltDocument built(dir);
    built.series.t.doc.atlas.trim = true;
    built.series.saveAs(built.document);
    ASSERT_FALSE(built.upToDate());
    c.change(dir, built);
    const CliRun check = runCommandLine({"build", built.document, "--check"});
    EXPECT_EQ(check.status, 3);
    EXPECT_EQ(check.out, dir.file("out/hero.png") + "\n" +
                             (c.bothFiles ? dir.file("out/hero.json") + "\n" : ""));
    EXPECT_FALSE(built.upToDate());
    const std::string page = readText(dir.file("out/hero.png"));
    const std::string data = readText(dir.file("out/hero.json"));
    fs::remove_all(built.out);
    fs::create_directories(built.out);
    ASSERT_EQ(runCommandLine({"build", built.document}).status, 0);
    EXPECT_EQ(readText(dir.file("out/hero.png")), page);
    EXPECT_EQ(readText(dir.file("out/hero.json")), data);
    const ModificationTimes before(built.out);
    EXPECT_EQ(runCommandLine({"build", built.document, "--check"}).status, 0);
    EXPECT_TRUE(ModificationTimes(built.out) == before);
  }
}

// The record line of source in the record's text.
std::string sourceLine(const std::string& record, const std::string& source) {
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("source ") && line.ends_with(" " + source)) return line;
  }
  return {};
}

// A frame file whose size and modification time are those recorded is taken as it was recorded:
// neither read for its hash nor decoded. Its bytes are replaced by zeros that would not decode,
// its time put back; the build that another frame's change makes succeeds with its cached picture
// and its recorded hash, the outputs those of a clean build from the frame as it was.
TEST(BuildCommand, ASourceOfTheRecordedSizeAndTimeIsNotReadAgain) {
  TempDir dir;
  BuiltDocument built(dir);
  const std::string frame = dir.file("frames/f2.png");
  const std::string line = sourceLine(readText(built.record()), frame);
  ASSERT_FALSE(line.empty());
  const std::string bytes = readText(frame);
  const auto time = fs::last_write_time(frame);
  writeText(frame, std::string(bytes.size(), '\0'));
  fs::last_write_time(frame, time);
  writePng(dir.file("frames/f3.png"), 9, 8, packRGBA(1, 2, 3, 255));

  const CliRun run = runCommandLine({"build", built.document});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sourceLine(readText(built.record()), frame), line);
  const std::string page = readText(dir.file("out/hero.png"));
  const std::string data = readText(dir.file("out/hero.json"));
  writeText(frame, bytes);
  fs::remove_all(built.out);
  fs::create_directories(built.out);
  ASSERT_EQ(runCommandLine({"build", built.document}).status, 0);
  EXPECT_EQ(readText(dir.file("out/hero.png")), page);
  EXPECT_EQ(readText(dir.file("out/hero.json")), data);
}

TEST(BuildCommand, SeveralDocumentsBuildEachReportedUnderItsNameWithTheWorstStatus) {
  TempDir dir;
  SeriesProgram series(dir);
  const std::string bare = series.saveAs(dir.file("bare.anf"));  // no atlas settings
  series.t.doc.atlas = {true, AtlasFormat::JsonHash, dir.file("good.json"), dir.file("good.png"),
                        AtlasSettingsLayout::Grid};
  const std::string good = series.saveAs(dir.file("good.anf"));
  series.t.doc.atlas.pageFile = dir.file("broken.png");
  series.t.doc.atlas.dataFile = dir.file("broken.json");
  const std::string broken = series.saveAs(dir.file("broken.anf"));
  // The broken document's images are gone; the others' are kept elsewhere.
  fs::rename(dir.path() / "frames", dir.path() / "kept");
  for (const std::string& moved : {good, bare}) {
    std::string text = readText(moved);
    const std::size_t at = text.find("/frames/");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "/kept/");
    writeText(moved, text);
  }

  const CliRun run = runCommandLine({"build", broken, good}, true);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(fs::exists(dir.path() / "good.png"));
  EXPECT_TRUE(fs::exists(dir.path() / "good.json"));
  EXPECT_FALSE(fs::exists(dir.path() / "broken.png"));
  // The broken one's error first, as given, then the good one's summary.
  const std::size_t error = run.err.find("tessaly-cli: " + broken + ": error: ");
  const std::size_t summary = run.err.find("tessaly-cli: " + good + ": 5 frames on 1 page");
  EXPECT_NE(error, std::string::npos) << run.err;
  EXPECT_NE(summary, std::string::npos) << run.err;
  EXPECT_LT(error, summary);

  // A document without settings needs -o; a wrong usage outranks a failure.
  const CliRun usage = runCommandLine({"build", bare, broken});
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.err.find("tessaly-cli: " + bare + ": it has no atlas settings: give -o"),
            std::string::npos)
      << usage.err;
  EXPECT_EQ(runCommandLine({"build", good, bare, "-o", dir.file("x.png")}).status, 2);
}

}  // namespace
}  // namespace tessaly::testing
