// Reads a libGDX TextureAtlas text file as libGDX's TextureAtlasData does (libGDX 1.10 and
// later), so a test sees the pages and regions an engine would: lines end at LF, CR or CR LF;
// Java's trim() drops characters up to U+0020 at both ends; a line holding ":" is a field
// "name: value, value, ..." (at most four values); leading field lines before the first page are
// a header and skipped; a blank line ends a page; the first line after it names the page's image
// file, its field lines follow; every other line is a region name (trimmed) followed by its
// fields.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::testing {

using LibgdxFields = std::map<std::string, std::vector<std::string>>;

struct LibgdxRegion {
  std::string name;
  int index = -1;
  LibgdxFields fields;
};

struct LibgdxPage {
  std::string file;
  LibgdxFields fields;
  std::vector<LibgdxRegion> regions;
};

class LibgdxAtlasReader {
 public:
  static std::vector<LibgdxPage> read(std::string_view text) {
    LibgdxAtlasReader reader(text);
    return reader.pages();
  }

 private:
  explicit LibgdxAtlasReader(std::string_view text) : text_(text) {}

  std::vector<LibgdxPage> pages() {
    std::vector<LibgdxPage> pages;
    bool more = readLine();
    while (more && trim(line_).empty())
      more = readLine();
    while (more && !trim(line_).empty() && entry(line_))
      more = readLine();  // the header
    bool inPage = false;
    while (more) {
      if (trim(line_).empty()) {
        inPage = false;
        more = readLine();
      } else if (!inPage) {
        pages.push_back({line_, {}, {}});
        while ((more = readLine()) && entry(line_))
          pages.back().fields[entry_.front()].assign(entry_.begin() + 1, entry_.end());
        inPage = true;
      } else {
        LibgdxRegion region{trim(line_), -1, {}};
        while ((more = readLine()) && entry(line_)) {
          if (entry_.front() == "index") region.index = std::stoi(entry_.at(1));
          region.fields[entry_.front()].assign(entry_.begin() + 1, entry_.end());
        }
        pages.back().regions.push_back(std::move(region));
      }
    }
    return pages;
  }

  // The next line into line_; false at the end of the text.
  bool readLine() {
    if (at_ >= text_.size()) return false;
    const std::size_t end = std::min(text_.find_first_of("\r\n", at_), text_.size());
    line_ = std::string(text_.substr(at_, end - at_));
    at_ = end + 1;
    if (end < text_.size() && text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    return true;
  }

  static std::string trim(std::string_view text) {
    std::size_t start = 0, end = text.size();
    while (start < end && static_cast<unsigned char>(text[start]) <= ' ')
      ++start;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ')
      --end;
    return std::string(text.substr(start, end - start));
  }

  // The field a line holds into entry_ (its name, then its values); false for a line without one.
  bool entry(std::string_view line) {
    const std::string trimmed = trim(line);
    const std::size_t colon = trimmed.find(':');
    if (trimmed.empty() || colon == std::string::npos) return false;
    entry_ = {trim(std::string_view(trimmed).substr(0, colon))};
    std::size_t from = colon + 1;
    for (int values = 1;; ++values) {
      const std::size_t comma = trimmed.find(',', from);
      if (comma == std::string::npos || values == 4) {
        entry_.push_back(trim(std::string_view(trimmed).substr(from, comma - from)));
        return true;
      }
      entry_.push_back(trim(std::string_view(trimmed).substr(from, comma - from)));
      from = comma + 1;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string line_;
  std::vector<std::string> entry_;
};

}  // namespace tessaly::testing
