// Random sequences of user actions driven through the dispatch tables: menu items (also unknown
// ones), control events with extreme values, mouse events on both canvases far inside and outside,
// idle ticks, edits of tags and frame values, and random answers to every requester (cancel, good
// and damaged files, missing paths, a folder of mixed images, documents of random keys, tags and
// frame values). After every action the Document's invariants must hold, and an edit of the
// animation data or the delay must be undone and redone exactly; the sanitizer build adds that
// nothing is read outside an image.
//
// TESSALY_SEQUENCE_SEED adds one seed to the fixed ones; TESSALY_SEQUENCE_STEPS sets the number of
// actions per seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/animation_choice.h"
#include "app/commands/undo_commands.h"
#include "app/dispatch.h"
#include "app/document_reset.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/timeline_action.h"
#include "files/image_io.h"
#include "model/document.h"
#include "model/document_file.h"
#include "support/image_file_encoders.h"
#include "support/scripted_ui.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ScriptedUi;
using testing::TempDir;

constexpr std::uint64_t kDefaultStepsPerSeed = 10000;
const std::vector<std::uint64_t> kFixedSeeds{1, 2, 3, 20140416};

std::optional<std::uint64_t> environmentNumber(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*end != '\0') return std::nullopt;
  return value;
}

// ---------------------------------------------------------------------------------------------
// Invariants

std::string describeImage(const char* owner, const Image& image) {
  return std::string(owner) + " " + std::to_string(image.width) + "x" +
         std::to_string(image.height) + "x" + std::to_string(image.depth) + " holds " +
         std::to_string(image.pixels.size()) + " bytes";
}

// An image either has no picture or a whole one of 1..32767 pixels a side.
std::optional<std::string> brokenImage(const char* owner, const Image* image) {
  if (image == nullptr || image->pixels.empty()) return std::nullopt;
  const bool depthOk = image->depth == 24 || image->depth == 32;
  const bool sizeOk = image->width >= 1 && image->height >= 1 && image->width <= kMaxImageSide &&
                      image->height <= kMaxImageSide;
  if (!depthOk || !sizeOk ||
      image->pixels.size() != image->rowBytes() * static_cast<std::size_t>(image->height)) {
    return describeImage(owner, *image);
  }
  return std::nullopt;
}

std::optional<std::string> brokenCanvas(const char* name, const CanvasBuffer& canvas) {
  if (canvas.width < 1 || canvas.height < 1 ||
      canvas.rgb.size() != static_cast<std::size_t>(canvas.width) * canvas.height * 3) {
    return std::string(name) + " buffer " + std::to_string(canvas.width) + "x" +
           std::to_string(canvas.height) + " holds " + std::to_string(canvas.rgb.size()) + " bytes";
  }
  return std::nullopt;
}

// The first invariant of the program state that does not hold, or none.
std::optional<std::string> firstBrokenInvariant(const Program& program) {
  const Document& doc = program.doc;
  const std::size_t length = doc.frames.length();
  if (doc.frameCount < 0) return "frameCount " + std::to_string(doc.frameCount) + " below 0";
  if (length < 1) return std::string("frame table without entries");
  const auto frames = static_cast<std::size_t>(doc.frameCount);
  if (doc.frameCount == 0 && length != 1) {
    return "no frames but a table of " + std::to_string(length) + " entries";
  }
  if (doc.frameCount > 0 && length != frames && length != frames + 1) {
    return std::to_string(doc.frameCount) + " frames in a table of " + std::to_string(length);
  }
  if (doc.currentFrame < 0) return "currentFrame " + std::to_string(doc.currentFrame);
  if (doc.playing > 1 || doc.showGrid > 1) return std::string("a flag holds more than 1");

  // Every image is whole, and every frame names a source the document has.
  for (std::size_t i = 0; i < length; ++i) {
    const FrameEntry& entry = doc.frames[i];
    if (i >= frames && entry.image != nullptr) {
      return "entry " + std::to_string(i) + " past the frames holds an image";
    }
    if (auto broken = brokenImage("frame", entry.image.get())) return broken;
    const bool sourceOk =
        entry.source.kind == FrameSource::Kind::None ||
        (entry.source.kind == FrameSource::Kind::Cell && entry.source.index >= 0) ||
        (entry.source.kind == FrameSource::Kind::File &&
         doc.seriesFileName(entry.source.index) != nullptr);
    if (!sourceOk) return "frame " + std::to_string(i) + " names a source the document lacks";
  }
  for (const AnimationTag& tag : doc.tags.all()) {
    if (tag.first < 0 || tag.first > tag.last || tag.last >= doc.frameCount) {
      return "tag " + tag.name + " over frames " + std::to_string(tag.first) + " to " +
             std::to_string(tag.last) + " of " + std::to_string(doc.frameCount);
    }
  }
  if (!doc.selection.indices().empty() && !doc.namesFrame(doc.selection.indices().back())) {
    return "frame " + std::to_string(doc.selection.indices().back()) +
           " is chosen but there is no such frame";
  }
  if (!program.shell.play.tag.empty() && doc.tags.find(program.shell.play.tag) == nullptr) {
    return "the preview plays " + program.shell.play.tag + ", which is no tag";
  }
  if (doc.sheets.size() > 1) return std::to_string(doc.sheets.size()) + " source sheets";
  const int cursor = doc.sheets.currentIndex();
  if (doc.sheets.empty() ? cursor != -1
                         : cursor < 0 || cursor >= static_cast<int>(doc.sheets.size())) {
    return "sheet list cursor " + std::to_string(cursor);
  }
  for (std::size_t i = 0; i < doc.sheets.size(); ++i) {
    if (auto broken = brokenImage("sheet", doc.sheets[i].image.get())) return broken;
  }
  const std::pair<const char*, const SharedImage*> singles[] = {
      {"shadowSource", &doc.shadowSource},
      {"shadowScaled", &doc.shadowScaled},
      {"crossImage", &doc.crossImage},
      {"clipboardFrame", &doc.clipboardFrame}};
  for (const auto& [name, image] : singles) {
    if (auto broken = brokenImage(name, image->get())) return broken;
  }

  if (auto broken = brokenCanvas("preview canvas", program.previewCanvas)) return broken;
  if (auto broken = brokenCanvas("sheet canvas", program.sheetCanvas)) return broken;
  return std::nullopt;
}

// The window-side state that must follow the Document.
std::optional<std::string> firstBrokenWindowRule(const Program& program, const ScriptedUi& ui,
                                                 bool busy) {
  if (busy) return std::string("a command ended with the busy cursor still shown");
  const auto list = ui.controls.find(control::kSheetList);
  if (list != ui.controls.end()) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < program.doc.sheets.size(); ++i)
      names.push_back(program.doc.sheets[i].name);
    if (list->second.items != names) return std::string("list 10 does not show the sheet list");
  }
  const auto choice = ui.controls.find(control::kAnimationChoice);
  if (choice != ui.controls.end()) {
    std::vector<std::string> entries{kRangeEntry};
    int played = 0;
    for (const AnimationTag& tag : program.doc.tags.all()) {
      entries.push_back(tag.name);
      if (tag.name == program.shell.play.tag) played = static_cast<int>(entries.size()) - 1;
    }
    if (choice->second.items != entries) return std::string("list 42 does not show the tags");
    if (choice->second.value != played) return std::string("list 42 does not show what plays");
  }
  return std::nullopt;
}

// What undo and redo must put back of the animation data: the tags, the frames' own values and
// the delay.
struct AnimationState {
  explicit AnimationState(const Document& doc)
      : tags(doc.tags), delay(doc.previewDelay), frameCount(doc.frameCount) {
    for (std::int32_t i = 0; doc.namesFrame(i); ++i)
      values.push_back(doc.frames[static_cast<std::size_t>(i)].values);
  }
  bool operator==(const AnimationState&) const = default;

  AnimationTagList tags;
  std::vector<FrameValues> values;
  std::int16_t delay;
  std::int32_t frameCount;
};

// ---------------------------------------------------------------------------------------------
// Files the requesters answer with

Bytes rgbaSamples(int width, int height) {
  Bytes samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      samples.insert(samples.end(),
                     {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 8),
                      static_cast<std::uint8_t>((x / 16) * 60),
                      static_cast<std::uint8_t>(x % 3 == 0 ? 0 : 255 - y)});
    }
  }
  return samples;
}

Bytes pngFile(int width, int height) {
  testing::PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colourType = PNG_COLOR_TYPE_RGBA;
  picture.samples = rgbaSamples(width, height);
  return testing::encodePng(picture);
}

Bytes bmp24File(int width, int height) {
  std::vector<Bytes> rows;
  for (int y = height - 1; y >= 0; --y) {
    Bytes row;
    for (int x = 0; x < width; ++x) {
      row.insert(row.end(), {static_cast<std::uint8_t>(y * 9), static_cast<std::uint8_t>(x * 3),
                             static_cast<std::uint8_t>(200)});
    }
    rows.push_back(row);
  }
  testing::BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels = testing::bmpRows(rows);
  return testing::encodeBmp(picture);
}

Bytes jpegFile(int width, int height) {
  Bytes samples(static_cast<std::size_t>(width) * height * 3, 90);
  return testing::encodeJpeg(width, height, JCS_RGB, samples);
}

template <typename T>
const T& pick(std::mt19937_64& rng, const std::vector<T>& choices) {
  return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng)];
}

bool chance(std::mt19937_64& rng, double probability) {
  return std::bernoulli_distribution(probability)(rng);
}

// A document file of random keys: real keys and strangers, values of every shape, random case and
// spacing, comments and a group header. Sizes stay small enough that a step stays cheap.
std::string randomDocument(std::mt19937_64& rng, const std::string& root) {
  const std::vector<std::string> small{"-32768", "-500", "-1",  "0",    "1",     "10",    "255",
                                       "256",    "1000", "abc", " 12 ", "40000", "32767", ""};
  const std::vector<std::string> sizes{"-5", "0", "1", "8", "16", "32", "64", "100", "600", "x"};
  const std::vector<std::string> counts{"-1", "0", "1", "2", "4", "8", "255", "256"};
  const std::map<std::string, std::vector<std::string>> valuesByKey{
      {"directory",
       {root + "/mixed/", root + "/sheets/", root + "/emptydir/", root + "/nodir/", root + "/mixed",
        "", "relative/"}},
      {"file$",
       {root + "/sheets/good.png", root + "/sheets/good.bmp", root + "/sheets/damaged.png",
        root + "/sheets/missing.png", root + "/mixed/a.png", ""}},
      {"type", {"0", "1", "2", "255", "-1"}},
      {"FrameW", {"0", "-1", "1", "8", "16", "32", "64", "100", "2048", "abc"}},
      {"FrameH", {"0", "-1", "1", "8", "16", "32", "64", "100", "2048", "abc"}},
      {"width", sizes},
      {"height", sizes},
      {"ExportW", sizes},
      {"ExportH", sizes},
      {"col", counts},
      {"frame", counts},
      {"shadoSize", {"-100", "0", "1", "50", "100", "200", "300"}},
  };
  std::vector<std::string> keys{"directory", "file$",   "col",      "frame",      "width",
                                "height",    "x",       "y",        "alpha",      "type",
                                "FrameW",    "FrameH",  "shadow",   "shadoAlpha", "shadoSize",
                                "shadoX",    "shadoY",  "centreX0", "centreY0",   "BBoxX0",
                                "BBoxY0",    "BBoxX1",  "BBoxY1",   "ExportW",    "ExportH",
                                "ExportBG",  "ExportX", "ExportY",  "colour",     "frames"};
  std::shuffle(keys.begin(), keys.end(), rng);

  std::string text = chance(rng, 0.8) ? "\xEF\xBB\xBF\r\n" : "";
  for (std::string key : keys) {
    if (chance(rng, 0.2)) continue;
    const auto special = valuesByKey.find(key);
    const std::string value = pick(rng, special != valuesByKey.end() ? special->second : small);
    if (chance(rng, 0.2)) {
      for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    text += key + (chance(rng, 0.5) ? " = " : "=") + value + (chance(rng, 0.9) ? "\r\n" : "\n");
    if (chance(rng, 0.05)) text += "; a comment = 7\r\n";
    if (chance(rng, 0.02)) text += "[group]\r\n";
  }
  // Tags and frame values over frames that may or may not be there, some lines damaged.
  if (chance(rng, 0.6)) {
    const std::vector<std::string> delays{"0", "1", "30", "1000", "32767", "40000", "x"};
    const std::vector<std::string> tags{"0 1 forward 0 idle",    "2 5 pingpong 2 walk",
                                        "6 9 reverse 1 run",     "3 3 pingpong 0 one",
                                        "1 4 forward 0 overlap", "8 2 forward 0 backwards",
                                        "0 0 sideways 0 bad"};
    text += "[animations]\r\n";
    if (chance(rng, 0.5)) text += "delay = " + pick(rng, delays) + "\r\n";
    for (int i = std::uniform_int_distribution<int>(0, 4)(rng); i > 0; --i)
      text += "tag = " + pick(rng, tags) + "\r\n";
  }
  if (chance(rng, 0.5)) {
    const std::vector<std::string> frames{"0 80 - -",        "1 - 16,60 -", "2 1 - 2,4,28,31",
                                          "5 65535 -3,-3 -", "12 40 - -",   "3 0 - -"};
    text += "[frameValues]\r\n";
    for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i)
      text += "frame = " + pick(rng, frames) + "\r\n";
  }
  return text;
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::map<std::string, Bytes> snapshotFiles(const fs::path& directory) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().string()] =
        Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// A document file holding every stored key, as a save writes it.
bool isWholeDocument(const std::string& path) {
  Document doc;
  DocumentFileExtras extras;
  return readDocumentFile(path, doc, &extras) && extras.knownKeys == 28;
}

// The fixture tree of one run; every requester answer points into it.
struct Fixtures {
  explicit Fixtures(std::mt19937_64& rng) {
    const fs::path root = dir.path();
    for (const char* sub :
         {"sheets", "mixed", "mixed/sub.png", "emptydir", "docs", "out", "out/dir.anf",
          "out/dir.png", "out/dir.gif", "anim/idle", "anim/walk left"}) {
      fs::create_directories(root / sub);
    }
    const Bytes goodPng = pngFile(64, 64);
    testing::writeFile((root / "sheets/good.png").string(), goodPng);
    testing::writeFile((root / "sheets/good.bmp").string(), bmp24File(64, 48));
    testing::writeFile((root / "sheets/damaged.png").string(),
                       Bytes(goodPng.begin(), goodPng.begin() + goodPng.size() / 2));
    writeText(root / "sheets/text.png", "not a picture\n");
    writeText(root / "sheets/empty.png", "");

    testing::writeFile((root / "mixed/a.png").string(), pngFile(16, 16));
    testing::writeFile((root / "mixed/b.bmp").string(), bmp24File(8, 12));
    testing::writeFile((root / "mixed/c.jpg").string(), jpegFile(10, 10));
    testing::writeFile((root / "mixed/d.jpeg").string(), jpegFile(12, 6));
    testing::writeFile((root / "mixed/e.PNG").string(), pngFile(4, 4));
    testing::writeFile((root / "mixed/f.png").string(),
                       Bytes(goodPng.begin(), goodPng.begin() + 60));
    testing::writeFile((root / "mixed/z10.png").string(), pngFile(32, 8));
    testing::writeFile((root / "mixed/z2.png").string(), pngFile(4, 4));
    writeText(root / "mixed/notes.txt", "frames\n");
    // A folder of subfolders: one series, a tag per subfolder.
    testing::writeFile((root / "anim/idle/1.png").string(), pngFile(16, 16));
    testing::writeFile((root / "anim/idle/2.png").string(), pngFile(16, 8));
    testing::writeFile((root / "anim/walk left/1.png").string(), pngFile(8, 16));

    for (int i = 0; i < 6; ++i) {
      writeText(root / ("docs/random" + std::to_string(i) + ".anf"),
                randomDocument(rng, root.string()));
    }
    testing::writeFile((root / "docs/binary.anf").string(), goodPng);
    fs::create_symlink("/dev/full", root / "out/full.anf");
    fs::create_symlink("/dev/full", root / "out/full.png");

    const auto under = [&root](std::initializer_list<const char*> names) {
      std::vector<std::string> paths;
      for (const char* name : names)
        paths.push_back(*name ? (root / name).string() : "");
      return paths;
    };
    // Good files come up more often than the others, so that most runs hold frames.
    imageAnswers =
        under({"sheets/good.png", "sheets/good.png", "sheets/good.png", "sheets/good.bmp",
               "sheets/good.bmp", "sheets/damaged.png", "sheets/text.png", "sheets/empty.png",
               "sheets/missing.png", "sheets", "mixed/a.png", ""});
    seriesAnswers = under({"mixed/a.png", "mixed/a.png", "mixed/a.png", "mixed/anything",
                           "sheets/good.png", "emptydir/x.png", "nodir/x.png", ""});
    seriesAnswers.push_back("x.png");  // no directory part
    folderAnswers = under({"anim/", "anim/", "mixed/", "emptydir/", "nodir/", ""});
    documentAnswers = under({"docs/random0.anf", "docs/random1.anf", "docs/random2.anf",
                             "docs/random3.anf", "docs/random4.anf", "docs/random5.anf",
                             "docs/binary.anf", "docs/missing.anf", "out/doc.anf", "sheets", ""});
    documentSaveAnswers =
        under({"out/doc", "out/doc.anf", "out/dir.anf", "out/nodir/doc", "out/full.anf", ""});
    exportAnswers =
        under({"out/sheet", "out/sheet.png", "out/dir.png", "out/nodir/sheet", "out/full.png", ""});
    animationAnswers = under(
        {"out/anim.gif", "out/anim.webp", "out/anim.png", "out/nodir/anim.gif", "out/dir.gif", ""});
    textAnswers = {"",     "16",  "8",           "32",   "64",   "abc",   "0",
                   "-8",   "$10", "%1000",       "2049", " 4",   "48px",  "1",
                   "2048", "+12", "99999999999", "walk", " run", "65535", "65536"};
    outNames = {"doc.anf",     "dir.anf",   "full.anf",       "sheet.png",
                "dir.png",     "full.png",  "sheet.json",     "sheet.tres",
                "sheet.atlas", "sheet.css", "sheet.png.meta", "sheet.xml",
                "sheet.plist", "anim.gif",  "anim.webp",      "dir.gif"};
    inputs = snapshotFiles(root / "sheets");
    inputs.merge(snapshotFiles(root / "mixed"));
    inputs.merge(snapshotFiles(root / "docs"));
  }

  // A file the commands left in out/ that no answer named: a temporary file left behind.
  std::optional<std::string> strayOutput() const {
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "out")) {
      const std::string name = entry.path().filename().string();
      if (entry.path().parent_path() != dir.path() / "out" ||
          std::find(outNames.begin(), outNames.end(), name) == outNames.end()) {
        return entry.path().string();
      }
    }
    return std::nullopt;
  }

  // An input file that changed or disappeared: the program wrote where nobody asked it to.
  std::optional<std::string> changedInput() const {
    std::map<std::string, Bytes> now = snapshotFiles(dir.path() / "sheets");
    now.merge(snapshotFiles(dir.path() / "mixed"));
    now.merge(snapshotFiles(dir.path() / "docs"));
    for (const auto& [path, bytes] : inputs) {
      const auto found = now.find(path);
      if (found != now.end() && found->second == bytes) continue;
      // Save document writes an opened document back to its own file: whole, never damaged.
      if (found != now.end() && path.ends_with(".anf") && isWholeDocument(path)) continue;
      return path;
    }
    return std::nullopt;
  }

  TempDir dir;
  std::vector<std::string> imageAnswers;
  std::vector<std::string> seriesAnswers;
  std::vector<std::string> folderAnswers;
  std::vector<std::string> documentAnswers;
  std::vector<std::string> documentSaveAnswers;
  std::vector<std::string> exportAnswers;
  std::vector<std::string> animationAnswers;
  std::vector<std::string> textAnswers;
  std::vector<std::string> outNames;
  std::map<std::string, Bytes> inputs;
};

// A window whose requesters answer at random from the fixtures: an open requester mostly with an
// answer meant for it, sometimes with one meant for another.
const std::vector<SaveChoice> kSaveChoices{SaveChoice::Save, SaveChoice::Discard,
                                           SaveChoice::Cancel};

class RandomUi : public ScriptedUi {
 public:
  RandomUi(std::mt19937_64& rng, const Fixtures& fixtures) : rng_(rng), fixtures_(fixtures) {}

  std::optional<std::string> fileRequester(FileRequest request, const std::string& title,
                                           const std::string&, const std::string&) override {
    switch (request) {
      case FileRequest::Open:
        return answer(title == "Open Document" ? fixtures_.documentAnswers
                                               : fixtures_.imageAnswers);
      case FileRequest::OpenFiles:
        return answer(fixtures_.seriesAnswers);
      case FileRequest::Folder:
        return answer(fixtures_.folderAnswers);
      case FileRequest::Save:
        break;
    }
    // Only into out/: the input files must stay as they were.
    savedSomething = true;
    return pick(rng_, title == "Save Document"      ? fixtures_.documentSaveAnswers
                      : title == "Export animation" ? fixtures_.animationAnswers
                                                    : fixtures_.exportAnswers);
  }
  std::optional<std::string> textRequester(const std::string&, const std::string&,
                                           const std::string&) override {
    return pick(rng_, fixtures_.textAnswers);
  }
  // The atlas data format, or a cancel.
  std::optional<int> choiceRequester(const std::string&, const std::string&,
                                     const std::vector<std::string>& choices, int) override {
    if (choices.empty() || chance(rng_, 0.1)) return std::nullopt;
    return std::uniform_int_distribution<int>(0, int(choices.size()) - 1)(rng_);
  }
  // Settings of any layout and format for a page among the export answers, or a cancel.
  std::optional<AtlasSettings> atlasRequester(const std::string&, const AtlasSettings& current,
                                              const AtlasPreview& preview) override {
    if (chance(rng_, 0.1)) return std::nullopt;
    AtlasSettings settings = current;
    settings.format =
        pick(rng_, std::vector<AtlasFormat>(std::begin(kAtlasFormats), std::end(kAtlasFormats)));
    settings.layout = pick(rng_, std::vector<AtlasSettingsLayout>{AtlasSettingsLayout::Sheet,
                                                                  AtlasSettingsLayout::Grid,
                                                                  AtlasSettingsLayout::MaxRects});
    settings.trim = chance(rng_, 0.5);
    settings.dedupe = chance(rng_, 0.5);
    settings.pageFile = pick(rng_, fixtures_.exportAnswers);
    settings.dataFile.clear();
    preview(settings);
    savedSomething = true;
    return settings;
  }
  void messageBox(const std::string&, const std::string&) override { ++messageCount; }
  SaveChoice askToSave(const std::string&, const std::string&) override {
    return pick(rng_, kSaveChoices);
  }
  void setBusy(bool isBusy) override { busy = isBusy; }

  bool busy = false;
  bool savedSomething = false;
  std::uint64_t messageCount = 0;

 private:
  std::string answer(const std::vector<std::string>& meant) {
    if (!chance(rng_, 0.1)) return pick(rng_, meant);
    return pick(rng_, chance(rng_, 0.5) ? fixtures_.imageAnswers : fixtures_.documentAnswers);
  }

  std::mt19937_64& rng_;
  const Fixtures& fixtures_;
};

// One run of the program, as from start-up.
struct ProgramRun {
  ProgramRun(std::mt19937_64& rng, const Fixtures& fixtures) : ui(rng, fixtures) {
    ui.addWindowControls();
    initialiseDocument(program);
  }
  RandomUi ui;
  Program program{ui};
};

// ---------------------------------------------------------------------------------------------
// Actions

// The open commands twice, so that most runs hold frames.
const std::vector<int> kMenuItems{0, 1, 1, 3, 3, 4, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 18, 20,
                                  // Undo, Redo, Save document as, the zoom, Export Atlas,
                                  // Open Folder of Images, Export Animation, and the recent
                                  // documents
                                  21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 29, 30, 100, 101, 102,
                                  // Paste Before Current Frame, Onion Skin, Select All Frames
                                  31, 33, 34,
                                  // no such item
                                  -1, 2, 5, 7, 9, 17, 19, 35, 99, 108};
const std::vector<int> kControlIds{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,  14,
                                   15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28, 29,  30,
                                   31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 42, 43, -1, 1000};
const std::vector<int> kExtremeValues{-500, 0, 1, 10000, 65535, -32768, 255, 256, -1, 2, 40000};

// A value the user could give control id, or one far past what its control allows. Values that
// make pictures large stay moderate so a step stays cheap: the frame size (the preview canvas
// follows it), the shadow size and the export size; ExtremeValues takes the last two to the top.
int controlValueFor(std::mt19937_64& rng, int id) {
  switch (id) {
    case control::kFrameW:
    case control::kFrameH:
      return pick(rng, std::vector<int>{-500, -32768, 65535, -1, 0, 1, 2, 8, 16, 32, 48, 64, 256});
    case control::kShadowSize:
      return pick(rng, std::vector<int>{-500, -32768, 65535, -1, 0, 1, 50, 100, 150, 255, 256});
    case control::kExportW:
    case control::kExportH:
      return pick(rng, std::vector<int>{-500, -32768, -1, 0, 1, 15, 16, 64, 255, 256, 65535});
    case control::kExportMode:
      return pick(rng, std::vector<int>{0, 0, 0, 1, 2, -1, 3, 255});
    case control::kSheetList:
    case control::kCentreMode:
    case control::kAnimationChoice:
      return pick(rng, std::vector<int>{-1, 0, 0, 1, 2, 5});
    default:
      break;
  }
  if (chance(rng, 0.5)) return pick(rng, kExtremeValues);
  return std::uniform_int_distribution<int>(-20, 300)(rng);
}

// A canvas position: inside the drawing area, just outside it, or far away.
int mousePosition(std::mt19937_64& rng, int size) {
  switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0:
      return std::uniform_int_distribution<int>(-40, -1)(rng);
    case 1:
      return std::uniform_int_distribution<int>(size, size + 40)(rng);
    case 2:
      return pick(rng, std::vector<int>{-100000, 100000, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max(), 32768, -32769});
    default:
      return std::uniform_int_distribution<int>(0, std::max(0, size - 1))(rng);
  }
}

struct Totals {
  std::uint64_t seeds = 0;
  std::uint64_t steps = 0;
  std::uint64_t idleTicks = 0;
  std::uint64_t checks = 0;
  std::uint64_t messages = 0;
  std::uint64_t restarts = 0;
  std::uint64_t stepsWithFrames = 0;  // shows that the runs reach loaded documents
  std::uint64_t animationEdits = 0;   // edits of the animation data undone and redone
  std::int32_t mostFrames = 0;
};

class SequenceRun {
 public:
  SequenceRun(std::uint64_t seed, Totals& totals)
      : seed_(seed), rng_(seed), fixtures_(rng_), totals_(totals) {
    run_ = std::make_unique<ProgramRun>(rng_, fixtures_);
  }

  // Runs steps actions; false (with a test failure naming the seed, the step and the last
  // actions) at the first broken invariant.
  bool run(std::uint64_t steps) {
    for (std::uint64_t step = 0; step < steps; ++step) {
      const bool wasSaving = act();
      ++totals_.steps;
      const std::int32_t frames = run_->program.doc.frameCount;
      if (frames > 0) ++totals_.stepsWithFrames;
      totals_.mostFrames = std::max(totals_.mostFrames, frames);
      if (auto broken = check(wasSaving)) {
        ADD_FAILURE() << "seed " << seed_ << ", step " << step << ": " << *broken
                      << "\nlast actions:\n"
                      << history();
        return false;
      }
      if (run_->program.shell.quitRequested) {
        totals_.messages += run_->ui.messageCount;
        run_ = std::make_unique<ProgramRun>(rng_, fixtures_);
        ++totals_.restarts;
      }
    }
    totals_.messages += run_->ui.messageCount;
    if (auto changed = fixtures_.changedInput()) {
      ADD_FAILURE() << "seed " << seed_ << ": input file changed: " << *changed;
      return false;
    }
    return true;
  }

 private:
  // One action; true when it may have written files.
  bool act() {
    Program& program = run_->program;
    RandomUi& ui = run_->ui;
    ui.savedSomething = false;
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng_);
    if (kind < 12) {
      const int item = pick(rng_, kMenuItems);
      // Quitting ends a run: make it rare so runs are long.
      if (item == menu::kQuit && !chance(rng_, 0.2)) return false;
      remember("menu " + std::to_string(item));
      runMenuCommand(program, item);
    } else if (kind < 52) {
      const int id = pick(rng_, kControlIds);
      const int value = controlValueFor(rng_, id);
      remember("control " + std::to_string(id) + " = " + std::to_string(value));
      ui.userSets(id, value);
      handleControlEvent(program, ControlEvent{id});
    } else if (kind < 60) {
      editAnimation();
    } else if (kind < 88) {
      ControlEvent event;
      event.id = chance(rng_, 0.5) ? control::kPreviewCanvas : control::kSheetCanvas;
      const CanvasBuffer& canvas = *program.canvas(event.id);
      event.mouse =
          pick(rng_, std::vector<MouseAction>{MouseAction::LeftPress, MouseAction::RightPress,
                                              MouseAction::Move, MouseAction::None});
      event.mx = mousePosition(rng_, canvas.width);
      event.my = mousePosition(rng_, canvas.height);
      event.leftHeld = chance(rng_, 0.5);
      event.rightHeld = chance(rng_, 0.5);
      remember("mouse on " + std::to_string(event.id) + " kind " +
               std::to_string(static_cast<int>(event.mouse)) + " at " + std::to_string(event.mx) +
               "," + std::to_string(event.my) + (event.leftHeld ? " L" : "") +
               (event.rightHeld ? " R" : ""));
      handleControlEvent(program, event);
    } else {
      const int ticks = std::uniform_int_distribution<int>(1, 40)(rng_);
      remember("idle x" + std::to_string(ticks));
      for (int i = 0; i < ticks; ++i) {
        idleStep(program);
        ++totals_.idleTicks;
        ++totals_.checks;
        if (firstBrokenInvariant(program)) break;  // reported by the check after the action
      }
    }
    return ui.savedSomething;
  }

  // A tag as an edit could ask for: names that may be taken, frames that may be missing or
  // taken, directions and repeat counts that may be out of bounds (the model refuses those).
  AnimationTag randomTag() {
    const std::int32_t frames = run_->program.doc.frameCount;
    AnimationTag tag;
    tag.name = pick(rng_, std::vector<std::string>{"walk", "run", "idle", "jump left", "x"});
    tag.first = std::uniform_int_distribution<std::int32_t>(-2, frames + 1)(rng_);
    tag.last = tag.first + std::uniform_int_distribution<std::int32_t>(-1, 4)(rng_);
    tag.direction = narrow<PlayDirection>(std::uniform_int_distribution<int>(0, 3)(rng_));
    tag.repeat =
        pick(rng_, std::vector<std::int32_t>{0, 0, 1, 2, 3, kMaxTagRepeat, kMaxTagRepeat + 1, -1});
    return tag;
  }

  static std::string describe(const AnimationTag& tag) {
    return tag.name + " " + std::to_string(tag.first) + ".." + std::to_string(tag.last) + " dir " +
           std::to_string(static_cast<int>(tag.direction)) + " repeat " +
           std::to_string(tag.repeat);
  }

  // Frame values as an edit sets them, each value left to the document or its own.
  FrameValues randomValues() {
    FrameValues values;
    if (chance(rng_, 0.6)) {
      values.durationMs =
          pick(rng_, std::vector<std::int32_t>{1, 2, 16, 80, 1000, kMaxFrameDurationMs});
    }
    if (chance(rng_, 0.3)) values.pivot = FramePoint{-3, 40};
    if (chance(rng_, 0.3)) values.hitbox = FrameBox{2, 4, -28, 31};
    return values;
  }

  // An edit of the animation data as a command would make it (one undo step, after which the
  // window follows the tags), or a change of the delay spin, after a change of the animation
  // played or not. The step it made is then undone and redone, which must give back both states
  // exactly; the step is ended first so that the delay's changes do not join an earlier one.
  void editAnimation() {
    Program& program = run_->program;
    Document& doc = program.doc;
    const AnimationState before(doc);
    program.history.endMerge();
    const auto edit = [&](const std::string& label, const std::function<void()>& work) {
      recordEdit(program, label, 0, work);
      showAnimationChoice(program);
      showDocumentStatus(program);
    };
    const std::vector<AnimationTag> tags = doc.tags.all();
    const std::string taken = tags.empty() ? "none" : pick(rng_, tags).name;
    switch (std::uniform_int_distribution<int>(0, 7)(rng_)) {
      case 0: {
        const AnimationTag tag = randomTag();
        remember("add tag " + describe(tag));
        edit("Add tag", [&] { doc.tags.add(tag, doc.frameCount); });
        break;
      }
      case 1: {
        const AnimationTag tag = randomTag();
        remember("replace tag " + taken + " by " + describe(tag));
        edit("Change tag", [&] { doc.tags.replace(taken, tag, doc.frameCount); });
        break;
      }
      case 2:
        remember("remove tag " + taken);
        edit("Remove tag", [&] { doc.tags.remove(taken); });
        break;
      case 3: {
        const std::int32_t frame =
            std::uniform_int_distribution<std::int32_t>(-1, doc.frameCount)(rng_);
        const FrameValues values = randomValues();
        remember("values of frame " + std::to_string(frame));
        edit("Frame values", [&] {
          if (doc.namesFrame(frame)) doc.frames[static_cast<std::size_t>(frame)].values = values;
        });
        break;
      }
      case 4:
      case 5: {
        if (chance(rng_, 0.5)) {
          const int entry =
              std::uniform_int_distribution<int>(-1, static_cast<int>(tags.size()) + 1)(rng_);
          remember("animation " + std::to_string(entry));
          run_->ui.userSets(control::kAnimationChoice, entry);
          handleControlEvent(program, ControlEvent{control::kAnimationChoice});
        }
        const int delay = controlValueFor(rng_, control::kPreviewDelay);
        remember("delay " + std::to_string(delay));
        run_->ui.userSets(control::kPreviewDelay, delay);
        handleControlEvent(program, ControlEvent{control::kPreviewDelay});
        break;
      }
      case 6:
      case 7: {
        // What the timeline strip asks for, on frames and places that may not exist.
        TimelineAction action;
        action.kind = narrow<TimelineAction::Kind>(std::uniform_int_distribution<int>(0, 9)(rng_));
        action.frame = std::uniform_int_distribution<std::int32_t>(-1, doc.frameCount)(rng_);
        action.how = narrow<SelectHow>(std::uniform_int_distribution<int>(0, 2)(rng_));
        action.place = std::uniform_int_distribution<std::int32_t>(-1, doc.frameCount + 1)(rng_);
        action.step = chance(rng_, 0.5) ? -1 : 1;
        action.tag = taken;
        action.direction = narrow<PlayDirection>(std::uniform_int_distribution<int>(0, 2)(rng_));
        if (chance(rng_, 0.5)) action.paths = {pick(rng_, fixtures_.imageAnswers)};
        remember("timeline " + std::to_string(static_cast<int>(action.kind)) + " frame " +
                 std::to_string(action.frame) + " how " +
                 std::to_string(static_cast<int>(action.how)) + " place " +
                 std::to_string(action.place) + " step " + std::to_string(action.step) + " tag " +
                 action.tag);
        runTimelineAction(program, action);
        break;
      }
    }
    const AnimationState after(doc);
    if (after == before) return;
    ++totals_.animationEdits;
    runMenuCommand(program, menu::kUndo);
    if (!(AnimationState(doc) == before)) undoFault_ = "undo did not give back the animation data";
    runMenuCommand(program, menu::kRedo);
    if (!(AnimationState(doc) == after)) undoFault_ = "redo did not give back the animation data";
  }

  std::optional<std::string> check(bool wasSaving) {
    ++totals_.checks;
    if (auto fault = std::exchange(undoFault_, std::nullopt)) return fault;
    const ProgramRun& current = *run_;
    if (auto broken = firstBrokenInvariant(current.program)) return broken;
    if (auto broken = firstBrokenWindowRule(current.program, current.ui, current.ui.busy)) {
      return broken;
    }
    if (wasSaving) {
      if (auto stray = fixtures_.strayOutput()) return "file left behind: " + *stray;
    }
    return std::nullopt;
  }

  void remember(std::string action) {
    recent_.push_back(std::move(action));
    if (recent_.size() > 25) recent_.pop_front();
  }

  std::string history() const {
    std::string text;
    for (const std::string& action : recent_)
      text += "  " + action + "\n";
    return text;
  }

  std::uint64_t seed_;
  std::mt19937_64 rng_;
  Fixtures fixtures_;
  Totals& totals_;
  std::unique_ptr<ProgramRun> run_;
  std::deque<std::string> recent_;
  std::optional<std::string> undoFault_;
};

TEST(RandomSequences, KeepTheDocumentSound) {
  std::vector<std::uint64_t> seeds = kFixedSeeds;
  if (auto extra = environmentNumber("TESSALY_SEQUENCE_SEED")) seeds.push_back(*extra);
  const std::uint64_t steps =
      environmentNumber("TESSALY_SEQUENCE_STEPS").value_or(kDefaultStepsPerSeed);

  Totals totals;
  for (std::uint64_t seed : seeds) {
    SequenceRun run(seed, totals);
    ++totals.seeds;
    if (!run.run(steps)) break;
  }
  std::printf(
      "random sequences: %llu seeds, %llu actions, %llu idle ticks, %llu invariant "
      "checks, %llu messages, %llu restarts after Quit; %llu actions with frames, at most %d "
      "frames; %llu edits of the animation data undone and redone\n",
      static_cast<unsigned long long>(totals.seeds), static_cast<unsigned long long>(totals.steps),
      static_cast<unsigned long long>(totals.idleTicks),
      static_cast<unsigned long long>(totals.checks),
      static_cast<unsigned long long>(totals.messages),
      static_cast<unsigned long long>(totals.restarts),
      static_cast<unsigned long long>(totals.stepsWithFrames), totals.mostFrames,
      static_cast<unsigned long long>(totals.animationEdits));
}

// The values the random runs keep moderate because they make big pictures, one step each on a
// program holding 16 frames: a shadow of 10000 percent and an export resized to 2048 x 2048.
TEST(ExtremeValues, BigPicturesStaySound) {
  TempDir dir;
  testing::writeFile(dir.file("sheet.png"), pngFile(64, 64));
  const std::string exported = dir.file("big.png");
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> controls;
    bool exports;
  } cases[] = {
      {"shadow of 10000 percent",
       {{control::kShowShadow, 1}, {control::kShadowSize, 10000}},
       false},
      {"export resized to 65535",
       {{control::kExportMode, 2}, {control::kExportW, 65535}, {control::kExportH, 65535}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestProgram test;
    test.ui.textAnswers = {"16", "16"};
    test.ui.openAnswers = {dir.file("sheet.png")};
    runMenuCommand(test.program, menu::kOpenSpriteSheet);
    ASSERT_EQ(test.doc.frameCount, 16);
    for (const auto& [id, value] : c.controls) {
      test.ui.userSets(id, value);
      handleControlEvent(test.program, ControlEvent{id});
    }
    if (c.exports) {
      test.ui.saveAnswers = {exported};
      runMenuCommand(test.program, menu::kExport);
      const ImageHandle written = loadImage(exported);
      ASSERT_TRUE(written);
      EXPECT_EQ(written->width, 2048);
      EXPECT_EQ(written->height, 2048);
    } else {
      EXPECT_EQ(widthOf(test.doc.shadowScaled), test.doc.shadowSourceW * 100);
    }
    EXPECT_EQ(firstBrokenInvariant(test.program), std::nullopt);
  }
}

// The checker itself: each of these broken states must be reported.
TEST(RandomSequences, CheckerReportsBrokenStates) {
  const struct {
    const char* name;
    void (*breakIt)(Program&);
    void (*repair)(Program&);
  } cases[] = {
      {"negative frame count", [](Program& p) { p.doc.frameCount = -1; }, nullptr},
      {"frames beyond the table", [](Program& p) { p.doc.frameCount = 3; }, nullptr},
      {"table two longer than the frames",
       [](Program& p) {
         p.doc.frameCount = 1;
         p.doc.frames.resize(3);
       },
       nullptr},
      {"negative current frame", [](Program& p) { p.doc.currentFrame = -1; }, nullptr},
      {"a chosen frame past the frames", [](Program& p) { p.doc.selection.selectOnly(0); },
       nullptr},
      {"image in the spare entry",
       [](Program& p) {
         p.doc.frames.resize(2);
         p.doc.frameCount = 1;
         p.doc.frames[1].image = testing::makeImage(2, 2, 32, 0);
       },
       nullptr},
      {"pixels of the wrong size",
       [](Program& p) {
         ImageHandle image = testing::makeImage(4, 4, 32, 0);
         image->width = 5;
         p.doc.clipboardFrame = std::move(image);
       },
       nullptr},
      {"a file source past the series files",
       [](Program& p) {
         p.doc.frames.resize(1);
         p.doc.frameCount = 1;
         p.doc.frames[0].source = FrameSource{FrameSource::Kind::File, 3};
       },
       nullptr},
      {"canvas buffer of the wrong size", [](Program& p) { p.sheetCanvas.rgb.pop_back(); },
       nullptr},
  };
  for (const auto& c : cases) {
    testing::TestProgram test;
    ASSERT_TRUE(test.doc.shadowSource) << "the default shadow did not load";
    ASSERT_EQ(firstBrokenInvariant(test.program), std::nullopt);
    c.breakIt(test.program);
    EXPECT_NE(firstBrokenInvariant(test.program), std::nullopt) << c.name;
    if (c.repair != nullptr) c.repair(test.program);
  }
}

}  // namespace
}  // namespace tessaly
