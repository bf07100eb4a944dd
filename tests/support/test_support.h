// Shared helpers of the core tests: a program on a scripted window, pixel access that does not go
// through the raster layer, and a temporary directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "raster/raster.h"
#include "support/scripted_ui.h"

namespace tessaly::testing {

// A program on a scripted window that has every control, initialised as at start-up (run from the
// repository root, so the resource images load).
struct TestProgram {
  TestProgram();
  ScriptedUi ui;
  Program program{ui};
  Document& doc = program.doc;
};

// The user sets control id of t's window to value, which raises its control event.
void userChanges(TestProgram& t, int id, int value);

// A new image of the given size and depth filled with one colour (alpha ignored for 24-bit),
// built byte by byte.
ImageHandle makeImage(int width, int height, int depth, Colour fill);
// Reads or writes pixel (x, y) straight from the bytes; a 24-bit pixel reads alpha 255.
Colour pixelAt(const Image& image, int x, int y);
// Every pixel by pixelAt, row by row.
std::vector<Colour> pixelsOf(const Image& image);
void setPixelAt(Image& image, int x, int y, Colour colour);
// The canvas pixel (x, y) as packRGB.
Colour canvasPixel(const CanvasBuffer& canvas, int x, int y);

// count frames of 8 x 8 opaque red in a fresh frame table.
void addFrames(Document& doc, int count);
// A sheet document of count frames of 2 x 2 cut from cells 0 .. count - 1 of "/art/hero.png",
// as opening its sheet leaves it: no frame edited.
Document openedSheetDocument(std::int32_t count);

// Writes an uncompressed Windows bitmap of image (24-bit, or 32-bit with the alpha in the fourth
// byte), so tests make image files without the program's own PNG writer.
void writeBmp(const std::string& path, const Image& image);

// Whole-file bytes (as text or as a byte vector), and the names of a directory's entries (in
// listing order).
std::string readBytes(const std::filesystem::path& path);
std::vector<std::uint8_t> readByteVector(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::vector<std::string> namesIn(const std::filesystem::path& directory);

// What the shell command writes on its standard output; empty when it cannot be run.
std::string commandOutput(const std::string& command);

// While it lives, files this process writes may hold at most limit bytes: a write past it fails
// (EFBIG) as on a full disk, also for root. The signal the kernel sends for it is ignored
// meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }

 private:
  std::uint64_t previousLimit_ = 0;
  void (*previousHandler_)(int) = nullptr;
  bool active_ = false;
};

// A process id that no process has now.
long goneProcessId();

// A fresh directory under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Changes the working directory for the life of the object.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace tessaly::testing
