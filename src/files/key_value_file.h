// The small key-value text file that stores a document's settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class KeyValueFile {
 public:
  // Closes a file still open, then makes the file at path ready for writing.
  bool create(const std::string& path);
  // Appends key = text, or replaces the value of an existing key where it stands.
  void writeText(const std::string& key, const std::string& text);
  // Closes a file still open, then reads and parses the whole file at path.
  bool open(const std::string& path);
  std::string readText(const std::string& key, const std::string& defaultText) const;
  std::int32_t readInteger(const std::string& key, std::int32_t defaultValue) const;
  // Writes the file when it was modified, then forgets it. False when writing failed.
  bool close();

  bool isOpen() const { return isOpen_; }

 private:
  struct Entry {
    enum class Kind { Key, Group, Comment } kind = Kind::Key;
    std::string key;    // key text, or group name, or comment text
    std::string value;  // value of a key entry
  };

  std::string path_;
  bool isOpen_ = false;
  bool modified_ = false;
  std::vector<Entry> entries_;
};

}  // namespace tessaly
