// Names in XML 1.0, as the Starling and cocos2d formats write them.
#pragma once

#include <string>
#include <string_view>

#include "atlas/atlas.h"

namespace tessaly {

// True when text (read as UTF-8, text that is not UTF-8 as ISO-8859-1) can be written in XML 1.0:
// it holds no control character but tab, line feed and carriage return, and no U+FFFE or U+FFFF,
// which XML cannot hold even as a character reference.
bool fitsXml(const std::string& text);

// text as UTF-8 XML character data, fit for an attribute value in double quotes and for element
// content: "&", "<", ">" and '"' as entity references, and tab, line feed and carriage return as
// character references, so that no reader turns them into spaces or line feeds. For text that
// fitsXml.
std::string xmlText(const std::string& text);

// Why format (as a message calls it) cannot hold the names of atlas, naming them, or empty: its
// page images and frames, named without their extension when withoutExtension, must fit XML,
// and no frame name may be empty or written like another.
std::string xmlNamesRefusal(const Atlas& atlas, bool withoutExtension, std::string_view format);

}  // namespace tessaly
