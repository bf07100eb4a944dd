#include "cli/cli_args.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tessaly::cli {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;)
    out.push_back(word);
  return out;
}

TEST(CliArgs, ReadsEachCommandWithItsOptions) {
  const ParsedArguments pack =
      parseArguments(words("pack art -o s.png --per-line=16 --json s.json"));
  ASSERT_EQ(pack.error, "");
  EXPECT_EQ(pack.options.command, Command::Pack);
  EXPECT_EQ(pack.options.input, "art");
  EXPECT_EQ(pack.options.output, "s.png");
  EXPECT_EQ(pack.options.perLine, 16);
  EXPECT_EQ(pack.options.json, "s.json");

  const ParsedArguments slice =
      parseArguments(words("slice --frame 32x48 s.png --output out -j 2"));
  ASSERT_EQ(slice.error, "");
  EXPECT_EQ(slice.options.frame, (PixelSize{32, 48}));
  EXPECT_EQ(slice.options.input, "s.png");
  EXPECT_EQ(slice.options.jobs, 2);

  const ParsedArguments crop = parseArguments(words("export d.anf -o s.png --crop -4,8,64,32"));
  ASSERT_EQ(crop.error, "");
  EXPECT_EQ(crop.options.crop, (CropBox{-4, 8, 64, 32}));

  const ParsedArguments resize = parseArguments(words("export d.anf -o s.png --resize 3000x1024"));
  ASSERT_EQ(resize.error, "");
  EXPECT_EQ(resize.options.resize, (PixelSize{3000, 1024}));

  // "--" lets an input start with a dash.
  EXPECT_EQ(parseArguments(words("pack -o s.png -- -art")).options.input, "-art");
}

TEST(CliArgs, TheLargestAndSmallestValuesOfEachOptionAreTaken) {
  const ParsedArguments pack = parseArguments(words("pack art -o s.png --per-line 255"));
  ASSERT_EQ(pack.error, "");
  EXPECT_EQ(pack.options.perLine, 255);
  EXPECT_EQ(parseArguments(words("pack art -o s.png --lines 255")).options.lines, 255);
  EXPECT_EQ(parseArguments(words("pack art -o s.png --lines 1")).options.lines, 1);
  EXPECT_EQ(parseArguments(words("slice s.png -o out --frame 1x1 -j 1")).options.jobs, 1);
  const ParsedArguments slice = parseArguments(words("slice s.png -o out --frame 2048x2048 -j 64"));
  ASSERT_EQ(slice.error, "");
  EXPECT_EQ(slice.options.jobs, 64);
  EXPECT_EQ(slice.options.frame, (PixelSize{2048, 2048}));
  const ParsedArguments resize =
      parseArguments(words("export d.anf -o s.png --resize 32767x32767"));
  ASSERT_EQ(resize.error, "");
  EXPECT_EQ(resize.options.resize, (PixelSize{32767, 32767}));
  const ParsedArguments crop =
      parseArguments(words("export d.anf -o s.png --crop -32768,32767,32767,1"));
  ASSERT_EQ(crop.error, "");
  EXPECT_EQ(crop.options.crop, (CropBox{-32768, 32767, 32767, 1}));
  EXPECT_EQ(parseArguments(words("pack art -o s.png --max-pixels 1")).options.maxPixels, 1);
  const ParsedArguments most =
      parseArguments(words("slice s.png -o out --frame 8x8 --max-pixels 1073676289"));
  ASSERT_EQ(most.error, "");
  EXPECT_EQ(most.options.maxPixels, 1073676289);
  EXPECT_EQ(parseArguments(words("pack art -o s.png --scale 16")).options.scale, 16);
  EXPECT_EQ(parseArguments(words("pack art -o s.png --duration 1")).options.durationMs, 1);
  EXPECT_EQ(parseArguments(words("pack art -o s.png --duration 65535")).options.durationMs, 65535);
  const ParsedArguments nearest =
      parseArguments(words("export d.anf -o s.png --resize 8x8 --filter nearest --scale 1"));
  EXPECT_NE(nearest.error, "");  // --scale excludes --resize
  EXPECT_EQ(
      parseArguments(words("export d.anf -o s.png --resize 8x8 --filter nearest")).options.filter,
      ScaleFilter::Nearest);
}

TEST(CliArgs, ReadsTheAtlasOptions) {
  const ParsedArguments parsed = parseArguments(
      words("pack art -o s.png --layout maxrects --trim --dedupe --padding 0 --extrude 3 "
            "--max-size 512 --pot --multipack --format godot3 --data s.tres --names source"));
  ASSERT_EQ(parsed.error, "");
  const CliOptions& o = parsed.options;
  EXPECT_EQ(o.layout, AtlasLayout::MaxRects);
  EXPECT_TRUE(o.trim && o.dedupe && o.powerOfTwo && o.multipack && o.sourceNames);
  EXPECT_EQ(o.padding, 0);
  EXPECT_EQ(o.extrude, 3);
  EXPECT_EQ(o.maxSize, 512);
  EXPECT_EQ(dataPath(o), "s.tres");
  EXPECT_EQ(dataFormat(o), AtlasFormat::Godot3);
  EXPECT_EQ(o.tags, SeriesTags::Automatic);
  EXPECT_EQ(o.durationMs, 100);
  const struct {
    const char* value;
    SeriesTags tags;
  } tagValues[] = {
      {"folders", SeriesTags::Folders}, {"names", SeriesTags::Names}, {"none", SeriesTags::None}};
  for (const auto& c : tagValues) {
    const ParsedArguments tagged =
        parseArguments(words(std::string("pack art -o s.png --tags ") + c.value));
    ASSERT_EQ(tagged.error, "");
    EXPECT_EQ(tagged.options.tags, c.tags) << c.value;
  }
  // --json is the JSON hash, and --data alone too.
  EXPECT_EQ(dataFormat(parseArguments(words("pack art -o s.png --json s.json")).options),
            AtlasFormat::JsonHash);
  EXPECT_EQ(dataFormat(parseArguments(words("export d.anf -o s.png --data s.json")).options),
            AtlasFormat::JsonHash);
}

TEST(CliArgs, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(parseArguments(words("--help")).options.help);
  const ParsedArguments sliceHelp = parseArguments(words("slice -h"));
  EXPECT_TRUE(sliceHelp.options.help);
  EXPECT_EQ(sliceHelp.options.command, Command::Slice);
  EXPECT_NE(usageText(Command::Slice).find("--frame"), std::string::npos);
  EXPECT_TRUE(parseArguments(words("--version")).options.version);
}

TEST(CliArgs, RefusesWrongCommandLinesWithTheReason) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"", "missing command"},
      {"bundle art", "unknown command"},
      {"pack -o s.png", "missing the folder"},
      {"pack art", "missing -o"},
      {"pack art -o", "needs a value"},
      {"pack art b -o s.png", "unexpected argument 'b'"},
      {"pack art -o s.png --frame 8x8", "unknown option '--frame' for pack"},
      {"pack art -o s.png --per-line 0", "1 to 255"},
      {"pack art -o s.png --per-line 256", "1 to 255"},
      {"pack art -o s.png --lines 3x", "1 to 255"},
      {"pack art -o s.png --per-line 2 --lines 2", "exclude each other"},
      {"slice s.png -o out", "missing --frame"},
      {"slice s.png -o out --frame 64", "WIDTHxHEIGHT"},
      {"slice s.png -o out --frame 0x64", "WIDTHxHEIGHT"},
      {"slice s.png -o out --frame 64x-1", "WIDTHxHEIGHT"},
      {"slice s.png -o out --frame 2049x64", "each side 1 to 2048"},
      {"slice s.png -o out --frame 64x99999999999", "each side 1 to 2048"},
      {"slice s.png -o out --frame 8x8 -j 0", "1 to 64"},
      {"export d.anf -o s.png --crop 1,2,3", "X,Y,WIDTH,HEIGHT"},
      {"export d.anf -o s.png --crop 0,0,0,5", "X,Y,WIDTH,HEIGHT"},
      {"export d.anf -o s.png --resize 40000x8", "sides 1 to 32767"},
      {"export d.anf -o s.png --max-pixels 0", "1 to 1073676289"},
      {"export d.anf -o s.png --scale 17", "1 to 16"},
      {"export d.anf -o s.png --scale 2 --resize 8x8", "--scale excludes --crop and --resize"},
      {"export d.anf -o s.png --filter nearest", "--filter goes with --resize"},
      {"export d.anf -o s.png --resize 8x8 --filter cubic", "nearest or mitchell"},
      {"slice s.png -o out --frame 8x8 --scale 2", "--scale"},
      {"pack art -o s.png --max-pixels 1073676290", "1 to 1073676289"},
      {"export d.anf -o s.png --crop 0,0,8,8 --resize 8x8", "exclude each other"},
      // Atlas options that do not go together.
      {"pack art -o s.png --json a.json --data b.json", "give one or the other"},
      {"pack art -o s.png --json a.json --format godot", "give one or the other"},
      {"pack art -o s.png --format godot", "--format goes with --data"},
      {"pack art -o s.png --format spine --data a", "unity, starling or cocos2d"},
      {"pack art -o s.png --layout maxrects --dedupe", "--dedupe goes with --trim"},
      {"pack art -o s.png --trim", "--trim goes with --layout maxrects"},
      {"pack art -o s.png --multipack", "--multipack goes with --layout maxrects"},
      {"pack art -o s.png --max-size 64", "--max-size goes with --layout maxrects"},
      {"pack art -o s.png --pot", "--pot goes with --layout maxrects"},
      {"pack art -o s.png --extrude 1", "--extrude on a grid needs --padding"},
      {"pack art -o s.png --layout maxrects --per-line 4", "go with --layout grid"},
      {"pack art -o s.png --layout maxrects --trim --format css --data a.css", "leave out --trim"},
      {"pack art -o s.png --layout rows", "grid or maxrects"},
      {"pack art -o s.png --padding 257", "0 to 256"},
      {"pack art -o s.png --max-size 0", "1 to 32767"},
      {"pack art -o s.png --names stem", "frame or source"},
      {"pack art -o s.png --tags automatic", "folders, names or none"},
      {"pack art -o s.png --duration 0", "1 to 65535"},
      {"pack art -o s.png --duration 65536", "1 to 65535"},
      {"export d.anf -o s.png --tags folders", "unknown option '--tags' for export"},
      {"export d.anf -o s.png --duration 50", "unknown option '--duration' for export"},
      {"pack art -o s.png --layout maxrects --trim=yes", "takes no value"},
      {"export d.anf -o s.png --trim", "unknown option '--trim' for export"},
      {"build d.anf --watch --check", "--watch and --check exclude each other"},
      {"export d.anf -o s.png --watch", "unknown option '--watch' for export"},
      {"pack art -o s.png --variants 1:@2x,0.5:@2x", "for --variants: the suffix '@2x' is given"},
      {"pack art -o s.png --variants 1:@2x,0.5: --scale 2", "leave out --scale"},
      {"export d.anf -o s.png --variants 1:@2x", "export writes the sheet as it is laid out"},
      {"animate d.anf -o a.gif --variants 1:@2x", "unknown option '--variants' for animate"},
  };
  for (const auto& c : cases) {
    const ParsedArguments parsed = parseArguments(words(c.line));
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos)
        << "'" << c.line << "' gave '" << parsed.error << "'";
  }
}

}  // namespace
}  // namespace tessaly::cli
