// The frames section of a document file: after the stored keys, a "[frames]" group with one line
// per frame naming its source and whether it is mirrored. It is written only when the frames were
// edited, so a document without edits keeps its bytes, and a reader that stops at the first group
// reads the keys as before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/key_value_file.h"
#include "model/document.h"

namespace tessaly {

inline constexpr const char* kFrameSectionName = "frames";

// One frame as a document file lists it.
struct SavedFrame {
  enum class Kind : std::uint8_t {
    Cell,    // "cell = N" or "mirroredCell = N": cell N of the sheet image
    File,    // "file = NAME" or "mirroredFile = NAME": file NAME of the series ("walk.png", or
             // "idle/01.png" in a subfolder)
    Empty,   // "empty =": an entry without an image
    Pasted,  // "pasted =": a frame from other sources, which cannot come back
  };
  Kind kind = Kind::Empty;
  std::int32_t cell = 0;
  std::string file;
  bool mirrored = false;
  bool operator==(const SavedFrame&) const = default;
};

struct FrameList {
  bool present = false;  // the file has a frames section
  std::vector<SavedFrame> frames;
  // Lines that name nothing known, a file that could lie outside the series folder (an absolute
  // path, an empty, "." or ".." part, "\" read as a separator too), or past the frame limit.
  std::int32_t damaged = 0;
};

// True when the frames differ from those opening the sources gave: an edit happened.
bool framesEdited(const Document& doc);
// The frames of doc as a document file lists them, in order.
std::vector<SavedFrame> savedFrames(const Document& doc);
// The group line and one key line per frame.
std::vector<KeyValueFile::Entry> frameSectionEntries(const std::vector<SavedFrame>& frames);
// Reads the frames section of a file's entries (the lines after its first "[frames]" group line,
// up to the next group); at most kMaxFrames lines are taken.
FrameList readFrameSection(const std::vector<KeyValueFile::Entry>& entries);

}  // namespace tessaly
