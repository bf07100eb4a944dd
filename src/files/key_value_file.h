// The small key-value text file that stores a document's settings.
//
// Written as a UTF-8 byte-order mark, an empty line, then one "key = value" line per entry, every
// line ending in CR LF. Read back tolerant of spacing, of the case of keys, of CR, LF or CR LF
// line ends, of comments (";") and of group headers ("[name]"); keys after the first group header
// are never found. Saving never destroys the previous file: the text goes to a temporary file in
// the same directory, which replaces the target only once it is completely on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/replacement_file.h"

namespace tessaly {

class KeyValueFile {
 public:
  struct Entry {
    enum class Kind { Key, Group, Comment } kind = Kind::Key;
    std::string key;    // key text, or group name, or comment text
    std::string value;  // value of a key entry
    bool operator==(const Entry&) const = default;
  };

  KeyValueFile() = default;
  // Drops a file still open without writing it (and removes its temporary file).
  ~KeyValueFile();
  KeyValueFile(const KeyValueFile&) = delete;
  KeyValueFile& operator=(const KeyValueFile&) = delete;

  // Closes a file still open, then makes the file at path ready for writing: false when it cannot
  // be written (missing directory, a directory or device at path, a read-only file). An existing
  // file is left as it is until close() replaces it.
  bool create(const std::string& path);
  // Appends key = text, or replaces the value of an existing key where it stands.
  void writeText(const std::string& key, const std::string& text);
  // Makes entries what close() writes, in place of everything written so far.
  void writeEntries(std::vector<Entry> entries);
  // Closes a file still open, then reads and parses the whole file at path. False for a file
  // that cannot be read or is larger than any document (16 MiB), failure() then saying why.
  bool open(const std::string& path);
  // Why the last open, create or save failed, as the system says it; may be empty.
  const std::string& failure() const { return failure_; }
  // The entries of the file read by open(), in file order.
  const std::vector<Entry>& entries() const { return entries_; }
  // The value of key without leading and trailing spaces and tabs, or defaultText when absent.
  std::string readText(const std::string& key, const std::string& defaultText) const;
  // The value of key read by parseInteger, or defaultValue when absent.
  std::int32_t readInteger(const std::string& key, std::int32_t defaultValue) const;
  // Writes the file when it was created or modified, then forgets it. False when writing failed;
  // the file at the path is then as it was before.
  bool close();

  bool isOpen() const { return isOpen_; }

  // The entries of a file's bytes: UTF-8 after a byte-order mark, or without one when the bytes
  // are well-formed UTF-8 with at least one character of several bytes; else ISO-8859-1
  // (converted to UTF-8). Lines without "=" that are neither comments nor group headers are
  // skipped, and so is everything after the first 262,144 entries.
  static std::vector<Entry> parse(std::string_view bytes);
  // The bytes of a file holding entries, as written at close.
  static std::string compose(const std::vector<Entry>& entries);
  // The first key entry matching key (ASCII letters compare without case) before the first group
  // header, or null.
  static const Entry* findEntry(const std::vector<Entry>& entries, std::string_view key);
  // The entries after the first group header named name (case of ASCII letters aside) up to the
  // next header; nothing when no header has that name.
  static std::optional<std::span<const Entry>> group(const std::vector<Entry>& entries,
                                                     std::string_view name);
  // True when two keys are the same but for the case of ASCII letters.
  static bool sameKey(std::string_view a, std::string_view b);
  // Leading white space, an optional sign, the longest run of decimal digits; the rest is
  // ignored and no digits read 0. A number beyond 32 bits keeps its low 32 bits, as every wider
  // value stored in a narrower field does.
  static std::int32_t parseInteger(std::string_view text);

 private:
  // Checks that path may be written and creates the temporary file beside it.
  bool startSave(const std::string& path);
  // Forgets the file and its entries, removing a temporary file that was not committed.
  void forget();

  std::string path_;
  bool isOpen_ = false;
  bool modified_ = false;
  std::vector<Entry> entries_;
  std::string failure_;
  // Holds the temporary file between a successful create() and close().
  ReplacementFile replacement_;
};

}  // namespace tessaly
