// The command line of tessaly-cli: subcommands, their options and their help texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace tessaly::cli {

enum class Command { None, Pack, Slice, Export };

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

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
  std::string input;   // pack: the folder; slice: the sheet; export: the document
  std::string output;  // -o
  std::string json;    // --json, empty when not asked for
  std::optional<int> perLine;
  std::optional<int> lines;
  std::optional<PixelSize> frame;
  std::optional<CropBox> crop;
  std::optional<PixelSize> resize;
  int jobs = 0;                  // slice: encoding threads, 0 picks 4 per processor, at most 16
  std::optional<int> maxPixels;  // the largest picture an input may decode to
  std::optional<int> scale;      // pack, export: every pixel a scale x scale block
  std::optional<ScaleFilter> filter;  // export: how --resize samples
};

struct ParsedArguments {
  CliOptions options;
  std::string error;  // empty when the arguments are usable
};

// args excludes the program name.
ParsedArguments parseArguments(const std::vector<std::string>& args);
// The help text of one subcommand, or of the program for Command::None.
std::string usageText(Command command);
std::string versionText();

}  // namespace tessaly::cli
