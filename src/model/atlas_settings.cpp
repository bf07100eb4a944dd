#include "model/atlas_settings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "files/path_text.h"
#include "model/section_text.h"

namespace tessaly {

namespace {

using Entry = KeyValueFile::Entry;

constexpr std::array<std::string_view, 3> kLayoutNames{"sheet", "grid", "maxrects"};
constexpr std::array<std::string_view, 2> kFrameNameNames{"frame", "source"};

template <typename Choice, std::size_t count>
std::string choiceText(Choice choice, const std::array<std::string_view, count>& names) {
  return std::string(names[static_cast<std::size_t>(choice)]);
}

template <typename Choice, std::size_t count>
bool readChoice(std::string_view value, const std::array<std::string_view, count>& names,
                Choice& choice) {
  for (std::size_t i = 0; i < count; ++i) {
    if (names[i] == value) {
      choice = static_cast<Choice>(i);
      return true;
    }
  }
  return false;
}

bool readNumber(std::string_view value, std::int32_t low, std::int32_t high, std::int32_t& number) {
  const auto read = boundedNumber(value, low, high);
  if (read) number = *read;
  return read.has_value();
}

bool readFlag(std::string_view value, bool& flag) {
  std::int32_t number = 0;
  if (!readNumber(value, 0, 1, number)) return false;
  flag = number == 1;
  return true;
}

// The stored form of a file: relative to the document's folder, empty when none is chosen or it
// cannot be stored.
std::string storedPath(const std::string& path, const std::string& documentPath) {
  if (path.empty()) return {};
  std::string relative = relativeReference(path, documentPath);
  return storableAtlasPath(relative) ? relative : std::string();
}

bool readPath(std::string_view value, const std::string& documentPath, std::string& path) {
  if (value.empty()) {
    path.clear();
    return true;
  }
  if (!storableAtlasPath(value)) return false;
  // Taken only when it is stored again as it reads: "./ a" would come back as " a".
  std::string resolved = resolvedReference(std::string(value), documentPath);
  if (storedPath(resolved, documentPath).empty()) return false;
  path = std::move(resolved);
  return true;
}

// One line of the section: its key, its value's text, and how the value is read back (false
// when it cannot be).
struct SettingKey {
  const char* key;
  std::string (*text)(const AtlasSettings&, const std::string& documentPath);
  bool (*read)(std::string_view value, const std::string& documentPath, AtlasSettings&);
};

const std::array<SettingKey, 13> kSettingKeys{{
    {"format",
     [](const AtlasSettings& s, const std::string&) {
       return std::string(atlasFormatName(s.format));
     },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       const auto format = atlasFormatNamed(v);
       if (format) s.format = *format;
       return format.has_value();
     }},
    {"data",
     [](const AtlasSettings& s, const std::string& doc) { return storedPath(s.dataFile, doc); },
     [](std::string_view v, const std::string& doc, AtlasSettings& s) {
       return readPath(v, doc, s.dataFile);
     }},
    {"page",
     [](const AtlasSettings& s, const std::string& doc) { return storedPath(s.pageFile, doc); },
     [](std::string_view v, const std::string& doc, AtlasSettings& s) {
       return readPath(v, doc, s.pageFile);
     }},
    {"layout",
     [](const AtlasSettings& s, const std::string&) { return choiceText(s.layout, kLayoutNames); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readChoice(v, kLayoutNames, s.layout);
     }},
    {"trim",
     [](const AtlasSettings& s, const std::string&) { return std::to_string(s.trim ? 1 : 0); },
     [](std::string_view v, const std::string&, AtlasSettings& s) { return readFlag(v, s.trim); }},
    {"dedupe",
     [](const AtlasSettings& s, const std::string&) { return std::to_string(s.dedupe ? 1 : 0); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readFlag(v, s.dedupe);
     }},
    {"padding",
     [](const AtlasSettings& s, const std::string&) { return std::to_string(s.padding); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readNumber(v, 0, kMaxAtlasSpacing, s.padding);
     }},
    {"extrude",
     [](const AtlasSettings& s, const std::string&) { return std::to_string(s.extrude); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readNumber(v, 0, kMaxAtlasSpacing, s.extrude);
     }},
    {"powerOfTwo",
     [](const AtlasSettings& s, const std::string&) {
       return std::to_string(s.powerOfTwo ? 1 : 0);
     },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readFlag(v, s.powerOfTwo);
     }},
    {"maxSize",
     [](const AtlasSettings& s, const std::string&) { return std::to_string(s.maxPageSide); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readNumber(v, 1, kMaxAtlasPageSide, s.maxPageSide);
     }},
    {"multipage",
     [](const AtlasSettings& s, const std::string&) { return std::to_string(s.multipage ? 1 : 0); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readFlag(v, s.multipage);
     }},
    {"scale", [](const AtlasSettings& s, const std::string&) { return std::to_string(s.scale); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readNumber(v, 1, kMaxAtlasScale, s.scale);
     }},
    {"names",
     [](const AtlasSettings& s, const std::string&) {
       return choiceText(s.names, kFrameNameNames);
     },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       return readChoice(v, kFrameNameNames, s.names);
     }},
}};

constexpr std::size_t kPaddingKey = 6;

}  // namespace

std::int32_t defaultPadding(AtlasSettingsLayout layout) {
  return layout == AtlasSettingsLayout::MaxRects ? kMaxRectsPadding : kGridPadding;
}

bool storableAtlasPath(std::string_view path) {
  constexpr std::string_view kBlanks = " \t";
  return !path.empty() && path.front() != '/' && path.find_first_of("\r\n") == path.npos &&
         kBlanks.find(path.front()) == kBlanks.npos && kBlanks.find(path.back()) == kBlanks.npos;
}

std::vector<Entry> atlasSectionEntries(const AtlasSettings& settings,
                                       const std::string& documentPath) {
  std::vector<Entry> entries;
  if (!settings.present) return entries;
  entries.push_back({Entry::Kind::Group, kAtlasSectionName, {}});
  for (const SettingKey& key : kSettingKeys)
    entries.push_back({Entry::Kind::Key, key.key, key.text(settings, documentPath)});
  return entries;
}

SavedAtlasSettings readAtlasSection(const std::vector<Entry>& entries,
                                    const std::string& documentPath) {
  SavedAtlasSettings saved;
  const auto section = KeyValueFile::group(entries, kAtlasSectionName);
  if (!section) return saved;
  saved.settings.present = true;
  std::array<bool, kSettingKeys.size()> read{};
  for (const Entry& line : *section) {
    if (line.kind != Entry::Kind::Key) continue;
    std::size_t at = 0;
    while (at < kSettingKeys.size() && !KeyValueFile::sameKey(line.key, kSettingKeys[at].key))
      ++at;
    // The value as readText gives it, without the blanks at its end.
    const std::vector<std::string_view> value = wordsOf(line.value, 1);
    const bool taken = at < kSettingKeys.size() && !read[at] &&
                       kSettingKeys[at].read(value.empty() ? std::string_view() : value[0],
                                             documentPath, saved.settings);
    if (taken) {
      read[at] = true;
    } else {
      ++saved.damaged;
    }
  }
  if (!read[kPaddingKey]) saved.settings.padding = defaultPadding(saved.settings.layout);
  return saved;
}

}  // namespace tessaly
