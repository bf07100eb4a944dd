#include "cli/cli_args.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "files/animation_file.h"
#include "model/atlas_settings.h"
#include "sheet/animation_frames.h"
#include "sheet/slicing.h"

namespace tessaly::cli {

namespace {

constexpr int kLargestSide = 32767;  // the sheet's sizes are 16-bit

std::optional<int> parseInteger(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// "WxH" with both sides in 1..high.
std::optional<PixelSize> parseSize(std::string_view text, int high) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto width = parseInteger(text.substr(0, cross), 1, high);
  const auto height = parseInteger(text.substr(cross + 1), 1, high);
  if (!width || !height) return std::nullopt;
  return PixelSize{*width, *height};
}

// "X,Y,W,H".
std::optional<CropBox> parseCrop(std::string_view text) {
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const bool isSize = i >= 2;
    const auto value =
        parseInteger(text.substr(0, comma), isSize ? 1 : -kLargestSide - 1, kLargestSide);
    if (!value) return std::nullopt;
    values[i] = *value;
    text.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  return CropBox{values[0], values[1], values[2], values[3]};
}

std::optional<Command> commandNamed(std::string_view name) {
  if (name == "pack") return Command::Pack;
  if (name == "slice") return Command::Slice;
  if (name == "export") return Command::Export;
  if (name == "animate") return Command::Animate;
  if (name == "build") return Command::Build;
  return std::nullopt;
}

std::string_view commandName(Command command) {
  switch (command) {
    case Command::Pack:
      return "pack";
    case Command::Slice:
      return "slice";
    case Command::Export:
      return "export";
    case Command::Animate:
      return "animate";
    case Command::Build:
      return "build";
    case Command::None:
      break;
  }
  return "";
}

// Options that take no value.
bool isFlag(std::string_view option) {
  return option == "--trim" || option == "--dedupe" || option == "--pot" ||
         option == "--multipack" || option == "--check" || option == "--watch" ||
         option == "--premultiply" || option == "--bleed";
}

// The options build takes: those of a document's atlas settings, which they override.
bool buildOption(std::string_view option) {
  return option == "--format" || option == "--data" || option == "--layout" || option == "--trim" ||
         option == "--dedupe" || option == "--padding" || option == "--extrude" ||
         option == "--pot" || option == "--max-size" || option == "--multipack" ||
         option == "--scale" || option == "--names" || option == "--check" || option == "--watch" ||
         option == "--image" || option == "--webp-quality" || option == "--premultiply" ||
         option == "--bleed" || option == "--png" || option == "--png-level" ||
         option == "--variants";
}

bool optionApplies(std::string_view option, Command command) {
  if (option == "-o" || option == "--output" || option == "--max-pixels") return true;
  if (command == Command::Build) return buildOption(option);
  if (option == "--check" || option == "--watch") return false;
  if (option == "--json" || option == "--format" || option == "--data" || option == "--image" ||
      option == "--webp-quality" || option == "--premultiply" || option == "--bleed" ||
      option == "--png" || option == "--png-level" || option == "--variants") {
    return command == Command::Pack || command == Command::Export;
  }
  if (isFlag(option) || option == "--layout" || option == "--padding" || option == "--extrude" ||
      option == "--max-size" || option == "--names" || option == "--tags" ||
      option == "--duration") {
    return command == Command::Pack;
  }
  if (option == "--per-line" || option == "--lines") return command == Command::Pack;
  if (option == "--frame" || option == "-j" || option == "--jobs") return command == Command::Slice;
  if (option == "--crop" || option == "--resize" || option == "--filter") {
    return command == Command::Export;
  }
  if (option == "--scale") {
    return command == Command::Pack || command == Command::Export || command == Command::Animate;
  }
  if (option == "--tag") return command == Command::Animate;
  return false;
}

// Reads the value of option into options; returns an error text, empty on success.
std::string storeOption(std::string_view option, const std::string& value, CliOptions& options) {
  const std::string invalid = "invalid value '" + value + "' for " + std::string(option);
  if (option == "-o" || option == "--output") {
    if (value.empty()) return invalid;
    options.output = value;
  } else if (option == "--json" || option == "--data") {
    if (value.empty()) return invalid;
    (option == "--json" ? options.json : options.data) = value;
  } else if (option == "--format") {
    options.format = atlasFormatNamed(value);
    if (!options.format) {
      return invalid +
             " (expected json-hash, json-array, godot, godot3, libgdx, css, aseprite, unity, "
             "starling or cocos2d)";
    }
  } else if (option == "--png") {
    if (value != "auto" && value != "rgba") return invalid + " (expected auto or rgba)";
    options.pages.png = value == "auto" ? PngForm::Auto : PngForm::Rgba;
  } else if (option == "--png-level") {
    const auto level = parseInteger(value, 0, 9);
    if (!level) return invalid + " (expected a number from 0 to 9)";
    options.pages.pngLevel = *level;
  } else if (option == "--image") {
    if (value != "png" && value != "webp") return invalid + " (expected png or webp)";
    options.pages.image = value == "png" ? PageImage::Png : PageImage::Webp;
  } else if (option == "--webp-quality") {
    options.pages.webpQuality = parseInteger(value, 0, 100);
    if (!options.pages.webpQuality) return invalid + " (expected a number from 0 to 100)";
  } else if (option == "--layout") {
    if (value != "grid" && value != "maxrects") return invalid + " (expected grid or maxrects)";
    options.layout = value == "grid" ? AtlasLayout::Grid : AtlasLayout::MaxRects;
  } else if (option == "--names") {
    if (value != "frame" && value != "source") return invalid + " (expected frame or source)";
    options.sourceNames = value == "source";
  } else if (option == "--tags") {
    if (value == "folders") {
      options.tags = SeriesTags::Folders;
    } else if (value == "names") {
      options.tags = SeriesTags::Names;
    } else if (value == "none") {
      options.tags = SeriesTags::None;
    } else {
      return invalid + " (expected folders, names or none)";
    }
  } else if (option == "--duration") {
    const auto duration = parseInteger(value, 1, kMaxFrameDurationMs);
    if (!duration) return invalid + " (expected a number from 1 to 65535)";
    options.durationMs = *duration;
  } else if (option == "--padding" || option == "--extrude") {
    const auto pixels = parseInteger(value, 0, kMaxAtlasSpacing);
    if (!pixels) {
      return invalid + " (expected a number from 0 to " + std::to_string(kMaxAtlasSpacing) + ")";
    }
    if (option == "--padding") {
      options.padding = pixels;
    } else {
      options.extrude = *pixels;
    }
  } else if (option == "--max-size") {
    options.maxSize = parseInteger(value, 1, kMaxAtlasPageSide);
    if (!options.maxSize) {
      return invalid + " (expected a number from 1 to " + std::to_string(kMaxAtlasPageSide) + ")";
    }
  } else if (option == "--per-line" || option == "--lines") {
    const auto count = parseInteger(value, 1, 255);
    if (!count) return invalid + " (expected a number from 1 to 255)";
    (option == "--per-line" ? options.perLine : options.lines) = count;
  } else if (option == "--frame") {
    options.frame = parseSize(value, kLargestFrameSide);
    if (!options.frame) {
      return invalid + " (expected WIDTHxHEIGHT, each side 1 to " +
             std::to_string(kLargestFrameSide) + ", for example 64x64)";
    }
  } else if (option == "--resize") {
    options.resize = parseSize(value, kLargestSide);
    if (!options.resize) return invalid + " (expected WIDTHxHEIGHT, sides 1 to 32767)";
  } else if (option == "--scale") {
    const int largest =
        options.command == Command::Animate ? kLargestAnimationScale : kMaxAtlasScale;
    options.scale = parseInteger(value, 1, largest);
    if (!options.scale) {
      return invalid + " (expected a number from 1 to " + std::to_string(largest) + ")";
    }
  } else if (option == "--variants") {
    if (const std::string why = parseScaleVariants(value, options.variants); !why.empty()) {
      return invalid + ": " + why;
    }
  } else if (option == "--tag") {
    if (value.empty()) return invalid;
    options.tag = value;
  } else if (option == "--filter") {
    if (value != "nearest" && value != "mitchell")
      return invalid + " (expected nearest or mitchell)";
    options.filter = value == "nearest" ? ScaleFilter::Nearest : ScaleFilter::Smooth;
  } else if (option == "--max-pixels") {
    options.maxPixels = parseInteger(value, 1, kLargestSide * kLargestSide);
    if (!options.maxPixels) return invalid + " (expected a number from 1 to 1073676289)";
  } else if (option == "--crop") {
    options.crop = parseCrop(value);
    if (!options.crop) return invalid + " (expected X,Y,WIDTH,HEIGHT with a size of at least 1)";
  } else {
    const auto jobs = parseInteger(value, 1, 64);
    if (!jobs) return invalid + " (expected a number from 1 to 64)";
    options.jobs = *jobs;
  }
  return {};
}

// Why the page options (--image, --webp-quality, --premultiply, --bleed, --png, --png-level) do
// not go together or
// with the others; empty when they do.
std::string checkPageOptions(const CliOptions& options) {
  const PageEncoding& pages = options.pages;
  if (pages.webpQuality && pages.image != PageImage::Webp) {
    return "--webp-quality goes with --image webp";
  }
  if (pages.bleed && pages.premultiply) {
    return "--bleed and --premultiply exclude each other: a premultiplied page's transparent "
           "pixels are black by definition, and filtering premultiplied colours never darkens an "
           "edge, so there is nothing to bleed";
  }
  if (pages.image == PageImage::Webp) {
    for (const char* option : {"--png", "--png-level"}) {
      if (gave(options, option)) return std::string(option) + " goes with --image png";
    }
  }
  for (const char* option :
       {"--image", "--webp-quality", "--premultiply", "--bleed", "--png", "--png-level"}) {
    if (gave(options, option) && dataPath(options).empty()) {
      return std::string(option) + " goes with --data FILE or --json FILE (it encodes atlas pages)";
    }
  }
  return {};
}

}  // namespace

std::string checkAtlasOptions(const CliOptions& options) {
  if (!options.json.empty() && (!options.data.empty() || options.format)) {
    return "--json FILE is --format json-hash --data FILE: give one or the other";
  }
  if (options.format && options.data.empty()) return "--format goes with --data FILE";
  if (options.dedupe && !options.trim) return "--dedupe goes with --trim";
  if (std::string pages = checkPageOptions(options); !pages.empty()) return pages;
  if (!options.variants.empty() && options.scale) {
    return "--variants gives each atlas its scale: leave out --scale";
  }
  if (options.trim && options.format && !recordsTrim(*options.format)) {
    return "--format " + std::string(atlasFormatName(*options.format)) +
           " cannot say where a trimmed frame sits: leave out --trim";
  }
  if (options.layout == AtlasLayout::Grid) {
    if (options.trim) return "--trim goes with --layout maxrects (a grid keeps frames whole)";
    if (options.multipack) return "--multipack goes with --layout maxrects";
    if (options.maxSize) return "--max-size goes with --layout maxrects";
    if (options.powerOfTwo) return "--pot goes with --layout maxrects";
    if (options.extrude > 0 && options.padding.value_or(0) == 0) {
      return "--extrude on a grid needs --padding (the frames touch)";
    }
  } else if (options.perLine || options.lines) {
    return "--per-line and --lines go with --layout grid";
  }
  return {};
}

namespace {

std::string checkComplete(const CliOptions& options) {
  if (options.command == Command::Build) {
    if (options.documents.empty()) return "missing the document";
    if (options.documents.size() > 1 && (gave(options, "-o") || gave(options, "--data"))) {
      return "-o and --data name the files of one document: give one document with them";
    }
    if (options.check && options.watch) return "--watch and --check exclude each other";
    return {};
  }
  if (options.input.empty()) {
    return options.command == Command::Pack    ? "missing the folder of images"
           : options.command == Command::Slice ? "missing the sheet image"
                                               : "missing the document";
  }
  if (options.output.empty()) return "missing -o";
  if (options.command == Command::Animate && !animationFormatOf(options.output)) {
    return "-o must end in .gif or .webp (the format of the animation): " + options.output;
  }
  if (options.command == Command::Slice && !options.frame) return "missing --frame";
  if (options.perLine && options.lines) return "--per-line and --lines exclude each other";
  if (options.crop && options.resize) return "--crop and --resize exclude each other";
  if (options.scale && (options.crop || options.resize)) {
    return "--scale excludes --crop and --resize";
  }
  if (options.filter && !options.resize) return "--filter goes with --resize";
  if (options.command == Command::Export && !options.variants.empty()) {
    return "--variants packs the frames once for every scale: use pack, or build with --layout "
           "grid or maxrects (export writes the sheet as it is laid out)";
  }
  return checkAtlasOptions(options);
}

// The options of the atlas pages' encoding, as pack and export list them.
constexpr const char* kPageOptionsHelp =
    "  --image F          atlas pages as png (the default) or webp (lossless:\n"
    "                     every pixel exact; SHEET's .png becomes .webp)\n"
    "  --webp-quality Q   with --image webp: lossy pages of quality 0 to 100\n"
    "  --premultiply      atlas pages with every colour multiplied by its alpha\n"
    "                     (libgdx records pma: true)\n"
    "  --bleed            give the atlas pages' fully transparent pixels the colour\n"
    "                     of the nearest visible ones (not with --premultiply)\n"
    "  --png F            png pages: auto (the default: indexed when a page has at\n"
    "                     most 256 colours, else RGBA) or rgba (always 8-bit RGBA)\n"
    "  --png-level N      the zlib level of png pages, 0 (fastest) to 9 (smallest);\n"
    "                     default 4\n";

// The option every command takes.
constexpr const char* kMaxPixelsHelp =
    "  --max-pixels N     refuse an input image, or a sheet, pages or scaled frames to\n"
    "                     make, of more than N pixels (default: 16384 x 16384, fewer\n"
    "                     when half the memory holds fewer)\n";

std::string commandUsage(Command command) {
  switch (command) {
    case Command::Pack:
      return "Usage: tessaly-cli pack DIR -o SHEET.png [--layout grid|maxrects] [OPTIONS]\n"
             "\n"
             "Makes a frame of every PNG, JPEG and BMP file of DIR, in the natural order of\n"
             "their names, lays the frames out line by line (grid) or packs them tightly\n"
             "(maxrects) and writes the sheet, and the atlas data when asked for. A DIR\n"
             "without images of its own whose subfolders have some is read as --tags folders.\n"
             "\n"
             "  -o, --output FILE  the sheet to write (\".png\" is added unless it ends so)\n"
             "  --layout L         grid (the default: line by line) or maxrects\n"
             "  --per-line N       grid: frames per line, 1 to 255\n"
             "  --lines N          grid: number of lines, 1 to 255 (frames per line follow)\n"
             "                     (without either: 4 lines, as a new document has)\n"
             "  --trim             maxrects: store only what shows of each frame (alpha > 0)\n"
             "  --dedupe           with --trim: store identical frames once\n"
             "  --padding N        pixels between frames, 0 to 256 (default 0 for grid, 2\n"
             "                     for maxrects)\n"
             "  --extrude N        repeat each frame's edge pixels N times outward, 0 to 256\n"
             "  --max-size N       maxrects: the largest page side (default 4096)\n"
             "  --pot              maxrects: page sides are powers of two\n"
             "  --multipack        maxrects: write as many pages as the frames need, numbered\n"
             "                     SHEET-0.png, SHEET-1.png, ... even when one is enough\n"
             "  --scale K          scale every frame by K, 1 to 16, every pixel a K x K block\n"
             "  --format F         the atlas data format: json-hash (Phaser, PixiJS),\n"
             "                     json-array (Phaser), godot (Godot 4), godot3, libgdx, css,\n"
             "                     aseprite (Phaser's anims.createFromAseprite; one page),\n"
             "                     unity (SHEET.png.meta), starling (Sparrow XML), cocos2d\n"
             "                     (plist)\n"
             "  --data FILE        write the atlas data to FILE (json-hash unless --format)\n"
             "  --json FILE        the same as --format json-hash --data FILE\n"

             + std::string(kPageOptionsHelp) +
             "  --names N          frame (frame_0000.png, ... the default) or source (the file\n"
             "                     names without extension, idle/01 in a subfolder)\n"
             "  --tags T           how the frames are grouped into animations:\n"
             "                     folders: DIR's own images untagged, then the images of each\n"
             "                       subfolder (one level), tagged with its name\n"
             "                     names: DIR's own images, consecutive ones of one name\n"
             "                       before the trailing number tagged with it (walk_01.png,\n"
             "                       walk_02.png: walk)\n"
             "                     none: one animation of every frame\n"
             "  --duration MS      every frame's duration in milliseconds, 1 to 65535\n"
             "                     (default 100)\n"
             "  --variants LIST    write the atlas at several scales from one packing:\n"
             "                     SCALE:SUFFIX pairs, 1:@2x,0.5: writes SHEET@2x.png at\n"
             "                     scale 1 and SHEET.png at 0.5 (the data files alike); at\n"
             "                     most 8, scales above 0 to 16; not with --scale\n"
             "\n"
             "maxrects sorts the frames by longest side, then area, then height (largest\n"
             "first, ties in name order) and keeps the smallest page of best-short-side-fit\n"
             "and best-area-fit over a range of widths; the same frames give the same bytes.\n"
             "A multi-page atlas is one data file for json-hash, godot, godot3 and libgdx,\n"
             "and one per page (DATA-0.json, ...) for json-array, css, starling and\n"
             "cocos2d, and for unity (SHEET-0.png.meta, ...); aseprite holds one page.\n";
    case Command::Slice:
      return "Usage: tessaly-cli slice SHEET --frame WxH -o DIR [-j N]\n"
             "\n"
             "Cuts SHEET into frames of W x H pixels, line by line, and writes them as\n"
             "DIR/frame_0000.png, DIR/frame_0001.png, ... (DIR is made when missing).\n"
             "A sheet of more than 65536 whole frames is refused; pixels on the right or\n"
             "at the bottom that no whole frame covers are named in a warning.\n"
             "\n"
             "  --frame WxH        frame size, each side 1 to 2048\n"
             "  -o, --output DIR   the folder to write\n"
             "  -j, --jobs N       write N files at once (default: 4 per processor, at\n"
             "                     most 16)\n";
    case Command::Export:
      return "Usage: tessaly-cli export DOC.anf -o SHEET.png\n"
             "           [--crop X,Y,W,H | --resize WxH [--filter F] | --scale K]\n"
             "           [--format F --data FILE | --json FILE] [--image png|webp]\n"
             "           [--webp-quality Q] [--premultiply | --bleed]\n"
             "           [--png auto|rgba] [--png-level N]\n"
             "\n"
             "Opens the document, loads its sheet image or image folder again, lays the\n"
             "frames out with the document's settings and exports the sheet.\n"
             "\n"
             "  -o, --output FILE  the sheet to write (\".png\" is added unless it ends so)\n"
             "  --crop X,Y,W,H     write only this rectangle of the sheet\n"
             "  --resize WxH       scale the sheet to W x H\n"
             "  --filter F         how --resize samples: mitchell (smooth, the default) or\n"
             "                     nearest (pixel art)\n"
             "  --scale K          scale the sheet by K, 1 to 16, every pixel a K x K block\n"
             "  --format F         the atlas data format: json-hash (Phaser, PixiJS),\n"
             "                     json-array (Phaser), godot (Godot 4), godot3, libgdx, css,\n"
             "                     aseprite (Phaser's anims.createFromAseprite; one page),\n"
             "                     unity (SHEET.png.meta), starling (Sparrow XML), cocos2d\n"
             "                     (plist)\n"
             "  --data FILE        write the atlas data to FILE (json-hash unless --format)\n"
             "  --json FILE        the same as --format json-hash --data FILE\n" +
             std::string(kPageOptionsHelp);
    case Command::Animate:
      return "Usage: tessaly-cli animate DOC.anf -o FILE.gif|FILE.webp [--tag NAME]\n"
             "           [--scale K]\n"
             "\n"
             "Opens the document as export does and writes one of its animations as an\n"
             "animated GIF or a lossless animated WebP, chosen by the extension of FILE.\n"
             "Each frame is its cell of the exported sheet, shadow included, shown for its\n"
             "own duration or the document's delay + 1 ms. A tag plays one cycle (a\n"
             "ping-pong there and back) and repeats as the tag says (0: for ever); without\n"
             "--tag every frame plays forward, for ever. GIF delays are rounded to 10 ms\n"
             "(halves up, at least 20 ms); a GIF pixel is transparent below alpha 128, and\n"
             "a frame of more than 255 colours is reduced to 255 by median cut.\n"
             "\n"
             "  -o, --output FILE  the animation to write: FILE.gif or FILE.webp\n"
             "  --tag NAME         the tag to play (default: every frame)\n"
             "  --scale K          scale the frames by K, 1 to 8, every pixel a K x K block\n";
    case Command::Build:
      return "Usage: tessaly-cli build DOC.anf [DOC2.anf ...] [--check | --watch] [OPTIONS]\n"
             "\n"
             "Builds each document's atlas again with the settings it stores (those Export\n"
             "Atlas records): layout sheet writes what export writes, grid and maxrects\n"
             "pack the document's frames as pack packs them. The options override a\n"
             "setting for this run only; a document without settings needs -o. The files\n"
             "of one document are all replaced or none is. Several documents are built at\n"
             "once, their messages in the order given; the exit status is the worst.\n"
             "A record beside the page (PAGE.png.tessaly-build, safe to delete) lets a\n"
             "build with nothing changed since the last one write nothing.\n"
             "\n"
             "  --check            write nothing: name each output that would change\n"
             "                     (missing or different) and exit 3 if any would\n"
             "  --watch            build, then build again each document whose file or\n"
             "                     sources change, once no change came for 200 ms; runs\n"
             "                     until interrupted (Ctrl+C)\n"
             "  -o, --output FILE  the page to write (one document only)\n"
             "  --data FILE        the atlas data to write (one document only)\n"
             "  --format F         the atlas data format (see pack --help)\n"
             "  --layout L         grid or maxrects\n"
             "  --trim, --dedupe, --padding N, --extrude N, --max-size N, --pot,\n"
             "  --multipack, --names N\n"
             "                     grid and maxrects: as pack takes them\n"
             "  --scale K          scale by K, 1 to 16, every pixel a K x K block\n"
             "  --image F, --webp-quality Q, --premultiply, --bleed, --png F,\n"
             "  --png-level N\n"
             "                     the atlas pages' encoding, as pack takes them\n"
             "  --variants LIST    grid and maxrects: the atlas at several scales (see\n"
             "                     pack --help)\n";
    case Command::None:
      break;
  }
  return "Usage: tessaly-cli COMMAND [OPTIONS]\n"
         "\n"
         "Commands:\n"
         "  pack DIR -o SHEET.png       make a sprite sheet of a folder of images\n"
         "  slice SHEET --frame WxH -o DIR\n"
         "                              cut a sprite sheet into one PNG file per frame\n"
         "  export DOC.anf -o SHEET.png export the sheet of a saved document\n"
         "  animate DOC.anf -o FILE.gif write an animation of a saved document as an\n"
         "                              animated GIF or WebP\n"
         "  build DOC.anf...            build the atlas of saved documents again from\n"
         "                              the settings they store\n"
         "\n"
         "Run 'tessaly-cli COMMAND --help' for the options of a command, and\n"
         "'tessaly-cli --version' for the version.\n"
         "Exit status: 0 success, 1 the command failed, 2 wrong usage, 3 build --check\n"
         "found outputs that would change.\n";
}

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& args) {
  ParsedArguments parsed;
  CliOptions& options = parsed.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && (arg == "-h" || arg == "--help")) {
      options.help = true;
      return parsed;
    }
    if (options.command == Command::None) {
      if (arg == "--version") {
        options.version = true;
        return parsed;
      }
      const auto command = commandNamed(arg);
      if (!command) {
        parsed.error = "unknown command '" + arg + "'";
        return parsed;
      }
      options.command = *command;
      continue;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      std::string option = arg;
      std::string value;
      bool hasValue = false;
      if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
        option = arg.substr(0, equals);
        value = arg.substr(equals + 1);
        hasValue = true;
      }
      if (!optionApplies(option, options.command)) {
        parsed.error =
            "unknown option '" + option + "' for " + std::string(commandName(options.command));
        return parsed;
      }
      if (isFlag(option)) {
        if (hasValue) {
          parsed.error = "option " + option + " takes no value";
          return parsed;
        }
        options.given.push_back(option);
        (option == "--trim"          ? options.trim
         : option == "--dedupe"      ? options.dedupe
         : option == "--pot"         ? options.powerOfTwo
         : option == "--multipack"   ? options.multipack
         : option == "--check"       ? options.check
         : option == "--premultiply" ? options.pages.premultiply
         : option == "--bleed"       ? options.pages.bleed
                                     : options.watch) = true;
        continue;
      }
      if (!hasValue) {
        if (i + 1 >= args.size()) {
          parsed.error = "option " + option + " needs a value";
          return parsed;
        }
        value = args[++i];
      }
      options.given.push_back(option == "--output" ? "-o" : option);
      parsed.error = storeOption(option, value, options);
      if (!parsed.error.empty()) return parsed;
      continue;
    }
    if (options.command == Command::Build) {
      options.documents.push_back(arg);
      if (options.input.empty()) options.input = arg;
      continue;
    }
    if (!options.input.empty()) {
      parsed.error = "unexpected argument '" + arg + "'";
      return parsed;
    }
    options.input = arg;
  }
  if (options.command == Command::None) {
    parsed.error = "missing command";
    return parsed;
  }
  parsed.error = checkComplete(options);
  return parsed;
}

bool gave(const CliOptions& options, std::string_view option) {
  return std::find(options.given.begin(), options.given.end(), option) != options.given.end();
}

std::string dataPath(const CliOptions& options) {
  return options.json.empty() ? options.data : options.json;
}

AtlasFormat dataFormat(const CliOptions& options) {
  return options.format.value_or(AtlasFormat::JsonHash);
}

PageEncoding pageEncoding(const CliOptions& options) {
  PageEncoding encoding = options.pages;
  encoding.atlasPage = !dataPath(options).empty();
  return encoding;
}

std::string pagePath(const CliOptions& options) {
  return pageFilePath(options.output, pageEncoding(options));
}

std::string usageText(Command command) {
  return commandUsage(command) + (command == Command::None ? "" : kMaxPixelsHelp);
}

std::string helpCommand(Command command) {
  return command == Command::None ? "tessaly-cli --help"
                                  : "tessaly-cli " + std::string(commandName(command)) + " --help";
}

std::string versionText() {
  return "Tessaly 0.8.1\n";
}

}  // namespace tessaly::cli
