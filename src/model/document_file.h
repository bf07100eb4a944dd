// The .anf document file: 28 keys of the Document in a fixed order, read back with fixed defaults
// for missing keys, the list of edited frames, the tags, the frames' own values and the atlas
// settings. Only the settings, the frames' sources and the animation data are stored; the pixels
// are loaded again from the sources.
#pragma once

#include <cstdint>
#include <string>

#include "model/animation_section.h"
#include "model/document.h"
#include "model/frame_list.h"

namespace tessaly {

// What a document file holds besides the stored fields.
struct DocumentFileExtras {
  FrameList frames;               // its frames section
  SavedAnimations animations;     // its tags and frame values
  std::int32_t atlasDamaged = 0;  // lines of its atlas settings that could not be read
  int knownKeys = 0;              // how many of the 28 keys it names
  std::string failure;            // why the file could not be read
};

// Reads the file at path into the document's stored fields, each narrowed to its width; a
// missing key takes its default; the atlas settings are read too, their files taken from the
// document's folder. With extras, also reads the frames and animation sections and counts the
// keys found. False when the file cannot be read: doc is then unchanged.
bool readDocumentFile(const std::string& path, Document& doc, DocumentFileExtras* extras = nullptr);
// Copies the fields a document file stores (its atlas settings among them) from one document to
// another.
void copyStoredFields(const Document& from, Document& to);
// True when both documents hold the same values in the fields a document file stores.
bool sameStoredFields(const Document& a, const Document& b);
// Writes what documentFileText gives to path. The file is replaced only once the new one is
// complete, so on failure (false) the file at path is as it was; failure, when given, then says
// why as the system does (it may be empty).
bool writeDocumentFile(const Document& doc, const std::string& path,
                       std::string* failure = nullptr);
// The bytes a document file of doc at documentPath holds: the stored keys, then the frames
// section when the frames were edited, then the animation sections that hold something, then the
// atlas settings when it has them, their files relative to the document's folder (to the working
// directory without documentPath).
std::string documentFileText(const Document& doc, const std::string& documentPath = {});

}  // namespace tessaly
