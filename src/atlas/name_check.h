// Whether a data format can hold the names an atlas uses (frame names, page image paths): the
// names it cannot represent, and names it would write alike, gathered for one message.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/atlas.h"

namespace tessaly {

class NameCheck {
 public:
  // name (as the file system gave it) is written as written, which a message may show; two
  // names written alike clash.
  void written(const std::string& name, const std::string& written);
  // name cannot be written in the format at all.
  void unwritable(const std::string& name);

  // Empty when every name can be written and no two alike; else why not, naming the names.
  // format is what the data is called ("a libGDX atlas"); rule what its names cannot hold.
  std::string refusal(std::string_view format, std::string_view rule) const;

 private:
  std::map<std::string, std::string> nameWritten_;  // written text -> the first name written so
  std::vector<std::string> unwritable_;
  std::vector<std::string> clash_;  // the first two names written alike, and how
};

// Each animation of atlas written under its name as UTF-8 text, for the formats that key
// animations by name: two written alike clash.
void animationNamesWritten(NameCheck& check, const Atlas& atlas);

}  // namespace tessaly
