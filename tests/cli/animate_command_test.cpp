// tessaly-cli animate, run as its own process on a saved document, its GIF and WebP read back by
// Pillow (tests/cli/decode_animation.py): frames, durations, loop count and pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/open_image_series.h"
#include "app/dispatch.h"
#include "app/ids.h"
#include "cli_processes.h"
#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameW = 4;
constexpr int kFrameH = 3;

// Frame i: one opaque colour of its own, its top-left pixel fully transparent.
Colour sourcePixel(int frame, int x, int y) {
  if (x == 0 && y == 0) return packRGBA(9, 9, 9, 0);
  return packRGBA(std::uint8_t(30 + 50 * frame), std::uint8_t(200 - 40 * frame),
                  std::uint8_t(60 + 7 * x + 11 * y), 255);
}

// A saved series of four frames without shadows, a delay of 45 (46 ms a frame), frame 2 shown
// 250 ms, and the tag "bounce" playing frames 1 to 3 there and back, three times.
std::string savedDocument(const TempDir& dir) {
  fs::create_directories(dir.path() / "frames");
  for (int i = 0; i < 4; ++i) {
    const ImageHandle image = makeImage(kFrameW, kFrameH, 32, 0);
    for (int y = 0; y < kFrameH; ++y) {
      for (int x = 0; x < kFrameW; ++x)
        setPixelAt(*image, x, y, sourcePixel(i, x, y));
    }
    EXPECT_TRUE(savePng(image.get(), dir.file("frames/f" + std::to_string(i) + ".png")));
  }
  TestProgram t;
  EXPECT_TRUE(openImageSeries(t.program, OpenMode::Given, dir.file("frames") + "/"));
  t.doc.shadowOn = 0;
  t.doc.previewDelay = 45;
  t.doc.frames[2].values.durationMs = 250;
  EXPECT_TRUE(t.doc.tags.add({"bounce", 1, 3, PlayDirection::PingPong, 3}, t.doc.frameCount));
  t.ui.saveAnswers.push_back(dir.file("walk.anf"));
  runMenuCommand(t.program, menu::kSaveDocumentAs);
  return dir.file("walk.anf");
}

bool pillowPresent() {
  return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

struct DecodedFrame {
  int durationMs = 0;
  int width = 0;
  int height = 0;
  std::string rgbaHex;
  // Pixel (x, y) as packRGBA.
  Colour pixel(int x, int y) const {
    const std::size_t at = std::size_t(y * width + x) * 8;
    const auto byte = [&](int i) {
      return std::uint32_t(std::stoul(rgbaHex.substr(at + std::size_t(2 * i), 2), nullptr, 16));
    };
    return packRGBA(byte(0), byte(1), byte(2), byte(3));
  }
};

struct Decoded {
  std::string loop;
  int frames = 0;
  std::vector<DecodedFrame> shown;
};

Decoded decodeWithPillow(const std::string& path) {
  const std::string command =
      "/usr/bin/python3 " TESSALY_SOURCE_DIR "/tests/cli/decode_animation.py '" + path + "'";
  std::string text = commandOutput(command);
  std::istringstream in(text);
  Decoded decoded;
  std::string word;
  in >> word >> decoded.loop >> word >> decoded.frames;
  DecodedFrame frame;
  while (in >> frame.durationMs >> frame.width >> frame.height >> frame.rgbaHex)
    decoded.shown.push_back(frame);
  return decoded;
}

TEST(AnimateCommand, WritesTheTagOrEveryFrameAsAGifOrAWebpPillowPlaysBack) {
  if (!pillowPresent()) GTEST_SKIP() << "/usr/bin/python3 with PIL is needed to read the files";
  TempDir dir;
  const std::string document = savedDocument(dir);
  const struct {
    std::string file;
    std::vector<std::string> options;
    int scale;
    std::vector<int> frames;  // the source frames played
    std::vector<int> durationsMs;
    std::string loop;
  } cases[] = {
      // GIF delays are hundredths: 46 ms is written as 50.
      {"bounce.gif", {"--tag", "bounce"}, 1, {1, 2, 3, 2}, {50, 250, 50, 250}, "2"},
      {"bounce.webp",
       {"--tag", "bounce", "--scale", "3"},
       3,
       {1, 2, 3, 2},
       {46, 250, 46, 250},
       "3"},
      {"all.webp", {"--scale", "2"}, 2, {0, 1, 2, 3}, {46, 46, 250, 46}, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args{"animate", document, "-o", dir.file(c.file)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(waitFor(startCli(args)).code, 0);
    const Decoded decoded = decodeWithPillow(dir.file(c.file));
    EXPECT_EQ(decoded.loop, c.loop);
    ASSERT_EQ(decoded.frames, int(c.frames.size()));
    ASSERT_EQ(decoded.shown.size(), c.frames.size());
    const bool webp = c.file.ends_with(".webp");
    const int scale = c.scale;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const DecodedFrame& frame = decoded.shown[i];
      EXPECT_EQ(frame.durationMs, c.durationsMs[i]) << i;
      ASSERT_EQ(frame.width, kFrameW * scale);
      ASSERT_EQ(frame.height, kFrameH * scale);
      for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
          const Colour source = sourcePixel(c.frames[i], x / scale, y / scale);
          const Colour shown = frame.pixel(x, y);
          // The sheet is composed on transparent black; a GIF keeps no colour where it is clear.
          if (alphaOf(source) == 0) {
            EXPECT_EQ(webp ? shown : alphaOf(shown), 0u) << i << ": " << x << "," << y;
          } else {
            EXPECT_EQ(shown, source) << i << ": " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(AnimateCommand, RefusesWrongUsageAndFailsPastTheLimitOrTheFolderWritingNothing) {
  TempDir dir;
  const std::string document = savedDocument(dir);
  const CliRun unknown =
      runCommandLine({"animate", document, "-o", dir.file("a.gif"), "--tag", "run"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "tessaly-cli: the document " + document +
                             " has no tag 'run'\nTry 'tessaly-cli animate --help'.\n");
  const CliRun png = runCommandLine({"animate", document, "-o", dir.file("a.png")});
  EXPECT_EQ(png.status, 2);
  EXPECT_NE(png.err.find("-o must end in .gif or .webp"), std::string::npos) << png.err;
  const CliRun scale =
      runCommandLine({"animate", document, "-o", dir.file("a.gif"), "--scale", "9"});
  EXPECT_EQ(scale.status, 2);
  EXPECT_NE(scale.err.find("(expected a number from 1 to 8)"), std::string::npos) << scale.err;
  // Past the pixel limit: the sheet of 16 x 3 (four frames on a line) fits 100 pixels, the four
  // frames scaled by 2 (4 x 8 x 6 = 192 pixels) do not.
  const CliRun large = runCommandLine(
      {"animate", document, "-o", dir.file("a.gif"), "--scale", "2", "--max-pixels", "100"});
  EXPECT_EQ(large.status, 1);
  EXPECT_EQ(large.err,
            "tessaly-cli: error: the 4 frames of 8x6 would hold 192 pixels, more than the limit of "
            "100 pixels (--max-pixels)\n");
  const CliRun missing = runCommandLine({"animate", document, "-o", dir.file("gone/a.webp")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "tessaly-cli: error: cannot write " + dir.file("gone/a.webp") +
                             ": no such folder " + dir.file("gone") + "\n");
  EXPECT_EQ(namesUnder(dir.path()),
            (std::set<std::string>{"frames", "frames/f0.png", "frames/f1.png", "frames/f2.png",
                                   "frames/f3.png", "walk.anf"}));
}

}  // namespace
}  // namespace tessaly::testing
