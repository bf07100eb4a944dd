// The settings a document's atlas is made with, and the "[atlas]" section of a document file
// that stores them after its other sections: written only when the document has settings, so a
// document without them keeps its bytes. The command line's atlas options take their ranges and
// defaults from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/key_value_file.h"
#include "files/png_writer.h"
#include "model/atlas_format_names.h"
#include "model/scale_variant_list.h"

namespace tessaly {

inline constexpr const char* kAtlasSectionName = "atlas";

// Padding and extrusion, in pixels: 0 .. kMaxAtlasSpacing.
inline constexpr std::int32_t kMaxAtlasSpacing = 256;
// The padding a layout has unless one is given: frames of a grid touch, packed ones do not.
inline constexpr std::int32_t kGridPadding = 0;
inline constexpr std::int32_t kMaxRectsPadding = 2;
// The largest page side maxrects packs into: 1 .. kMaxAtlasPageSide, kDefaultAtlasPageSide unless
// given.
inline constexpr std::int32_t kMaxAtlasPageSide = 32767;
inline constexpr std::int32_t kDefaultAtlasPageSide = 4096;
// Every pixel a scale x scale block: 1 .. kMaxAtlasScale.
inline constexpr std::int32_t kMaxAtlasScale = 16;

// The quality of lossy WebP pages: 0 .. kMaxWebpQuality.
inline constexpr std::int32_t kMaxWebpQuality = 100;

// The file format of the pages of an atlas.
enum class PageImage { Png, Webp };

// How the frames reach the pages: the composed sheet as shown (as Export Atlas writes it), every
// frame on a grid, or packed with MaxRects.
enum class AtlasSettingsLayout { Sheet, Grid, MaxRects };
// What the frames are called in the data: frame_0000.png, ... or after the files they came from.
enum class AtlasFrameNames { Frame, Source };

struct AtlasSettings {
  bool present = false;  // false: the document has no atlas settings
  AtlasFormat format = AtlasFormat::JsonHash;
  // The files written, absolute while the document is open; the file stores them relative to the
  // document's folder. Empty when not chosen.
  std::string dataFile;
  std::string pageFile;
  AtlasSettingsLayout layout = AtlasSettingsLayout::Sheet;
  bool trim = false;
  bool dedupe = false;
  std::int32_t padding = kGridPadding;
  std::int32_t extrude = 0;
  bool powerOfTwo = false;
  std::int32_t maxPageSide = kDefaultAtlasPageSide;
  bool multipage = false;
  std::int32_t scale = 1;
  AtlasFrameNames names = AtlasFrameNames::Frame;
  PageImage image = PageImage::Png;
  std::optional<std::int32_t> webpQuality =
      std::nullopt;          // lossy WebP at this quality, else lossless
  bool premultiply = false;  // colours multiplied by their alpha
  bool bleed = false;        // fully transparent pixels take the colour of the nearest visible ones
  std::int32_t pngLevel = kDefaultPngPageLevel;  // the zlib level of PNG pages, 0 .. 9
  PngForm png = PngForm::Auto;  // PNG pages indexed when they have at most 256 colours, or RGBA
  // Grid and MaxRects: an atlas of each scale from one packing, in place of scale; none when
  // empty.
  std::vector<ScaleVariant> variants = {};
  bool operator==(const AtlasSettings&) const = default;
};

// The padding layout has unless one is given.
std::int32_t defaultPadding(AtlasSettingsLayout layout);

// The data file that goes with a page file in format: the page's path with the format's
// extension in place of its own, or after it for Unity ("hero.png.meta").
std::string dataFileBeside(const std::string& pagePath, AtlasFormat format);

// True when a path can be stored in the section as it is: relative, one line, no blanks at its
// ends (the file drops them). An absolute path is refused so that a document moved with its
// outputs builds them where it now lies, never over the files of where it came from; "../" steps
// are kept, for outputs beside the document's folder.
bool storableAtlasPath(std::string_view path);

// The group line and one line a setting, in a fixed order, for settings present; nothing
// otherwise. The files are written relative to the folder of the document file at documentPath;
// one that cannot be stored so is written empty.
std::vector<KeyValueFile::Entry> atlasSectionEntries(const AtlasSettings& settings,
                                                     const std::string& documentPath);

struct SavedAtlasSettings {
  AtlasSettings settings;  // present when the file has the section
  // Lines that could not be read: unknown keys, values out of range or malformed, absolute
  // paths, a key given twice. The others are read.
  std::int32_t damaged = 0;
};

// Reads the section of a file's entries, its files taken from the folder of the document file at
// documentPath; a setting without a line keeps its default.
SavedAtlasSettings readAtlasSection(const std::vector<KeyValueFile::Entry>& entries,
                                    const std::string& documentPath);

}  // namespace tessaly
