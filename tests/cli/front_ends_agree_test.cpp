// The window's Export Atlas and tessaly-cli export write the same files for one saved document,
// byte for byte, in every data format: with the delay the program starts with, and with a delay,
// tags and frame values the document saves. Export Animation and tessaly-cli animate write the
// same GIF or WebP for each animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/commands/open_image_series.h"
#include "app/dispatch.h"
#include "app/ids.h"
#include "app/program.h"
#include "atlas/atlas_format.h"
#include "cli_test_files.h"
#include "model/atlas_settings.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

// Saves a document of a series of six frames of different sizes and colours; animate gives it a
// delay, three tags and frame values of its own.
std::string savedSeriesDocument(const TempDir& dir, bool animate) {
  fs::create_directories(dir.path() / "frames");
  for (int i = 0; i < 6; ++i) {
    writePng(dir.file("frames/f" + std::to_string(i) + ".png"), 6 + i, 8 - i % 3,
             packRGBA(std::uint8_t(40 * i), 90, std::uint8_t(200 - 30 * i), 255));
  }
  TestProgram t;
  EXPECT_TRUE(openImageSeries(t.program, OpenMode::Given, dir.file("frames") + "/"));
  Document& doc = t.doc;
  doc.centreX = 3;
  doc.centreY = 6;
  doc.bboxX0 = 1;
  doc.bboxY0 = 2;
  doc.bboxX1 = 4;
  doc.bboxY1 = 5;
  if (animate) {
    doc.previewDelay = 45;
    EXPECT_TRUE(doc.tags.add({"idle", 0, 1, PlayDirection::Forward, 0}, doc.frameCount));
    EXPECT_TRUE(doc.tags.add({"walk left", 2, 3, PlayDirection::Reverse, 0}, doc.frameCount));
    EXPECT_TRUE(doc.tags.add({"jump", 4, 5, PlayDirection::PingPong, 2}, doc.frameCount));
    doc.frames[0].values.durationMs = 80;
    doc.frames[3].values = {250, FramePoint{2, 7}, FrameBox{0, 0, 5, 6}};
    doc.frames[5].values.pivot = FramePoint{4, 1};
  }
  const std::string path = dir.file("hero.anf");
  t.ui.saveAnswers.push_back(path);
  runMenuCommand(t.program, menu::kSaveDocumentAs);
  return path;
}

TEST(FrontEndsAgree, ExportAtlasAndTheCommandLineWriteTheSameFilesForOneDocument) {
  for (const bool animate : {false, true}) {
    TempDir dir;
    const std::string document = savedSeriesDocument(dir, animate);
    ASSERT_EQ(readText(document).find("[animations]") != std::string::npos, animate);
    for (std::size_t choice = 0; choice < std::size(kAtlasFormats); ++choice) {
      const AtlasFormat format = kAtlasFormats[choice];
      const std::string name(atlasFormatName(format));
      // Folders of one name, as a Unity page's guid comes from the names of its folder and file.
      const fs::path window = dir.path() / ("window-" + name) / "atlas";
      const fs::path cli = dir.path() / ("cli-" + name) / "atlas";
      fs::create_directories(window);
      fs::create_directories(cli);

      // As the user does it: Open document, then Export Atlas.
      TestProgram t;
      t.ui.openAnswers.push_back(document);
      runMenuCommand(t.program, menu::kOpenDocument);
      t.ui.atlasAnswers.push_back([&](AtlasSettings offered) -> std::optional<AtlasSettings> {
        offered.format = format;
        offered.pageFile = (window / "hero.png").string();
        offered.dataFile.clear();
        return offered;
      });
      runMenuCommand(t.program, menu::kExportAtlas);
      for (const Message& message : t.ui.messages)
        ADD_FAILURE() << name << ": " << message.title << ": " << message.text;

      const CliRun run =
          runCommandLine({"export", document, "-o", (cli / "hero.png").string(), "--format", name,
                          "--data", dataFileBeside((cli / "hero.png").string(), format)});
      ASSERT_EQ(run.status, 0) << name << ": " << run.err;

      EXPECT_EQ(namesUnder(window), namesUnder(cli)) << name;
      for (const std::string& file : namesUnder(cli)) {
        EXPECT_EQ(readText((window / file).string()), readText((cli / file).string()))
            << name << ", " << file << (animate ? " with tags" : " without tags");
      }
    }
  }
}

TEST(FrontEndsAgree, ExportAnimationAndTheCommandLineWriteTheSameFileForOneAnimation) {
  TempDir dir;
  const std::string document = savedSeriesDocument(dir, true);
  const struct {
    int entry;        // in the preview's drop-down: 0 the range, then the tags in frame order
    std::string tag;  // the same for --tag
    std::string file;
    int scale;
  } cases[] = {
      {0, "", "range.gif", 1},
      {2, "walk left", "walk.gif", 3},
      {3, "jump", "jump.webp", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // As the user does it: Open document, choose the animation, then Export Animation.
    TestProgram t;
    t.ui.openAnswers.push_back(document);
    runMenuCommand(t.program, menu::kOpenDocument);
    userChanges(t, control::kAnimationChoice, c.entry);
    t.ui.saveAnswers.push_back(dir.file("window-" + c.file));
    t.ui.choiceAnswers.push_back(c.scale - 1);
    runMenuCommand(t.program, menu::kExportAnimation);
    for (const Message& message : t.ui.messages)
      ADD_FAILURE() << message.title << ": " << message.text;

    std::vector<std::string> args{
        "animate", document, "-o", dir.file("cli-" + c.file), "--scale", std::to_string(c.scale)};
    if (!c.tag.empty()) args.insert(args.end(), {"--tag", c.tag});
    const CliRun run = runCommandLine(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string written = readText(dir.file("cli-" + c.file));
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(readText(dir.file("window-" + c.file)), written);
  }
}

}  // namespace
}  // namespace tessaly::testing
