// The animation sections of a document file, after its keys and frames: "[animations]" with the
// preview delay when it is not the start-up one and one line per tag, and "[frameValues]" with
// one line per frame that has values of its own. Each is written only when it holds something, so
// a document without tags, frame values or a delay of its own keeps its bytes.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "files/key_value_file.h"
#include "model/document.h"

namespace tessaly {

inline constexpr const char* kAnimationSectionName = "animations";
inline constexpr const char* kFrameValueSectionName = "frameValues";

// The largest delay a document file holds.
inline constexpr std::int16_t kMaxSavedPreviewDelay = 32767;

// What a file's animation sections hold.
struct SavedAnimations {
  std::int16_t previewDelay = kStartUpPreviewDelay;
  AnimationTagList tags;  // each one checked against those before it, not yet against the frames
  std::map<std::int32_t, FrameValues> frameValues;  // by frame index
  // Lines that could not be read: unknown, malformed, out of bounds, a frame listed twice, a tag
  // overlapping or named like one before it.
  std::int32_t damaged = 0;
};

// The group lines and the lines of both sections for doc, nothing for a section with nothing to
// hold.
std::vector<KeyValueFile::Entry> animationSectionEntries(const Document& doc);
// Reads both sections of a file's entries; at most kMaxFrames tags are taken, and frame values
// only for frames 0 .. kMaxFrames - 1.
SavedAnimations readAnimationSections(const std::vector<KeyValueFile::Entry>& entries);
// Makes the document's delay, tags and frame values those saved (once its frames are restored).
// Returns how many saved tags and frame values name frames the document does not have: those
// are left out.
std::int32_t restoreAnimations(Document& doc, const SavedAnimations& saved);

}  // namespace tessaly
