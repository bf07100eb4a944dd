// The raster layer: in-memory images, canvas drawing buffers and one drawing context with the
// four drawing modes. All pixel arithmetic is integer and exact; every picture the program shows
// or writes is made with these operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tessaly {

// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
using Colour = std::uint32_t;

constexpr Colour packRGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r + g * 256u + b * 65536u;
}
constexpr Colour packRGBA(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r + g * 256u + b * 65536u + a * 16777216u;
}
constexpr std::uint32_t redOf(Colour c) {
  return c & 255u;
}
constexpr std::uint32_t greenOf(Colour c) {
  return (c >> 8) & 255u;
}
constexpr std::uint32_t blueOf(Colour c) {
  return (c >> 16) & 255u;
}
constexpr std::uint32_t alphaOf(Colour c) {
  return (c >> 24) & 255u;
}

inline constexpr int kMaxImageSide = 32767;

// A 32-bit image stores R, G, B, A bytes per pixel (straight alpha), a 24-bit image R, G, B.
// Rows run top to bottom, tightly packed. An image whose pixel vector is empty has no picture
// (left so by a failed scale): it draws nothing and is written nowhere.
struct Image {
  int width = 0;
  int height = 0;
  int depth = 32;
  std::vector<std::uint8_t> pixels;

  int bytesPerPixel() const { return depth / 8; }
  std::size_t rowBytes() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel());
  }
  std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * rowBytes(); }
  const std::uint8_t* row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * rowBytes();
  }
  bool hasPicture() const { return !pixels.empty(); }
};

// The owner of one image; an empty owner is "no image".
using ImageHandle = std::unique_ptr<Image>;
// An image that is no longer changed, shared by whoever holds it (the frames of a document and
// the states its history keeps). Changing one means making a changed copy.
using SharedImage = std::shared_ptr<const Image>;

// Null when the size is below 1 x 1, above kMaxImageSide, the depth is not 24 or 32, or memory
// is short. Every pixel starts black; a 32-bit image starts opaque.
ImageHandle newImage(int width, int height, int depth);
// An image whose bytes are all 0: a 32-bit one is transparent black, what a new image becomes
// after its alpha is cleared, made in one pass. Null as for newImage. Never throws, so the file
// readers may call it between their setjmp and the library calls that can jump back.
ImageHandle newZeroedImage(int width, int height, int depth) noexcept;
ImageHandle cloneImage(const Image* image);
// Pixels outside the source are all-zero bytes (transparent black in a 32-bit image).
ImageHandle cropImage(const Image* image, int x, int y, int width, int height);
enum class ScaleFilter {
  Smooth,   // Mitchell-Netravali for 32-bit images, area averaging for 24-bit ones
  Nearest,  // nearest neighbour: every byte kept, whole factors give exact blocks (pixel art)
};
// On failure the image is left without a picture and false is returned.
bool scaleImage(Image* image, int width, int height, ScaleFilter filter = ScaleFilter::Smooth);
void releaseImage(ImageHandle& image);
inline void releaseImage(SharedImage& image) {
  image.reset();
}
bool imageExists(const Image* image);
int widthOf(const Image* image);
int heightOf(const Image* image);

inline ImageHandle cloneImage(const ImageHandle& image) {
  return cloneImage(image.get());
}
inline ImageHandle cloneImage(const SharedImage& image) {
  return cloneImage(image.get());
}
inline bool imageExists(const ImageHandle& image) {
  return imageExists(image.get());
}
inline int widthOf(const ImageHandle& image) {
  return widthOf(image.get());
}
inline int heightOf(const ImageHandle& image) {
  return heightOf(image.get());
}
inline bool imageExists(const SharedImage& image) {
  return imageExists(image.get());
}
inline int widthOf(const SharedImage& image) {
  return widthOf(image.get());
}
inline int heightOf(const SharedImage& image) {
  return heightOf(image.get());
}

// The drawing buffer of a canvas control: 24-bit RGB, the size of the control's drawing area.
// A sunken border takes 2 pixels on each side of the control (never below a 1 x 1 area).
struct CanvasBuffer {
  CanvasBuffer(bool sunkenBorder, int controlWidth, int controlHeight);

  // A new white buffer of the new size, holding the old picture at its top-left corner.
  void resizeControl(int newControlWidth, int newControlHeight);

  bool sunkenBorder = false;
  int controlWidth = 0;
  int controlHeight = 0;
  int width = 0;  // drawing area
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

enum class DrawMode { Plain = 1, Outline = 4, AlphaOnly = 8, Blend = 16 };

// One open drawing context on an image or a canvas buffer. It starts in Plain mode; drawing is
// clipped to the target. The destructor closes a context still open.
class DrawingContext {
 public:
  DrawingContext() = default;
  ~DrawingContext();
  DrawingContext(const DrawingContext&) = delete;
  DrawingContext& operator=(const DrawingContext&) = delete;

  bool beginDrawing(Image* image);  // false when the image does not exist
  bool beginDrawing(CanvasBuffer* canvas);
  // Only rows firstRow .. firstRow + rows - 1 of the canvas, in the canvas's own coordinates:
  // every drawing is clipped to that band, so bands drawn on several threads at once, each with
  // its own context, make the same picture as one context drawing the whole canvas.
  bool beginDrawing(CanvasBuffer* canvas, int firstRow, int rows);
  void endDrawing();
  bool isOpen() const { return pixels_ != nullptr; }

  void setDrawMode(DrawMode mode) { mode_ = mode; }
  DrawMode drawMode() const { return mode_; }
  void drawBox(int x, int y, int width, int height, Colour colour);
  void drawLine(int x, int y, int width, int height, Colour colour);
  void blitImage(const Image* image, int x, int y, int alpha);
  Colour readPixel(int x, int y) const;
  void writePixel(int x, int y, Colour colour);

 private:
  void open(std::uint8_t* pixels, int width, int height, int bytesPerPixel, int originY = 0);
  std::uint8_t* pixelAt(int x, int y) const;
  bool inside(std::int64_t x, std::int64_t y) const;
  // One colour write by the mode's rule.
  void writeAt(std::uint8_t* pixel, Colour colour) const;
  // Colour writes on every pixel of the box that lies inside the target.
  void fillRect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                Colour colour);

  std::uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bytesPerPixel_ = 0;  // 4 for a 32-bit image, 3 for a 24-bit image or a canvas
  int originY_ = 0;        // the target row that pixels_ starts at (a band of a canvas)
  DrawMode mode_ = DrawMode::Plain;
};

}  // namespace tessaly
