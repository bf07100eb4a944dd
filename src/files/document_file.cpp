/*
 * Saves and opens a document as a key-value file, driven by two key tables: text keys bound to
 * Document string members, and integer keys read and written through lambdas. Saving asks for a
 * path, gives it the anf extension and writes every key as text in table order. Opening resets the
 * document, reads each key with its default, shows the values in the controls, then opens the
 * sprite sheet or the image series the type names and lays the window out again.
 */
#include "files/document_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "files/key_value_file.h"
#include "files/path_text.h"
#include "frames/open_image_series.h"
#include "frames/open_sprite_sheet.h"
#include "shell/document.h"
#include "shell/ids.h"
#include "shell/program.h"
#include "shell/window_layout.h"

namespace tessaly {

namespace {

// The filter given to both file requesters: the text shown, then after '|' the pattern matched.
constexpr const char* kPattern = " (*.anf)|*.anf";

// The document file's keys, in the order they are written and read. An integer key's field type
// is the width its value is narrowed to on reading.
struct TextKey {
  const char* key;
  std::string Document::*field;
  // Called at each read, so the directory default is the working directory when the file is
  // opened.
  std::string (*defaultText)();
};

struct IntegerKey {
  const char* key;
  std::int32_t defaultValue;
  std::int32_t (*get)(const Document&);
  void (*set)(Document&, std::int32_t);
};

// Field is the member's type with const and reference removed, so the setter passes each value
// read through narrow<Field>, while the getter widens the member to int32 for writing.
template <auto field>
constexpr IntegerKey integerKey(const char* key, std::int32_t defaultValue) {
  using Field = std::remove_cvref_t<decltype(std::declval<Document&>().*field)>;
  return {key, defaultValue, [](const Document& doc) -> std::int32_t { return doc.*field; },
          [](Document& doc, std::int32_t value) { doc.*field = narrow<Field>(value); }};
}

const std::array<TextKey, 2> kTextKeys{{
    {"directory", &Document::sourceDirectory, workingDirectoryWithSeparator},
    {"file$", &Document::sourceFile, [] { return std::string(); }},
}};

// The key spellings, such as "shadoAlpha" and "col", are the file format: a renamed key would no
// longer match earlier files and would read as its default.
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

void showSaveError(Program& program, const std::string& path) {
  program.ui.messageBox("Error", "Unable to save the document (" + path + ")");
}

// Each key is looked up with its table default, which readText and readInteger are given in case
// the key is missing.
void readDocument(const KeyValueFile& file, Document& doc) {
  for (const TextKey& key : kTextKeys)
    doc.*key.field = file.readText(key.key, key.defaultText());
  for (const IntegerKey& key : kIntegerKeys) {
    key.set(doc, file.readInteger(key.key, key.defaultValue));
  }
}

void showDocumentInControls(Program& program) {
  const Document& doc = program.doc;
  // Only these 18 fields have a control here; the type, the sheet size, the frame size, the export
  // background and the export position are not shown.
  const std::array<std::pair<int, int>, 18> controls{{
      {control::kShowShadow, doc.shadowOn},
      {control::kShadowAlpha, doc.shadowAlpha},
      {control::kShadowX, doc.shadowX},
      {control::kShadowY, doc.shadowY},
      {control::kShadowSize, doc.shadowSize},
      {control::kSheetX, doc.sheetX},
      {control::kSheetY, doc.sheetY},
      {control::kSheetAlpha, doc.sheetAlpha},
      {control::kExportW, doc.exportW},
      {control::kExportH, doc.exportH},
      {control::kCentreX, doc.centreX},
      {control::kCentreY, doc.centreY},
      {control::kBoxX0, doc.bboxX0},
      {control::kBoxY0, doc.bboxY0},
      {control::kBoxX1, doc.bboxX1},
      {control::kBoxY1, doc.bboxY1},
      {control::kLineCount, doc.lineCount},
      {control::kFramesPerLine, doc.framesPerLine},
  }};
  for (const auto& [id, value] : controls)
    setControlIfPresent(program.ui, id, value);
}

}  // namespace

void saveDocument(Program& program) {
  std::string path = program.ui.saveFileRequester("Save Document", "", kPattern, -1);
  // An empty path from the requester saves nothing and shows no error.
  if (path.empty()) return;
  path = withExtension(path, "anf");

  KeyValueFile& file = program.keyValueFile;
  if (!file.create(path)) {
    showSaveError(program, path);
    return;
  }
  const Document& doc = program.doc;
  for (const TextKey& key : kTextKeys)
    file.writeText(key.key, doc.*key.field);
  for (const IntegerKey& key : kIntegerKeys)
    file.writeText(key.key, std::to_string(key.get(doc)));
  // A failing close gets the same message as a failing create.
  if (!file.close()) showSaveError(program, path);
}

void openDocument(Program& program) {
  // The reset comes before the requester, so an open that is cancelled or fails still leaves a
  // reset document, and the window is still laid out at the end.
  resetDocument(program);
  const std::string path = program.ui.openFileRequester("Open Document", "", kPattern, -1);
  KeyValueFile& file = program.keyValueFile;
  if (!path.empty() && file.open(path)) {
    readDocument(file, program.doc);
    file.close();
    showDocumentInControls(program);
    // Any nonzero type opens a sprite sheet; 0 opens an image series from the directory just read.
    if (program.doc.docType != 0) {
      openSpriteSheet(program, true);
    } else {
      openImageSeries(program, true, program.doc.sourceDirectory);
    }
  }
  relayoutWindow(program);
}

}  // namespace tessaly
