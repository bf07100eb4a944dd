/*
 * Turns a document's frames into the lines of a "[frames]" group and back. framesEdited compares
 * the frames with the sources opening gave, so that the section is written only when they differ.
 * savedFrames maps each frame to a sheet cell or a series file, and otherwise to pasted or empty;
 * frameSectionEntries writes one key line per frame. readFrameSection reverses this through
 * frameOfLine, and it counts each line it cannot take as damaged instead of failing the whole
 * file.
 */
#include "model/frame_list.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "files/path_text.h"
#include "model/section_text.h"

namespace tessaly {

namespace {

// frameSectionEntries writes these keys and frameOfLine matches them, so renaming one changes
// which saved files read back.
constexpr const char* kCell = "cell";
constexpr const char* kMirroredCell = "mirroredCell";
constexpr const char* kFile = "file";
constexpr const char* kMirroredFile = "mirroredFile";
constexpr const char* kEmpty = "empty";
constexpr const char* kPasted = "pasted";

// Only spaces and tabs count as blanks, and a value made only of blanks becomes empty: "  12 "
// gives "12".
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// True when name can only name a file inside the series folder: "walk.png" or "idle/01.png". A
// hostile document cannot point outside it: no absolute path (a separator, or a drive letter
// and a colon first, as in "C:\x.png" or "C:x.png"), no empty, "." or ".." part. A "\" counts as a
// separator here, as on other systems and in the program's own path text, even though a file name
// on this one may hold it.
bool namesFileInSeries(std::string_view name) {
  if (name.size() >= 2 && isAsciiLetter(name[0]) && name[1] == ':') return false;
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < name.size() && !isPathSeparator(name[end]))
      ++end;
    const std::string_view part = name.substr(start, end - start);
    // An empty name, a doubled separator ("a//b") and a trailing one ("idle/") each give an empty
    // part and are refused.
    if (part.empty() || part == "." || part == "..") return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
}

// The frame a line names, or nothing for a line that names nothing known.
std::optional<SavedFrame> frameOfLine(const KeyValueFile::Entry& line) {
  const auto is = [&line](const char* key) { return KeyValueFile::sameKey(line.key, key); };
  SavedFrame frame;
  // The value is trimmed first so that blanks around it are allowed; boundedNumber still refuses
  // anything else in it.
  const std::string value = trimmed(line.value);
  if (is(kCell) || is(kMirroredCell)) {
    // The cell must lie in 0 .. kMaxFrames - 1, so a line such as "cell = -1" or "cell = x" names
    // nothing.
    const std::optional<std::int32_t> cell = boundedNumber(value, 0, kMaxFrames - 1);
    if (!cell) return std::nullopt;
    frame.kind = SavedFrame::Kind::Cell;
    frame.cell = *cell;
    // Which of the two keys matched is what sets mirroring; the value itself is the same for both.
    frame.mirrored = is(kMirroredCell);
  } else if (is(kFile) || is(kMirroredFile)) {
    if (!namesFileInSeries(value)) return std::nullopt;
    frame.kind = SavedFrame::Kind::File;
    frame.file = value;
    frame.mirrored = is(kMirroredFile);
  } else if (is(kEmpty)) {
    // Empty and pasted lines ignore their value.
    frame.kind = SavedFrame::Kind::Empty;
  } else if (is(kPasted)) {
    frame.kind = SavedFrame::Kind::Pasted;
  } else {
    return std::nullopt;
  }
  return frame;
}

}  // namespace

bool framesEdited(const Document& doc) {
  // A document without openedSources counts as having opened none, so any frame at all makes it
  // edited.
  const std::size_t opened = doc.openedSources ? doc.openedSources->size() : 0;
  // A negative count, or a count different from the number of sources opened, means frames were
  // added or removed.
  if (doc.frameCount < 0 || static_cast<std::size_t>(doc.frameCount) != opened) return true;
  for (std::size_t i = 0; i < opened; ++i) {
    const FrameEntry& entry = doc.frames[i];
    // The comparison is by position, so a reordered frame, a mirrored frame or a changed source
    // each count as an edit.
    if (entry.mirrored || entry.source != (*doc.openedSources)[i]) return true;
  }
  return false;
}

std::vector<SavedFrame> savedFrames(const Document& doc) {
  std::vector<SavedFrame> frames;
  // The loop stops at the first index that doc.namesFrame refuses.
  for (std::int32_t i = 0; doc.namesFrame(i); ++i) {
    const FrameEntry& entry = doc.frames[static_cast<std::size_t>(i)];
    SavedFrame frame;
    frame.mirrored = entry.mirrored;
    // The series name is looked up before the kind is known; a File frame whose name is null falls
    // to the last branch.
    const std::string* file = doc.seriesFileName(entry.source.index);
    if (entry.source.kind == FrameSource::Kind::Cell) {
      frame.kind = SavedFrame::Kind::Cell;
      frame.cell = entry.source.index;
    } else if (entry.source.kind == FrameSource::Kind::File && file != nullptr) {
      frame.kind = SavedFrame::Kind::File;
      frame.file = *file;
    } else {
      // A frame whose source cannot be named again is written as pasted when it has an image and
      // as empty when it does not; its mirroring is dropped because neither line carries it.
      frame.kind = imageExists(entry.image) ? SavedFrame::Kind::Pasted : SavedFrame::Kind::Empty;
      frame.mirrored = false;
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

std::vector<KeyValueFile::Entry> frameSectionEntries(const std::vector<SavedFrame>& frames) {
  using Entry = KeyValueFile::Entry;
  std::vector<Entry> entries;
  entries.reserve(frames.size() + 1);
  // The group line comes first, so that the key lines after it belong to the section.
  entries.push_back({Entry::Kind::Group, kFrameSectionName, {}});
  for (const SavedFrame& frame : frames) {
    switch (frame.kind) {
      case SavedFrame::Kind::Cell:
        entries.push_back(
            {Entry::Kind::Key, frame.mirrored ? kMirroredCell : kCell, std::to_string(frame.cell)});
        break;
      case SavedFrame::Kind::File:
        entries.push_back({Entry::Kind::Key, frame.mirrored ? kMirroredFile : kFile, frame.file});
        break;
      case SavedFrame::Kind::Empty:
        entries.push_back({Entry::Kind::Key, kEmpty, {}});
        break;
      case SavedFrame::Kind::Pasted:
        entries.push_back({Entry::Kind::Key, kPasted, {}});
        break;
    }
  }
  return entries;
}

FrameList readFrameSection(const std::vector<KeyValueFile::Entry>& entries) {
  FrameList list;
  const auto section = KeyValueFile::group(entries, kFrameSectionName);
  // Without the section, present stays false and the list is empty with nothing damaged.
  if (!section) return list;
  list.present = true;
  for (const KeyValueFile::Entry& line : *section) {
    // Only key lines are frames; other entry kinds in the group are skipped and are not counted as
    // damaged.
    if (line.kind != KeyValueFile::Entry::Kind::Key) continue;
    const std::optional<SavedFrame> frame = frameOfLine(line);
    // Once kMaxFrames frames are taken, every further line counts as damaged, even a well-formed
    // one.
    if (frame && list.frames.size() < static_cast<std::size_t>(kMaxFrames)) {
      list.frames.push_back(*frame);
    } else {
      ++list.damaged;
    }
  }
  return list;
}

}  // namespace tessaly
