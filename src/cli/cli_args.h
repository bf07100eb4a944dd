// The command line of tessaly-cli: subcommands, their options and their help texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/atlas_format.h"
#include "atlas/atlas_summary.h"
#include "atlas/pack_atlas.h"
#include "atlas/page_encoding.h"
#include "atlas/scale_variants.h"
#include "raster/raster.h"
#include "sheet/image_series.h"

namespace tessaly::cli {

enum class Command { None, Pack, Slice, Export, Animate, Build };

using tessaly::PixelSize;

struct CropBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const CropBox&) const = default;
};

struct CliOptions {
  Command command = Command::None;
  bool help = false;
  bool version = false;
  std::string input;  // pack: the folder; slice: the sheet; export, animate: the document
  std::vector<std::string> documents;  // build: every document given, input the first
  std::vector<std::string> given;      // the options given, -o and --output as -o
  bool check = false;                  // build: compare the outputs instead of writing them
  bool watch = false;                  // build: build again whenever the inputs change
  std::string output;                  // -o
  std::string json;                    // --json, the same as --format json-hash --data FILE
  std::string data;                    // --data, empty when not asked for
  std::optional<AtlasFormat> format;   // --format (json-hash with --data alone)
  std::optional<int> perLine;
  std::optional<int> lines;
  std::optional<PixelSize> frame;
  std::optional<CropBox> crop;
  std::optional<PixelSize> resize;
  int jobs = 0;                    // slice: encoding threads, 0 picks 4 per processor, at most 16
  std::optional<int> maxPixels;    // the largest picture an input may decode to
  std::optional<int> scale;        // pack, export, animate: every pixel a scale x scale block
  std::optional<std::string> tag;  // animate: the tag played (--tag), else the preview range
  std::optional<ScaleFilter> filter;  // export: how --resize samples
  // pack: how the frames are stored on the pages
  AtlasLayout layout = AtlasLayout::Grid;
  bool trim = false;
  bool dedupe = false;
  std::optional<int> padding;  // default 0 for a grid, 2 for maxrects
  int extrude = 0;
  std::optional<int> maxSize;  // maxrects: the largest page side (4096)
  bool powerOfTwo = false;
  bool multipack = false;
  bool sourceNames = false;  // frames named after their files instead of frame_0000.png...
  SeriesTags tags = SeriesTags::Automatic;  // pack: how the frames are tagged (--tags)
  int durationMs = 100;                     // pack: every frame's duration (--duration)
  // pack, export: the atlas pages' file format, quality, premultiplied alpha and alpha bleeding
  // (--image, --webp-quality, --premultiply, --bleed), PNG form and level (--png, --png-level);
  // atlasPage is left false here
  PageEncoding pages;
  std::vector<ScaleVariant> variants;  // pack, build: an atlas of each scale (--variants)
};

struct ParsedArguments {
  CliOptions options;
  std::string error;  // empty when the arguments are usable
};

// Whether option (as its long name, or -o) was given.
bool gave(const CliOptions& options, std::string_view option);
// Why the atlas options do not go together; empty when they do.
std::string checkAtlasOptions(const CliOptions& options);

// The atlas data file asked for (by --json or --data), empty when none, and its format.
std::string dataPath(const CliOptions& options);
AtlasFormat dataFormat(const CliOptions& options);
// How the pages are encoded: options.pages, for the pages of an atlas written with its data.
PageEncoding pageEncoding(const CliOptions& options);
// The page file -o names, with the extension of its encoding (pageFilePath).
std::string pagePath(const CliOptions& options);

// args excludes the program name.
ParsedArguments parseArguments(const std::vector<std::string>& args);
// The help text of one subcommand, or of the program for Command::None.
std::string usageText(Command command);
// The command line that shows that help: "tessaly-cli pack --help", or "tessaly-cli --help".
std::string helpCommand(Command command);
std::string versionText();

}  // namespace tessaly::cli
