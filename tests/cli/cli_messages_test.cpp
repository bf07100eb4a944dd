// What tessaly-cli says: a usage error in one line with where the help is, one message for one
// cause, progress that names the files written, and on a terminal a summary of a run that worked.
#include <gtest/gtest.h>

#include <regex>

#include "cli/run_summary.h"
#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

TEST(CliMessages, AUsageErrorIsItsLineAndWhereTheHelpIs) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"frobnicate"}, "tessaly-cli: unknown command 'frobnicate'\nTry 'tessaly-cli --help'.\n"},
      {{}, "tessaly-cli: missing command\nTry 'tessaly-cli --help'.\n"},
      {{"pack", "art"}, "tessaly-cli: missing -o\nTry 'tessaly-cli pack --help'.\n"},
      {{"slice", "s.png", "--frame", "0x4", "-o", "out"},
       "tessaly-cli: invalid value '0x4' for --frame (expected WIDTHxHEIGHT, each side 1 to "
       "2048, for example 64x64)\nTry 'tessaly-cli slice --help'.\n"},
      {{"export", "d.anf", "-o", "e.png", "--trim"},
       "tessaly-cli: unknown option '--trim' for export\nTry 'tessaly-cli export --help'.\n"},
      {{"pack", "art", "-o", "s.png", "--png-level", "10"},
       "tessaly-cli: invalid value '10' for --png-level (expected a number from 0 to 9)\n"
       "Try 'tessaly-cli pack --help'.\n"},
      {{"export", "d.anf", "-o", "e.png", "--png", "rgba"},
       "tessaly-cli: --png goes with --data FILE or --json FILE (it encodes atlas pages)\n"
       "Try 'tessaly-cli export --help'.\n"},
      {{"pack", "art", "-o", "s.png", "--json", "s.png"},
       "tessaly-cli: --json must name another file than the sheet\n"
       "Try 'tessaly-cli pack --help'.\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = runCommandLine(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

// A folder without images, packed or named by a document, is one error and nothing else.
TEST(CliMessages, AFolderWithoutImagesIsOneError) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "empty");
  writeText(dir.file("empty/notes.txt"), "not a picture");
  writeText(dir.file("series.anf"), "directory = " + dir.file("empty") + "/\ntype = 0\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"pack", dir.file("empty"), "-o", dir.file("s.png")},
       "tessaly-cli: error: no .png, .jpg, .jpeg or .bmp file in " + dir.file("empty") + "/\n"},
      {{"export", dir.file("series.anf"), "-o", dir.file("e.png")},
       "tessaly-cli: error: the document's image folder " + dir.file("empty") +
           "/ holds no image\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = runCommandLine(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
}

// Three frames of 40 x 40 on pages of at most 48 x 48: one page each.
struct ThreePages {
  ThreePages() {
    std::filesystem::create_directory(dir.path() / "art");
    for (const char* name : {"a.png", "b.png", "c.png"})
      writePng(dir.file(std::string("art/") + name), 40, 40, packRGBA(1, 2, 3, 255));
  }
  std::vector<std::string> args() const {
    return {"pack",
            dir.file("art"),
            "-o",
            dir.file("many.png"),
            "--layout",
            "maxrects",
            "--max-size",
            "48",
            "--multipack",
            "--data",
            dir.file("many.json")};
  }
  TempDir dir;
};

TEST(CliMessages, ProgressNamesThePagesWritten) {
  const ThreePages pack;
  const CliRun run = runCommandLine(pack.args(), true);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("writing " + pack.dir.file("many-0.png") + " ... " +
                         pack.dir.file("many-2.png")),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("many.png"), std::string::npos) << "no such file is written: " << run.err;
}

TEST(CliMessages, ASummaryLineTellsFramesPagesOccupancyAndTime) {
  using cli::PixelSize;
  const struct {
    cli::RunSummary summary;
    double seconds;
    const char* line;
  } cases[] = {
      {{{12, {{256, 256}, {256, 128}}, 256 * 128 + 128 * 64}},
       0.4249,
       "tessaly-cli: 12 frames on 2 pages of 256x256 and 256x128, 41% occupied, 0.42 s"},
      {{{1, {{16, 16}}, 256}},
       12.0,
       "tessaly-cli: 1 frame on 1 page of 16x16, 100% occupied, 12.00 s"},
      {{{30, {{64, 64}, {64, 64}, {64, 64}}, 3 * 64 * 64 - 1}},
       0.001,
       "tessaly-cli: 30 frames on 3 pages of 64x64, 99% occupied, 0.00 s"},
      {{{4, {{64, 64}, {32, 32}, {16, 16}, {8, 8}}, 100}},
       1.5,
       "tessaly-cli: 4 frames on 4 pages of up to 64x64, 1% occupied, 1.50 s"},
      {{{30, {{64, 64}}, 64 * 64 / 2, true, 3 * 66 * 66 / 4, 66 * 66}},
       0.25,
       "tessaly-cli: 30 frames on 1 page of 64x64, 50% occupied, 75% with spacing, 0.25 s"},
      {{{64, {{256, 260}}, 256 * 256}, true},
       0.1,
       "tessaly-cli: 64 frames from 1 page of 256x260, 98% occupied, 0.10 s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cli::summaryLine(c.summary, c.seconds), c.line);
}

// Only a terminal hears of it; a script reading standard error sees nothing on success.
TEST(CliMessages, ARunThatWorkedEndsWithItsSummaryOnATerminalOnly) {
  const ThreePages pack;
  const std::regex summary(
      "tessaly-cli: 3 frames on 3 pages of 40x40, 100% occupied, 100% with spacing, "
      "[0-9]+\\.[0-9]{2} s\n$");
  const CliRun onTerminal = runCommandLine(pack.args(), true);
  ASSERT_EQ(onTerminal.status, 0);
  EXPECT_TRUE(std::regex_search(onTerminal.err, summary)) << onTerminal.err;
  const CliRun toScript = runCommandLine(pack.args());
  ASSERT_EQ(toScript.status, 0);
  EXPECT_EQ(toScript.err, "");

  writePng(pack.dir.file("sheet.png"), 32, 20, packRGBA(1, 2, 3, 255));
  const CliRun slice = runCommandLine(
      {"slice", pack.dir.file("sheet.png"), "--frame", "8x8", "-o", pack.dir.file("cut")}, true);
  ASSERT_EQ(slice.status, 0);
  EXPECT_TRUE(std::regex_search(
      slice.err, std::regex("tessaly-cli: 8 frames from 1 page of 32x20, 80% occupied, "
                            "[0-9]+\\.[0-9]{2} s\n$")))
      << slice.err;
}

}  // namespace
}  // namespace tessaly::testing
