// A one-line progress report on standard error, shown only when that is a terminal.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace tessaly::cli {

class Progress {
 public:
  Progress(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
  ~Progress() { clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Replaces the line with "label" or "label done/total".
  void show(const std::string& label);
  void show(const std::string& label, std::size_t done, std::size_t total);
  // Removes the line, so messages that follow start on a clean line.
  void clear();

 private:
  std::ostream& out_;
  bool enabled_;
  std::size_t shownLength_ = 0;
};

// Files for a progress line: "a.png", "a-0.png and a-1.png", or the first and the last of more
// ("a-0.png ... a-5.png").
std::string filesText(const std::vector<std::string>& paths);

}  // namespace tessaly::cli
