// The .anf document file: 28 keys of the Document in a fixed order, read back with fixed defaults
// for missing keys. Only the settings are stored; the pixels are loaded again from the sources.
#pragma once

#include <string>

#include "model/document.h"

namespace tessaly {

// Reads the file at path into the document's stored fields, each narrowed to its width; a
// missing key takes its default. False when the file cannot be read: doc is then unchanged.
bool readDocumentFile(const std::string& path, Document& doc);
// Writes the stored fields to path. The file is replaced only once the new one is complete, so
// on failure (false) the file at path is as it was.
bool writeDocumentFile(const Document& doc, const std::string& path);

}  // namespace tessaly
