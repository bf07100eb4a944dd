#include "cli/progress.h"

namespace tessaly::cli {

void Progress::show(const std::string& label) {
  if (!enabled_) return;
  clear();
  out_ << label << std::flush;
  shownLength_ = label.size();
}

void Progress::show(const std::string& label, std::size_t done, std::size_t total) {
  if (!enabled_) return;
  show(label + " " + std::to_string(done) + "/" + std::to_string(total));
}

void Progress::clear() {
  if (!enabled_ || shownLength_ == 0) return;
  out_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
  shownLength_ = 0;
}

std::string filesText(const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  if (paths.size() == 1) return paths.front();
  return paths.front() + (paths.size() == 2 ? " and " : " ... ") + paths.back();
}

}  // namespace tessaly::cli
