// The one record of editing state: frames, source sheets, layout, preview, shadow, centre point,
// collision box and export settings. Field widths are part of the behaviour: storing a wider
// value keeps the low bits that fit (see narrow()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "model/animation.h"
#include "model/atlas_settings.h"
#include "model/frame_selection.h"
#include "raster/raster.h"

namespace tessaly {

// Keeps the low bits of value that fit in T: a u8 keeps the value modulo 256, an s16 the low
// 16 bits read as two's complement (40000 becomes -25536). An enumeration keeps what fits its
// underlying type.
template <typename T>
constexpr T narrow(std::int64_t value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(narrow<std::underlying_type_t<T>>(value));
  } else {
    static_assert(std::is_integral_v<T>);
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(value)));
  }
}

// Where the frames came from. A document file may bring any other value, which counts as one
// sheet image.
enum class DocType : std::uint8_t { ImageSeries = 0, SpriteSheet = 1 };

// What the export does to the composed sheet: the selected item of the export list, so any other
// value does nothing as Whole does.
// The last three scale the whole sheet by a whole factor, every pixel an exact block.
enum class ExportMode : std::uint8_t {
  Whole = 0,
  Crop = 1,
  Resize = 2,
  ScaleX2 = 3,
  ScaleX3 = 4,
  ScaleX4 = 5,
};
// The factor of a pixel-art scale mode, 0 for the other modes.
constexpr int pixelArtFactor(ExportMode mode) {
  switch (mode) {
    case ExportMode::ScaleX2:
      return 2;
    case ExportMode::ScaleX3:
      return 3;
    case ExportMode::ScaleX4:
      return 4;
    default:
      return 0;
  }
}

// A document never holds more frames than this (a sheet cut into tiny cells stops here).
inline constexpr std::int32_t kMaxFrames = 65536;
// The preview delay the program starts with, and that of a document file that saves none.
inline constexpr std::int16_t kStartUpPreviewDelay = 30;

// Where a frame came from, so that a saved document can bring edited frames back.
struct FrameSource {
  enum class Kind : std::uint8_t {
    None,  // pasted from other sources, or an entry a series file that did not load left empty
    Cell,  // the cell of the sheet image, counted line by line
    File,  // the file of the image series, by its index in Document::seriesFiles
  };
  Kind kind = Kind::None;
  std::int32_t index = 0;
  bool operator==(const FrameSource&) const = default;
};

// Frame images are never changed in place: an edit puts a changed copy in the entry, so the
// states the history keeps share every frame the edit did not touch. The frame's own values live
// in its entry, so they move with it through every edit.
struct FrameEntry {
  SharedImage image;
  std::int16_t x = 0;
  std::int16_t y = 0;
  FrameSource source;
  bool mirrored = false;
  FrameValues values;
};

// Entries 0 .. frameCount-1 are the frames; the table may hold one spare entry after an image
// series was opened, and always holds at least one entry.
class FrameTable {
 public:
  FrameTable() : entries_(1) {}

  std::size_t length() const { return entries_.size(); }
  // Grows with empty entries or drops entries from the end (releasing their images); the
  // length never goes below 1.
  void resize(std::size_t newLength) { entries_.resize(newLength < 1 ? 1 : newLength); }
  // Releases every image and leaves one empty entry.
  void clear() {
    entries_.clear();
    entries_.resize(1);
  }
  // Removes entry index, shifting the entries behind it down by one (the length stays >= 1).
  void erase(std::size_t index);
  // Removes the entries at indices (ascending, each inside the table) in one pass.
  void eraseAll(const std::vector<std::int32_t>& indices);
  // Puts added before entry index (at the end when index is the length).
  void insert(std::size_t index, std::vector<FrameEntry> added);

  FrameEntry& operator[](std::size_t index) { return entries_[index]; }
  const FrameEntry& operator[](std::size_t index) const { return entries_[index]; }

 private:
  std::vector<FrameEntry> entries_;
};

struct SourceSheet {
  std::int32_t index = 0;
  SharedImage image;
  std::string name;
  std::int16_t width = 0;
  std::int16_t height = 0;
};

// An ordered list with a current-entry cursor; adding inserts after the current entry.
class SourceSheetList {
 public:
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Inserts a new entry after the current one (at the end when the list is empty) and makes it
  // current; returns it.
  SourceSheet& add();
  void clear() {
    entries_.clear();
    current_ = -1;
  }
  // -1 when the list is empty.
  int currentIndex() const { return current_; }
  void setCurrentIndex(int index) { current_ = index; }
  SourceSheet* current() { return current_ < 0 ? nullptr : &entries_[std::size_t(current_)]; }
  const SourceSheet* current() const {
    return current_ < 0 ? nullptr : &entries_[std::size_t(current_)];
  }
  SourceSheet& operator[](std::size_t index) { return entries_[index]; }
  const SourceSheet& operator[](std::size_t index) const { return entries_[index]; }

 private:
  std::vector<SourceSheet> entries_;
  int current_ = -1;
};

// Where the clipboard frame was copied from, so that a paste into a document on the same
// sources keeps the frame's source.
struct CopiedFrame {
  std::string sources;  // sourcesOf the document it was copied from
  FrameSource source;
  std::string fileName;  // the series file, for a FrameSource::File
  bool mirrored = false;
  FrameValues values;  // the frame's own duration, pivot and hitbox, which a paste keeps
};

// A copied frame after the first one of a copy of several frames.
struct ClipboardFrame {
  SharedImage image;
  CopiedFrame origin;
};

struct Document {
  std::uint8_t sheetAlpha = 0;
  std::int16_t sheetX = 0;
  std::int16_t sheetY = 0;
  DocType docType = DocType::ImageSeries;
  std::int16_t sheetWidth = 0;
  std::int16_t sheetHeight = 0;
  std::uint8_t framesPerLine = 0;
  std::uint8_t lineCount = 0;
  std::string sourceFile;
  std::string sourceDirectory;
  ExportMode exportMode = ExportMode::Whole;
  std::int16_t exportX = 0;
  std::int16_t exportY = 0;
  std::int16_t exportW = 0;
  std::int16_t exportH = 0;
  std::int32_t exportBG = 0;
  std::int16_t frameW = 0;
  std::int16_t frameH = 0;
  std::int16_t previewStart = 0;
  std::int16_t previewEnd = 0;
  std::uint8_t playing = 0;
  std::int16_t previewCountdown = 0;
  std::int16_t previewDelay = kStartUpPreviewDelay;
  SharedImage shadowSource;
  SharedImage shadowScaled;
  std::int16_t shadowOn = 0;
  std::int16_t shadowX = 0;
  std::int16_t shadowY = 0;
  std::int16_t shadowAlpha = 0;
  std::int16_t shadowSize = 0;
  std::int16_t shadowSourceW = 0;
  std::int16_t shadowSourceH = 0;
  std::int16_t centreX = 0;
  std::int16_t centreY = 0;
  std::int16_t bboxX0 = 0;
  std::int16_t bboxX1 = 0;
  std::int16_t bboxY0 = 0;
  std::int16_t bboxY1 = 0;
  std::int16_t selectedCellX = 0;
  std::int16_t selectedCellY = 0;

  std::int32_t frameCount = 0;
  std::int32_t currentFrame = 0;
  FrameTable frames;
  AnimationTagList tags;  // over frames 0 .. frameCount - 1
  SourceSheetList sheets;
  AtlasSettings atlas;  // how its atlas is made, as the document file stores it
  std::uint8_t showGrid = 0;
  Colour gridColour = 0;
  SharedImage crossImage;
  // The clipboard: the first copied frame, and those copied with it, in their order.
  SharedImage clipboardFrame;
  CopiedFrame clipboardOrigin;
  std::vector<ClipboardFrame> clipboardMore;
  // The frames chosen together; a view of the frames that the history keeps with each state.
  FrameSelection selection;

  // The image files of the opened series in natural order, and the sources of the frames as
  // opening the sources made them: frames that differ from these were edited.
  std::shared_ptr<const std::vector<std::string>> seriesFiles;
  std::shared_ptr<const std::vector<FrameSource>> openedSources;

  // True when index names a frame: 0 <= index < frameCount and inside the table.
  bool namesFrame(std::int64_t index) const {
    return index >= 0 && index < frameCount && static_cast<std::size_t>(index) < frames.length();
  }
  // The image of frame index, or null when index names no frame or the frame has no image.
  const Image* frameImage(std::int64_t index) const {
    return namesFrame(index) ? frames[std::size_t(index)].image.get() : nullptr;
  }
  // The name of series file index, or null when there is no such file.
  const std::string* seriesFileName(std::int64_t index) const {
    if (!seriesFiles || index < 0 || static_cast<std::size_t>(index) >= seriesFiles->size())
      return nullptr;
    return &(*seriesFiles)[static_cast<std::size_t>(index)];
  }
};

// Frame commands act on the frames chosen together when there are several, else on the current
// frame alone.
bool severalChosen(const Document& doc);
// The frames a frame command acts on, ascending; none when the current frame names no frame.
std::vector<std::int32_t> framesActedOn(const Document& doc);
// Whether frame index is one of them.
bool isActedOn(const Document& doc, std::int32_t index);

// The sources a frame of the document comes from, told apart from those of other documents:
// the sheet image's path, or the series folder.
std::string sourcesOf(const Document& doc);

// The fields New gives the document: every frame, tag and sheet released, playing stopped, the
// sheet, layout, frame, preview, centre, box and shadow settings at their first values, no source
// and no atlas settings.
// The shadow source is left for the caller to load; the grid, the delay, the export mode and the
// current frame are kept.
void resetDocumentFields(Document& doc);

// Gives doc a frame table of entries empty entries and no tags: nothing of the frames before,
// their own values or their tags, carries over to frames made anew.
void replaceFrameTable(Document& doc, std::size_t entries);

// The preview loop over every frame: 0 .. frameCount - 1, and 0 .. 0 when there are none, so a
// new range never runs past the last frame nor below the first (a document stores no range). The
// end is cut to 16 bits like every preview index.
void previewEveryFrame(Document& doc);

}  // namespace tessaly
