// A window for the benchmarks: no controls, every requester cancelled, every message ignored.
#pragma once

#include <string>

#include "shell/ui.h"

namespace tessaly::bench {

class SilentUi : public Ui {
 public:
  bool hasControl(int) const override { return false; }
  int controlValue(int) const override { return 0; }
  void setControlValue(int, int) override {}
  std::string selectedItemText(int) const override { return {}; }
  void addListItem(int, const std::string&) override {}
  void clearList(int) override {}
  void setMenuChecked(int, bool) override {}
  void setStatusText(int, const std::string&) override {}
  int windowWidth() const override { return 640; }
  int windowHeight() const override { return 480; }
  int statusBarHeight() const override { return 0; }
  Rect controlGeometry(int) const override { return {}; }
  void setControlGeometry(int, const Rect&) override {}
  void setScrollInnerSize(int, int, int) override {}
  void canvasUpdated(int) override {}
  std::string openFileRequester(const std::string&, const std::string&, const std::string&,
                                int) override {
    return {};
  }
  std::string openFilesRequester(const std::string&, const std::string&, const std::string&,
                                 int) override {
    return {};
  }
  std::string saveFileRequester(const std::string&, const std::string&, const std::string&,
                                int) override {
    return {};
  }
  std::string textRequester(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  void messageBox(const std::string&, const std::string&) override {}
};

}  // namespace tessaly::bench
