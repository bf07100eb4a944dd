#include "model/document_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <utility>

#include "files/key_value_file.h"
#include "files/path_text.h"
#include "files/program_paths.h"
#include "files/relocated_source.h"
#include "model/animation_section.h"
#include "model/atlas_settings.h"
#include "model/frame_list.h"

namespace tessaly {

namespace {

// The document file's keys, in the order they are written and read. An integer key's field type
// is the width its value is narrowed to on reading.
struct TextKey {
  const char* key;
  std::string Document::*field;
  std::string (*defaultText)();
};

struct IntegerKey {
  const char* key;
  std::int32_t defaultValue;
  std::int32_t (*get)(const Document&);
  void (*set)(Document&, std::int32_t);
};

template <auto field>
constexpr IntegerKey integerKey(const char* key, std::int32_t defaultValue) {
  using Field = std::remove_cvref_t<decltype(std::declval<Document&>().*field)>;
  return {key, defaultValue,
          [](const Document& doc) -> std::int32_t { return static_cast<std::int32_t>(doc.*field); },
          [](Document& doc, std::int32_t value) { doc.*field = narrow<Field>(value); }};
}

const std::array<TextKey, 2> kTextKeys{{
    {"directory", &Document::sourceDirectory, workingDirectoryWithSeparator},
    {"file$", &Document::sourceFile, [] { return std::string(); }},
}};

constexpr std::array<IntegerKey, 26> kIntegerKeys{{
    integerKey<&Document::lineCount>("col", 8),
    integerKey<&Document::framesPerLine>("frame", 8),
    integerKey<&Document::sheetWidth>("width", 256),
    integerKey<&Document::sheetHeight>("height", 256),
    integerKey<&Document::sheetX>("x", 0),
    integerKey<&Document::sheetY>("y", 0),
    integerKey<&Document::sheetAlpha>("alpha", 255),
    integerKey<&Document::docType>("type", 0),
    integerKey<&Document::frameW>("FrameW", 64),
    integerKey<&Document::frameH>("FrameH", 64),
    integerKey<&Document::shadowOn>("shadow", 1),
    integerKey<&Document::shadowAlpha>("shadoAlpha", 255),
    integerKey<&Document::shadowSize>("shadoSize", 100),
    integerKey<&Document::shadowX>("shadoX", 0),
    integerKey<&Document::shadowY>("shadoY", 0),
    integerKey<&Document::centreX>("centreX0", 32),
    integerKey<&Document::centreY>("centreY0", 32),
    integerKey<&Document::bboxX0>("BBoxX0", 10),
    integerKey<&Document::bboxY0>("BBoxY0", 10),
    integerKey<&Document::bboxX1>("BBoxX1", 44),
    integerKey<&Document::bboxY1>("BBoxY1", 44),
    integerKey<&Document::exportW>("ExportW", 256),
    integerKey<&Document::exportH>("ExportH", 256),
    integerKey<&Document::exportBG>("ExportBG", 256),
    integerKey<&Document::exportX>("ExportX", 256),
    integerKey<&Document::exportY>("ExportY", 256),
}};

// A relative source path that leads nowhere from the working directory is taken from the
// document's own folder when it is there: a document moved with its images still opens.
void findRelativeSources(Document& doc, const std::string& documentPath) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(documentPath).parent_path();
  for (std::string* source : {&doc.sourceFile, &doc.sourceDirectory}) {
    std::error_code error;
    if (source->empty() || fs::path(*source).is_absolute() || fs::exists(*source, error)) continue;
    const fs::path beside = folder / *source;
    if (!folder.empty() && fs::exists(beside, error)) *source = beside.string();
  }
}

// A source still missing is looked for under the document's folder by the last parts of its
// path: a document moved or copied together with its art folder opens its sources from there,
// and saving it writes where they were found.
void findMovedSources(Document& doc, const std::string& documentPath) {
  const std::string folder = std::filesystem::path(documentPath).parent_path().string();
  const std::pair<std::string*, SourceKind> sources[] = {
      {&doc.sourceFile, SourceKind::File}, {&doc.sourceDirectory, SourceKind::Folder}};
  for (const auto& [source, kind] : sources) {
    std::error_code error;
    if (source->empty() || std::filesystem::exists(*source, error)) continue;
    if (auto found = relocatedSource(*source, folder, kind)) *source = std::move(*found);
  }
}

// A directory value that names a folder is that folder, with or without its last separator.
// The series is read from the part of the value up to its last separator, so the separator is
// added here, where every reader of documents passes; any other value keeps naming a file whose
// folder is meant.
void endFolderWithSeparator(std::string& directory) {
  if (directory.empty() || isPathSeparator(directory.back())) return;
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) directory += '/';
}

}  // namespace

bool readDocumentFile(const std::string& path, Document& doc, DocumentFileExtras* extras) {
  KeyValueFile file;
  if (path.empty() || !file.open(path)) {
    if (extras != nullptr) extras->failure = path.empty() ? "no file named" : file.failure();
    return false;
  }
  for (const TextKey& key : kTextKeys)
    doc.*key.field = file.readText(key.key, key.defaultText());
  for (const IntegerKey& key : kIntegerKeys)
    key.set(doc, file.readInteger(key.key, key.defaultValue));
  findRelativeSources(doc, path);
  findMovedSources(doc, path);
  endFolderWithSeparator(doc.sourceDirectory);
  const SavedAtlasSettings atlas = readAtlasSection(file.entries(), path);
  doc.atlas = atlas.settings;
  if (extras != nullptr) {
    extras->frames = readFrameSection(file.entries());
    extras->animations = readAnimationSections(file.entries());
    extras->atlasDamaged = atlas.damaged;
    extras->knownKeys = 0;
    for (const TextKey& key : kTextKeys)
      extras->knownKeys += KeyValueFile::findEntry(file.entries(), key.key) != nullptr ? 1 : 0;
    for (const IntegerKey& key : kIntegerKeys)
      extras->knownKeys += KeyValueFile::findEntry(file.entries(), key.key) != nullptr ? 1 : 0;
  }
  file.close();
  return true;
}

namespace {

std::vector<KeyValueFile::Entry> documentEntries(const Document& doc,
                                                 const std::string& documentPath) {
  using Entry = KeyValueFile::Entry;
  std::vector<Entry> entries;
  for (const TextKey& key : kTextKeys)
    entries.push_back({Entry::Kind::Key, key.key, doc.*key.field});
  for (const IntegerKey& key : kIntegerKeys)
    entries.push_back({Entry::Kind::Key, key.key, std::to_string(key.get(doc))});
  if (framesEdited(doc)) {
    std::vector<Entry> section = frameSectionEntries(savedFrames(doc));
    entries.insert(entries.end(), std::make_move_iterator(section.begin()),
                   std::make_move_iterator(section.end()));
  }
  std::vector<Entry> animations = animationSectionEntries(doc);
  entries.insert(entries.end(), std::make_move_iterator(animations.begin()),
                 std::make_move_iterator(animations.end()));
  // A document not saved yet stores its atlas files as seen from the working directory.
  std::vector<Entry> atlas =
      atlasSectionEntries(doc.atlas, documentPath.empty() ? "untitled.anf" : documentPath);
  entries.insert(entries.end(), std::make_move_iterator(atlas.begin()),
                 std::make_move_iterator(atlas.end()));
  return entries;
}

}  // namespace

void copyStoredFields(const Document& from, Document& to) {
  for (const TextKey& key : kTextKeys)
    to.*key.field = from.*key.field;
  for (const IntegerKey& key : kIntegerKeys)
    key.set(to, key.get(from));
  to.atlas = from.atlas;
}

bool sameStoredFields(const Document& a, const Document& b) {
  for (const TextKey& key : kTextKeys) {
    if (a.*key.field != b.*key.field) return false;
  }
  for (const IntegerKey& key : kIntegerKeys) {
    if (key.get(a) != key.get(b)) return false;
  }
  return a.atlas == b.atlas;
}

std::string documentFileText(const Document& doc, const std::string& documentPath) {
  return KeyValueFile::compose(documentEntries(doc, documentPath));
}

bool writeDocumentFile(const Document& doc, const std::string& path, std::string* failure) {
  KeyValueFile file;
  bool written = file.create(path);
  if (written) {
    file.writeEntries(documentEntries(doc, path));
    written = file.close();
  }
  if (!written && failure != nullptr) *failure = file.failure();
  return written;
}

}  // namespace tessaly
