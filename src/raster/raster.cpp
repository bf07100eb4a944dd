#include "raster/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "raster/blend.h"
#include "raster/large_buffer.h"
#include "raster/resample.h"

namespace tessaly {

namespace {

// A canvas follows the size of what it shows; a document may ask for sheets of up to 32767 pixels
// a side, which would need gigabytes of drawing buffer.
constexpr int kMaxCanvasSide = 16384;

bool isImageSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// The indices [first, last) of 0 .. limit - 1 covered by size pixels from start (64-bit, so that
// no int input overflows).
struct Span {
  int first = 0;
  int last = 0;
  bool empty() const { return first >= last; }
  int length() const { return last - first; }
};

Span clipSpan(std::int64_t start, std::int64_t size, int limit) {
  const std::int64_t first = std::max<std::int64_t>(start, 0);
  const std::int64_t last = std::min<std::int64_t>(start + size, limit);
  if (first >= last) return {};
  return {static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace

ImageHandle newZeroedImage(int width, int height, int depth) noexcept {
  if (!isImageSize(width, height) || (depth != 24 && depth != 32)) return nullptr;
  try {
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->depth = depth;
    const std::size_t size = image->rowBytes() * static_cast<std::size_t>(height);
    reserveLargeBuffer(image->pixels, size);
    image->pixels.assign(size, 0);
    return image;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

void removePicture(Image& image) {
  image.pixels = std::vector<std::uint8_t>();
  image.width = 0;
  image.height = 0;
}

// Fully transparent pixels count as white in the filter, so that transparent surroundings
// lighten rather than darken the edges of a scaled picture.
void whitenTransparentPixels(Image& image) {
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    if (image.pixels[i + 3] == 0) std::memset(&image.pixels[i], 255, 3);
  }
}

// Blends count source pixels onto count target pixels, both rows contiguous. With kFullAlpha the
// effective alpha is the source alpha itself, so the hot path of a plain image draw needs no
// multiplication.
template <int kTargetBytes, int kSourceBytes, bool kFullAlpha>
void blendRow(std::uint8_t* target, const std::uint8_t* source, int count, std::uint32_t alpha) {
  for (int i = 0; i < count; ++i, target += kTargetBytes, source += kSourceBytes) {
    std::uint32_t a = kSourceBytes == 4 ? source[3] : 255u;
    if constexpr (!kFullAlpha) a = a * alpha / 255u;
    if constexpr (kTargetBytes == 4) {
      blendOnto32(target, source[0], source[1], source[2], a);
    } else {
      blendOnto24(target, source[0], source[1], source[2], a);
    }
  }
}

using RowBlender = void (*)(std::uint8_t*, const std::uint8_t*, int, std::uint32_t);

template <int kTargetBytes>
RowBlender rowBlenderFor(int sourceBytes, bool fullAlpha) {
  if (sourceBytes == 4) {
    return fullAlpha ? blendRow<kTargetBytes, 4, true> : blendRow<kTargetBytes, 4, false>;
  }
  return fullAlpha ? blendRow<kTargetBytes, 3, true> : blendRow<kTargetBytes, 3, false>;
}

}  // namespace

ImageHandle newImage(int width, int height, int depth) {
  ImageHandle image = newZeroedImage(width, height, depth);
  if (image && depth == 32) {
    for (std::size_t i = 3; i < image->pixels.size(); i += 4)
      image->pixels[i] = 255;
  }
  return image;
}

ImageHandle cloneImage(const Image* image) {
  if (!imageExists(image)) return nullptr;
  try {
    return std::make_unique<Image>(*image);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ImageHandle cropImage(const Image* image, int x, int y, int width, int height) {
  if (!imageExists(image)) return nullptr;
  ImageHandle crop = newZeroedImage(width, height, image->depth);
  if (!crop) return nullptr;
  const Span columns = clipSpan(x, width, image->width);
  const Span rows = clipSpan(y, height, image->height);
  if (columns.empty() || rows.empty()) return crop;
  const std::size_t bytes = static_cast<std::size_t>(image->bytesPerPixel());
  const std::size_t targetColumn = static_cast<std::size_t>(columns.first - std::int64_t{x});
  for (int sourceRow = rows.first; sourceRow < rows.last; ++sourceRow) {
    const int targetRow = static_cast<int>(sourceRow - std::int64_t{y});
    std::memcpy(crop->row(targetRow) + targetColumn * bytes,
                image->row(sourceRow) + static_cast<std::size_t>(columns.first) * bytes,
                static_cast<std::size_t>(columns.length()) * bytes);
  }
  return crop;
}

bool scaleImage(Image* image, int width, int height, ScaleFilter filter) {
  if (!imageExists(image)) return false;
  if (width == image->width && height == image->height) return true;
  std::optional<std::vector<std::uint8_t>> scaled;
  if (isImageSize(width, height)) {
    if (filter == ScaleFilter::Nearest) {
      scaled = sampleNearest(*image, width, height);
    } else if (image->depth == 32) {
      whitenTransparentPixels(*image);
      scaled = resampleMitchell(*image, width, height);
    } else {
      scaled = stretchAreaAverage(*image, width, height);
    }
  }
  if (!scaled) {
    removePicture(*image);
    return false;
  }
  image->pixels = std::move(*scaled);
  image->width = width;
  image->height = height;
  return true;
}

void releaseImage(ImageHandle& image) {
  image.reset();
}

bool imageExists(const Image* image) {
  return image != nullptr && image->hasPicture();
}

int widthOf(const Image* image) {
  return imageExists(image) ? image->width : 0;
}

int heightOf(const Image* image) {
  return imageExists(image) ? image->height : 0;
}

CanvasBuffer::CanvasBuffer(bool border, int newControlWidth, int newControlHeight)
    : sunkenBorder(border) {
  resizeControl(newControlWidth, newControlHeight);
}

void CanvasBuffer::resizeControl(int newControlWidth, int newControlHeight) {
  controlWidth = std::clamp(newControlWidth, 0, kMaxCanvasSide);
  controlHeight = std::clamp(newControlHeight, 0, kMaxCanvasSide);
  const int border = sunkenBorder ? 4 : 0;
  int newWidth = std::max(1, controlWidth - border);
  int newHeight = std::max(1, controlHeight - border);
  // Same area: the picture would be copied onto itself, so keep the buffer as it is.
  if (newWidth == width && newHeight == height && !rgb.empty()) return;
  std::vector<std::uint8_t> fresh;
  try {
    const std::size_t size =
        static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 3;
    reserveLargeBuffer(fresh, size);
    fresh.assign(size, 255);
  } catch (const std::bad_alloc&) {
    newWidth = 1;
    newHeight = 1;
    fresh.assign(3, 255);
  }
  const std::size_t keptRowBytes = static_cast<std::size_t>(std::min(width, newWidth)) * 3;
  for (int y = 0; y < std::min(height, newHeight); ++y) {
    std::memcpy(fresh.data() + static_cast<std::size_t>(y) * newWidth * 3,
                rgb.data() + static_cast<std::size_t>(y) * width * 3, keptRowBytes);
  }
  rgb = std::move(fresh);
  width = newWidth;
  height = newHeight;
}

DrawingContext::~DrawingContext() {
  endDrawing();
}

bool DrawingContext::beginDrawing(Image* image) {
  if (!imageExists(image)) return false;
  open(image->pixels.data(), image->width, image->height, image->bytesPerPixel());
  return true;
}

bool DrawingContext::beginDrawing(CanvasBuffer* canvas) {
  if (canvas == nullptr || canvas->rgb.empty()) return false;
  open(canvas->rgb.data(), canvas->width, canvas->height, 3);
  return true;
}

bool DrawingContext::beginDrawing(CanvasBuffer* canvas, int firstRow, int rows) {
  if (canvas == nullptr || canvas->rgb.empty() || firstRow < 0 || rows < 1 ||
      firstRow > canvas->height - rows) {
    return false;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(canvas->width) * 3;
  open(canvas->rgb.data() + rowBytes * static_cast<std::size_t>(firstRow), canvas->width, rows, 3,
       firstRow);
  return true;
}

void DrawingContext::open(std::uint8_t* pixels, int width, int height, int bytesPerPixel,
                          int originY) {
  pixels_ = pixels;
  originY_ = originY;
  width_ = width;
  height_ = height;
  bytesPerPixel_ = bytesPerPixel;
  mode_ = DrawMode::Plain;
}

void DrawingContext::endDrawing() {
  pixels_ = nullptr;
  width_ = 0;
  height_ = 0;
  bytesPerPixel_ = 0;
  originY_ = 0;
  mode_ = DrawMode::Plain;
}

std::uint8_t* DrawingContext::pixelAt(int x, int y) const {
  return pixels_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)) *
                       static_cast<std::size_t>(bytesPerPixel_);
}

bool DrawingContext::inside(std::int64_t x, std::int64_t y) const {
  return isOpen() && x >= 0 && y >= 0 && x < width_ && y < height_;
}

void DrawingContext::writeAt(std::uint8_t* p, Colour colour) const {
  switch (mode_) {
    case DrawMode::Plain:
    case DrawMode::Outline:
      p[0] = static_cast<std::uint8_t>(redOf(colour));
      p[1] = static_cast<std::uint8_t>(greenOf(colour));
      p[2] = static_cast<std::uint8_t>(blueOf(colour));
      break;
    case DrawMode::AlphaOnly:
      if (bytesPerPixel_ == 4) p[3] = static_cast<std::uint8_t>(alphaOf(colour));
      break;
    case DrawMode::Blend:
      if (bytesPerPixel_ == 4) {
        blendOnto32(p, redOf(colour), greenOf(colour), blueOf(colour), alphaOf(colour));
      } else {
        blendOnto24(p, redOf(colour), greenOf(colour), blueOf(colour), alphaOf(colour));
      }
      break;
  }
}

void DrawingContext::fillRect(std::int64_t x, std::int64_t y, std::int64_t width,
                              std::int64_t height, Colour colour) {
  if (!isOpen()) return;
  const Span columns = clipSpan(x, width, width_);
  const Span rows = clipSpan(y, height, height_);
  if (columns.empty() || rows.empty()) return;
  // A plain fill of a 24-bit target repeats one row; every other case writes pixel by pixel.
  const bool copyRows =
      bytesPerPixel_ == 3 && (mode_ == DrawMode::Plain || mode_ == DrawMode::Outline);
  for (int row = rows.first; row < rows.last; ++row) {
    std::uint8_t* p = pixelAt(columns.first, row);
    if (copyRows && row > rows.first) {
      std::memcpy(p, pixelAt(columns.first, rows.first),
                  static_cast<std::size_t>(columns.length()) * 3);
      continue;
    }
    for (int i = 0; i < columns.length(); ++i, p += bytesPerPixel_)
      writeAt(p, colour);
  }
}

void DrawingContext::drawBox(int x, int y, int width, int height, Colour colour) {
  std::int64_t boxX = x, boxY = std::int64_t{y} - originY_, boxWidth = width, boxHeight = height;
  if (boxWidth < 0) {
    boxX += boxWidth;
    boxWidth = -boxWidth;
  }
  if (boxHeight < 0) {
    boxY += boxHeight;
    boxHeight = -boxHeight;
  }
  if (mode_ != DrawMode::Outline) {
    fillRect(boxX, boxY, boxWidth, boxHeight, colour);
    return;
  }
  if (boxWidth == 0 || boxHeight == 0) return;
  fillRect(boxX, boxY, boxWidth, 1, colour);
  fillRect(boxX, boxY + boxHeight - 1, boxWidth, 1, colour);
  fillRect(boxX, boxY + 1, 1, boxHeight - 2, colour);
  fillRect(boxX + boxWidth - 1, boxY + 1, 1, boxHeight - 2, colour);
}

void DrawingContext::drawLine(int x, int canvasY, int width, int height, Colour colour) {
  if (!isOpen() || width == 0 || height == 0) return;
  const std::int64_t y = std::int64_t{canvasY} - originY_;
  const std::int64_t dx = width > 0 ? width - std::int64_t{1} : width + std::int64_t{1};
  const std::int64_t dy = height > 0 ? height - std::int64_t{1} : height + std::int64_t{1};
  if (dx == 0 || dy == 0) {
    fillRect(std::min<std::int64_t>(x, x + dx), std::min<std::int64_t>(y, y + dy), std::abs(dx) + 1,
             std::abs(dy) + 1, colour);
    return;
  }
  // A slanted line: step along the longer axis, only over the part of it inside the target, and
  // round the other coordinate.
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = alongX ? std::abs(dx) : std::abs(dy);
  const std::int64_t start = alongX ? x : y;
  const std::int64_t direction = (alongX ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t limit = alongX ? width_ : height_;
  const std::int64_t firstStep =
      std::max<std::int64_t>(0, direction > 0 ? -start : start - (limit - 1));
  const std::int64_t lastStep =
      std::min<std::int64_t>(steps, direction > 0 ? limit - 1 - start : start);
  const double slope = static_cast<double>(alongX ? dy : dx) / static_cast<double>(steps);
  for (std::int64_t step = firstStep; step <= lastStep; ++step) {
    const std::int64_t major = start + direction * step;
    const std::int64_t minor = (alongX ? y : x) + std::llround(static_cast<double>(step) * slope);
    const std::int64_t px = alongX ? major : minor;
    const std::int64_t py = alongX ? minor : major;
    if (inside(px, py)) writeAt(pixelAt(static_cast<int>(px), static_cast<int>(py)), colour);
  }
}

void DrawingContext::blitImage(const Image* image, int x, int y, int alpha) {
  if (!isOpen() || !imageExists(image)) return;
  const std::uint32_t constantAlpha = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
  if (mode_ == DrawMode::Blend && constantAlpha == 0) return;
  // Drawing an image onto itself reads from a copy, so no pixel is read after it was written.
  ImageHandle copy;
  if (image->pixels.data() == pixels_) {
    copy = cloneImage(image);
    if (!copy) return;
    image = copy.get();
  }
  const std::int64_t top = std::int64_t{y} - originY_;
  const Span columns = clipSpan(x, image->width, width_);
  const Span rows = clipSpan(top, image->height, height_);
  if (columns.empty() || rows.empty()) return;
  const int sourceBytes = image->bytesPerPixel();
  const std::size_t sourceColumn = static_cast<std::size_t>(columns.first - std::int64_t{x});
  const bool fullAlpha = constantAlpha == 255;
  const RowBlender blend = bytesPerPixel_ == 4 ? rowBlenderFor<4>(sourceBytes, fullAlpha)
                                               : rowBlenderFor<3>(sourceBytes, fullAlpha);
  for (int row = rows.first; row < rows.last; ++row) {
    std::uint8_t* target = pixelAt(columns.first, row);
    const std::uint8_t* source = image->row(static_cast<int>(row - top)) +
                                 sourceColumn * static_cast<std::size_t>(sourceBytes);
    if (mode_ == DrawMode::Blend) {
      blend(target, source, columns.length(), constantAlpha);
      continue;
    }
    // The other modes write each source pixel as a colour with its effective alpha.
    for (int i = 0; i < columns.length(); ++i, target += bytesPerPixel_, source += sourceBytes) {
      const std::uint32_t a = (sourceBytes == 4 ? source[3] : 255u) * constantAlpha / 255u;
      writeAt(target, packRGBA(source[0], source[1], source[2], a));
    }
  }
}

Colour DrawingContext::readPixel(int x, int canvasY) const {
  const std::int64_t y = std::int64_t{canvasY} - originY_;
  if (!inside(x, y)) return 0;
  const std::uint8_t* p = pixelAt(x, static_cast<int>(y));
  const bool withAlpha =
      bytesPerPixel_ == 4 && (mode_ == DrawMode::Blend || mode_ == DrawMode::AlphaOnly);
  return packRGBA(p[0], p[1], p[2], withAlpha ? p[3] : 0u);
}

void DrawingContext::writePixel(int x, int canvasY, Colour colour) {
  const std::int64_t y = std::int64_t{canvasY} - originY_;
  if (inside(x, y)) writeAt(pixelAt(x, static_cast<int>(y)), colour);
}

}  // namespace tessaly
