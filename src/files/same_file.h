// Whether two paths name one file.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace tessaly {

// True when both paths lead to one file, however they are spelled ("s.png", "./s.png", the
// absolute path, or a link and the file it names), also when neither exists yet.
bool sameFile(const std::string& a, const std::string& b);

// Existing files known by device and inode, so that a path is found among them however it is
// spelled: another name, a symbolic link or a hard link.
class KnownFiles {
 public:
  // Adds the file path leads to; one that cannot be examined is left out.
  void add(const std::string& path);
  // The path added for the file that path leads to, or nothing.
  std::optional<std::string> find(const std::string& path) const;

 private:
  std::map<std::pair<dev_t, ino_t>, std::string> files_;
};

}  // namespace tessaly
