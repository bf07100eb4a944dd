/*
 * Keeps a settings file as a list of Entry records between open or create and close. open reads
 * the whole file at once, capped at kLargestFile, and parse turns its bytes into entries, which
 * readText and readInteger search only up to the first group header. writeText and writeEntries
 * change entries_ in memory and set modified_; close composes the text and writes it through
 * replacement_, begun by create or, for an opened file, by startSave at close. Every path through
 * close ends in forget, so the object can be opened again.
 */
#include "files/key_value_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "files/text_encoding.h"
#include "files/whole_file.h"

namespace tessaly {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A document lists 28 keys and, for at most 65,536 frames, a line per frame, per tag and per
// frame with values of its own; a larger file is not one, and reading it would only exhaust
// memory.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{16} << 20;
// parse stops taking lines once it holds this many entries, whatever the file's size.
constexpr std::size_t kMostEntries = 262144;
constexpr std::string_view kBlanks = " \t";

std::string_view trimStart(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

std::string_view trimEnd(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Example: "  Width =  640 " gives key "Width" and value "640 ", the value keeping its trailing
// blanks until readText trims them; "; note" gives a comment "note". Blank lines leave no entry.
void parseLine(std::string_view line, std::vector<KeyValueFile::Entry>& entries) {
  using Kind = KeyValueFile::Entry::Kind;
  line = trimStart(line);
  if (line.empty()) return;
  if (line.front() == ';') {
    std::string_view text = line.substr(1);
    // Only one space goes, the one compose writes after ';', so a comment keeps its own
    // indentation through a save.
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    entries.push_back({Kind::Comment, std::string(text), {}});
  } else if (line.front() == '[') {
    const std::size_t close = line.find(']', 1);
    const std::string_view name =
        close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
    entries.push_back({Kind::Group, std::string(name), {}});
  } else {
    // The first '=' splits, so "a = b=c" gives key "a" and value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;  // not a key line: skipped
    entries.push_back({Kind::Key, std::string(trimEnd(line.substr(0, equals))),
                       std::string(trimStart(line.substr(equals + 1)))});
  }
}

// Only ASCII letters fold, so the bytes of multi-byte UTF-8 characters compare as they are,
// whatever the locale.
char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool keysMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// The first match wins among duplicate keys; the scan ends at the first group header, so keys in
// groups are never returned, and -1 means none.
std::ptrdiff_t indexOfKey(const std::vector<KeyValueFile::Entry>& entries, std::string_view key) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].kind == KeyValueFile::Entry::Kind::Group) break;
    if (entries[i].kind == KeyValueFile::Entry::Kind::Key && keysMatch(entries[i].key, key)) {
      return static_cast<std::ptrdiff_t>(i);
    }
  }
  return -1;
}

std::string failureText(const FileReadFailure& failure) {
  using Kind = FileReadFailure::Kind;
  switch (failure.kind) {
    case Kind::Folder:
      return "a folder, not a file";
    case Kind::NotRegular:
      return "not a regular file";
    case Kind::TooLarge:
      return "larger than 16 MiB, too large for a document";
    case Kind::OutOfMemory:
      return "not enough memory";
    case Kind::None:
    case Kind::CannotOpen:
    case Kind::ReadFailed:
      break;
  }
  // Kinds without a line of their own fall to the system's text for systemError.
  return std::strerror(failure.systemError);
}

}  // namespace

KeyValueFile::~KeyValueFile() {
  forget();
}

bool KeyValueFile::create(const std::string& path) {
  close();
  // isOpen_ is set only once the temporary file exists, so a failed create leaves the object
  // closed with failure_ saying why.
  if (!startSave(path)) return false;
  isOpen_ = true;
  return true;
}

bool KeyValueFile::startSave(const std::string& path) {
  failure_.clear();
  if (!replacement_.begin(path)) {
    failure_ = replacement_.failure();
    return false;
  }
  path_ = path;
  return true;
}

void KeyValueFile::writeText(const std::string& key, const std::string& text) {
  const std::ptrdiff_t index = indexOfKey(entries_, key);
  if (index >= 0) {
    // Only the value changes, so the key keeps the spelling and place it had in the file.
    entries_[static_cast<std::size_t>(index)].value = text;
  } else {
    entries_.push_back({Entry::Kind::Key, key, text});
  }
  modified_ = true;
}

void KeyValueFile::writeEntries(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  modified_ = true;
}

bool KeyValueFile::sameKey(std::string_view a, std::string_view b) {
  return keysMatch(a, b);
}

bool KeyValueFile::open(const std::string& path) {
  close();
  // Cleared after close(), which may save an earlier file and set failure_, so failure() speaks
  // only of this open.
  failure_.clear();
  FileReadFailure failure;
  const auto bytes = readWholeFile(path, kLargestFile, failure);
  if (!bytes) {
    failure_ = failureText(failure);
    return false;
  }
  entries_ = parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
  path_ = path;
  isOpen_ = true;
  return true;
}

std::string KeyValueFile::readText(const std::string& key, const std::string& defaultText) const {
  const Entry* entry = findEntry(entries_, key);
  // Trimmed here because parse trims only the blanks before a value.
  return entry == nullptr ? defaultText : std::string(trimEnd(trimStart(entry->value)));
}

std::int32_t KeyValueFile::readInteger(const std::string& key, std::int32_t defaultValue) const {
  const Entry* entry = findEntry(entries_, key);
  // A key that is present but holds no digits reads 0, not defaultValue.
  return entry == nullptr ? defaultValue : parseInteger(entry->value);
}

bool KeyValueFile::close() {
  if (!isOpen_) return true;
  // A file opened for reading is written only when something was changed in it.
  const bool saving = replacement_.stream() != nullptr || modified_;
  if (!saving) {
    forget();
    return true;
  }
  // An opened file gets its temporary only now; if that fails, the edits are dropped and false is
  // returned.
  if (replacement_.stream() == nullptr && !startSave(path_)) {
    forget();
    return false;
  }
  // A created file that was never written to stays empty, as create() promised.
  const std::string text = modified_ ? compose(entries_) : std::string();
  // Cleared so that a short fwrite that sets no errno falls back to replacement_'s own failure
  // text.
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), replacement_.stream()) == text.size();
  const bool saved = written && replacement_.commit();
  if (!saved) failure_ = written || errno == 0 ? replacement_.failure() : std::strerror(errno);
  forget();
  return saved;
}

void KeyValueFile::forget() {
  replacement_.abandon();
  path_.clear();
  entries_.clear();
  isOpen_ = false;
  modified_ = false;
}

std::vector<KeyValueFile::Entry> KeyValueFile::parse(std::string_view bytes) {
  const bool marked = bytes.size() >= 3 && bytes.substr(0, 3) == kByteOrderMark;
  std::string text;
  if (marked) {
    text = std::string(bytes.substr(3));
  } else if (isMultiByteUtf8(bytes)) {
    text = std::string(bytes);  // written as UTF-8 without a mark
  } else {
    text = latin1ToUtf8(bytes);
  }
  const std::string_view view = text;
  std::vector<Entry> entries;
  std::size_t start = 0;
  // "a=1\r\nb=2" splits into "a=1", "" and "b=2": CR and LF each end a line, and the empty line
  // between leaves no entry.
  while (start < view.size() && entries.size() < kMostEntries) {
    std::size_t end = view.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = view.size();
    parseLine(view.substr(start, end - start), entries);
    start = end + 1;
  }
  return entries;
}

std::string KeyValueFile::compose(const std::vector<Entry>& entries) {
  std::string text(kByteOrderMark);
  text += "\r\n";
  for (const Entry& entry : entries) {
    switch (entry.kind) {
      case Entry::Kind::Key:
        text += entry.key + " = " + entry.value;
        break;
      case Entry::Kind::Group:
        text += "[" + entry.key + "]";
        break;
      case Entry::Kind::Comment:
        // An empty comment is a bare ';', which parse reads back as an empty comment.
        text += entry.key.empty() ? ";" : "; " + entry.key;
        break;
    }
    text += "\r\n";
  }
  return text;
}

const KeyValueFile::Entry* KeyValueFile::findEntry(const std::vector<Entry>& entries,
                                                   std::string_view key) {
  const std::ptrdiff_t index = indexOfKey(entries, key);
  return index < 0 ? nullptr : &entries[static_cast<std::size_t>(index)];
}

std::int32_t KeyValueFile::parseInteger(std::string_view text) {
  std::size_t i = 0;
  // Skips spaces and the ASCII controls from tab through carriage return, as isspace does in the C
  // locale.
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Unsigned arithmetic wraps, so any run of digits leaves exactly its low 32 bits.
  std::uint32_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  // "-5" gives 0u - 5, which casts back to -5; "4294967297" keeps its low 32 bits, 1;
  // "-2147483648" gives the smallest int32.
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// An existing group with no entries gives an empty span, unlike a missing one, which gives
// nullopt.
std::optional<std::span<const KeyValueFile::Entry>> KeyValueFile::group(
    const std::vector<Entry>& entries, std::string_view name) {
  const auto isGroup = [](const Entry& entry) { return entry.kind == Entry::Kind::Group; };
  const auto header = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
    return isGroup(entry) && sameKey(entry.key, name);
  });
  if (header == entries.end()) return std::nullopt;
  const auto end = std::find_if(header + 1, entries.end(), isGroup);
  return std::span<const Entry>(header + 1, end);
}

}  // namespace tessaly
