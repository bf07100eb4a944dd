// The frames of a document as a pack takes them, each with the name the atlas data gives it.
#pragma once

#include <string>
#include <vector>

#include "atlas/pack_atlas.h"
#include "model/document.h"

namespace tessaly {

// Appends the document's frames in frame order, named frame_0000.png, ... or, with sourceNames,
// after the series files they came from without their extension (a frame of a sheet image keeps
// its number). A series file's name is a name in its folder, or in a subfolder after its name and
// "/" ("idle/01"), so a backslash in it is an ordinary character. Gives an empty text, or why the
// frames cannot be named so: two files of one name with different extensions.
std::string packFramesOf(const Document& doc, bool sourceNames, std::vector<PackFrame>& frames);

}  // namespace tessaly
