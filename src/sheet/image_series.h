// An image series: a frame of every image file of one directory, in the natural order of the
// file names, or of the images of its subfolders, one tag per subfolder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/decode_budget.h"
#include "files/image_io.h"
#include "model/document.h"

namespace tessaly {

// The image files of a folder, or why it could not be listed.
struct ImageFileListing {
  std::vector<std::string> names;  // none when the folder could not be listed
  std::error_code error;           // the system's reason the folder could not be listed
};

// The names of the regular files of directory whose extension is png, jpg, bmp or jpeg in any
// case, in natural order. A folder that cannot be listed (missing, not a folder, not readable)
// gives the reason, never an empty list that would pass for a folder without images.
ImageFileListing listImageFiles(const std::string& directory);

// Which frames of a series are tagged, and by what.
enum class SeriesTags : std::uint8_t {
  // Folders for a folder without images of its own and with a subfolder that has some; else None.
  Automatic,
  // The folder's own images untagged, then those of each subfolder (natural order of the
  // subfolders, then of the files), each subfolder's frames tagged with its name.
  Folders,
  // The folder's own images, consecutive frames of one name stem (tagStemOf) tagged with it.
  Names,
  // The folder's own images, untagged.
  None,
};

// Frames that get no tag although their subfolder or name stem would give them one.
struct UntaggedFrames {
  enum class Why : std::uint8_t {
    InvalidName,  // the name is no valid tag name (validTagName)
    NameTaken,    // frames before them already have a tag of that name
  };
  Why why = Why::InvalidName;
  std::string name;       // the tag name they would have had, as UTF-8
  std::string firstFile;  // the first and last of their files, as in the listing's names
  std::string lastFile;
};

// Those frames of the series in folder (ending in a separator) and why they have no tag, as a
// sentence without its capital: "the frames F/a.png to F/c.png have no tag: ...".
std::string untaggedFramesText(const UntaggedFrames& frames, const std::string& folder);

// The image files of a series with its tags, or why it could not be listed.
struct ImageSeriesListing {
  // The files relative to the folder, a subfolder's after its name and "/" ("idle/01.png").
  std::vector<std::string> names;
  std::vector<AnimationTag> tags;  // over the indices of names, forward, looping
  std::vector<UntaggedFrames> untagged;
  std::error_code error;   // why a folder could not be listed: then there are no names
  std::string unlistable;  // that folder: directory, or a subfolder of it ending in "/"
};

// Lists the images of the series in directory (a path ending in a separator) as tags says, one
// subfolder level deep. A subfolder without images adds no frame and no tag. A tag is named in
// UTF-8 (a name in another 8-bit encoding read as ISO-8859-1); frames whose tag name is not valid,
// or is taken by frames before them, get none and are listed in untagged.
ImageSeriesListing listImageSeries(const std::string& directory, SeriesTags tags);

// The series file name without its image extension: "idle/walk_01.png" is "idle/walk_01".
std::string withoutExtension(std::string_view file);
// The tag the Names grouping gives a file: its name without extension, without the digits at its
// end, then without the "_", "-", "." and spaces at its end ("walk_01.png" and "walk-2.png" are
// "walk"). Empty for a name of digits alone.
std::string tagStemOf(std::string_view file);

struct ImageSeriesLoad {
  std::error_code unlisted;                  // why a folder could not be listed, if one could not
  std::string unlistedFolder;                // that folder
  std::int32_t files = 0;                    // image files found, which is the new frame count
  std::int32_t unreadable = 0;               // of those, files that did not decode
  std::vector<std::string> unreadableNames;  // the first few of them
  LoadProblem firstProblem;                  // why the first of them did not
  std::vector<UntaggedFrames> untagged;      // frames left without the tag they were meant to have
};

// Makes frameCount the number of image files of the series in directory (a path ending in a
// separator), listed as listImageSeries does. When there are any, the frame table gets one entry
// more than that, the files are loaded in order (a file that does not decode leaves its entry to
// the next image, so the last entries stay empty), the tags become the listing's over the frames
// that loaded (a tag none of whose files loaded is dropped), the frame size becomes the first
// frame's and the preview countdown the frame count, and each frame records its file as its
// source. With no files nothing else changes; a folder that cannot be listed leaves doc as it
// was. Each file's picture comes from load.
ImageSeriesLoad loadImageSeries(Document& doc, const std::string& directory,
                                SeriesTags tags = SeriesTags::Automatic,
                                const ImageLoader& load = loadImage);
// Moves into doc what loadImageSeries put into loaded (the frames, their count, tags, sources and
// size, the preview countdown), so a folder can be loaded before the document it replaces is
// dropped.
void takeImageSeries(Document& doc, Document&& loaded);

}  // namespace tessaly
