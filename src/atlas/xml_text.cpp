#include "atlas/xml_text.h"

#include "atlas/data_text.h"
#include "atlas/name_check.h"
#include "files/text_encoding.h"

namespace tessaly {

bool fitsXml(const std::string& text) {
  const std::string utf8 = asUtf8(text);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
        static_cast<unsigned char>(utf8[i + 2]) >= 0xBE) {
      return false;
    }
  }
  return true;
}

std::string xmlText(const std::string& text) {
  std::string out;
  for (const char c : asUtf8(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string xmlNamesRefusal(const Atlas& atlas, bool withoutExtension, std::string_view format) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    if (!fitsXml(page.image)) check.unwritable(page.image);
    for (const AtlasFrame& frame : page.frames) {
      const std::string name = asUtf8(withoutExtension ? baseName(frame) : frame.name);
      if (name.empty() || !fitsXml(name)) {
        check.unwritable(frame.name);
      } else {
        check.written(frame.name, "frame " + visibleName(name));
      }
    }
  }
  return check.refusal(format,
                       "a name there is not empty and holds no control character but tab, line "
                       "feed and carriage return");
}

}  // namespace tessaly
