#include "model/atlas_settings.h"

#include <array>
#include <cstddef>
#include <filesystem>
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
constexpr std::array<std::string_view, 2> kPageImageNames{"png", "webp"};
constexpr std::array<std::string_view, 2> kPngFormNames{"auto", "rgba"};
constexpr std::string_view kLossless = "lossless";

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

template <bool AtlasSettings::*field>
constexpr SettingKey flagKey(const char* key) {
  return {
      key,
      [](const AtlasSettings& s, const std::string&) { return std::string(s.*field ? "1" : "0"); },
      [](std::string_view v, const std::string&, AtlasSettings& s) {
        return readFlag(v, s.*field);
      }};
}

template <std::int32_t AtlasSettings::*field, std::int32_t low, std::int32_t high>
constexpr SettingKey numberKey(const char* key) {
  return {key, [](const AtlasSettings& s, const std::string&) { return std::to_string(s.*field); },
          [](std::string_view v, const std::string&, AtlasSettings& s) {
            return readNumber(v, low, high, s.*field);
          }};
}

template <auto field, const auto& names>
constexpr SettingKey choiceKey(const char* key) {
  return {key,
          [](const AtlasSettings& s, const std::string&) { return choiceText(s.*field, names); },
          [](std::string_view v, const std::string&, AtlasSettings& s) {
            return readChoice(v, names, s.*field);
          }};
}

template <std::string AtlasSettings::*field>
constexpr SettingKey pathKey(const char* key) {
  return {key,
          [](const AtlasSettings& s, const std::string& doc) { return storedPath(s.*field, doc); },
          [](std::string_view v, const std::string& doc, AtlasSettings& s) {
            return readPath(v, doc, s.*field);
          }};
}

const std::array<SettingKey, 20> kSettingKeys{{
    {"format",
     [](const AtlasSettings& s, const std::string&) {
       return std::string(atlasFormatName(s.format));
     },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       const auto format = atlasFormatNamed(v);
       if (format) s.format = *format;
       return format.has_value();
     }},
    pathKey<&AtlasSettings::dataFile>("data"),
    pathKey<&AtlasSettings::pageFile>("page"),
    choiceKey<&AtlasSettings::layout, kLayoutNames>("layout"),
    flagKey<&AtlasSettings::trim>("trim"),
    flagKey<&AtlasSettings::dedupe>("dedupe"),
    numberKey<&AtlasSettings::padding, 0, kMaxAtlasSpacing>("padding"),
    numberKey<&AtlasSettings::extrude, 0, kMaxAtlasSpacing>("extrude"),
    flagKey<&AtlasSettings::powerOfTwo>("powerOfTwo"),
    numberKey<&AtlasSettings::maxPageSide, 1, kMaxAtlasPageSide>("maxSize"),
    flagKey<&AtlasSettings::multipage>("multipage"),
    numberKey<&AtlasSettings::scale, 1, kMaxAtlasScale>("scale"),
    choiceKey<&AtlasSettings::names, kFrameNameNames>("names"),
    choiceKey<&AtlasSettings::image, kPageImageNames>("image"),
    {"webpQuality",
     [](const AtlasSettings& s, const std::string&) {
       return s.webpQuality ? std::to_string(*s.webpQuality) : std::string(kLossless);
     },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       if (v == kLossless) {
         s.webpQuality.reset();
         return true;
       }
       const auto quality = boundedNumber(v, 0, kMaxWebpQuality);
       if (quality) s.webpQuality = quality;
       return quality.has_value();
     }},
    flagKey<&AtlasSettings::premultiply>("premultiply"),
    flagKey<&AtlasSettings::bleed>("bleed"),
    numberKey<&AtlasSettings::pngLevel, 0, 9>("pngLevel"),
    choiceKey<&AtlasSettings::png, kPngFormNames>("png"),
    {"variants",
     [](const AtlasSettings& s, const std::string&) { return scaleVariantsText(s.variants); },
     [](std::string_view v, const std::string&, AtlasSettings& s) {
       if (v.empty()) {
         s.variants.clear();
         return true;
       }
       std::vector<ScaleVariant> variants;
       if (!parseScaleVariants(v, variants).empty()) return false;
       s.variants = std::move(variants);
       return true;
     }},
}};
// Its default depends on the layout read.
constexpr std::size_t kPaddingKey = 6;

}  // namespace

std::int32_t defaultPadding(AtlasSettingsLayout layout) {
  return layout == AtlasSettingsLayout::MaxRects ? kMaxRectsPadding : kGridPadding;
}

std::string dataFileBeside(const std::string& pagePath, AtlasFormat format) {
  if (dataExtensionAdded(format)) return pagePath + std::string(dataExtension(format));
  return std::filesystem::path(pagePath).replace_extension(dataExtension(format)).string();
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
