// PENDING: placeholder so the core links while this file is written.
#include "render/raster.h"
namespace tessaly {
ImageHandle newImage(int, int, int) { return nullptr; }
ImageHandle cloneImage(const Image*) { return nullptr; }
ImageHandle cropImage(const Image*, int, int, int, int) { return nullptr; }
bool scaleImage(Image*, int, int) { return false; }
void releaseImage(ImageHandle& image) { image.reset(); }
// An image counts only when the handle is non-null and it holds a picture.
bool imageExists(const Image* image) { return image != nullptr && image->hasPicture(); }
// A null handle or an image without a picture measures 0, so layout arithmetic multiplies by 0
// rather than reading a size that is not there.
int widthOf(const Image* image) { return imageExists(image) ? image->width : 0; }
int heightOf(const Image* image) { return imageExists(image) ? image->height : 0; }
CanvasBuffer::CanvasBuffer(bool border, int w, int h) : sunkenBorder(border) { resizeControl(w, h); }
// The control keeps the asked size, while the drawable buffer is 1x1 with three bytes of 255.
void CanvasBuffer::resizeControl(int w, int h) { controlWidth = w; controlHeight = h; width = 1; height = 1; rgb.assign(3, 255); }
// Any drawing still open is ended here, so a context that leaves scope early still drops its
// pixels.
DrawingContext::~DrawingContext() { endDrawing(); }
bool DrawingContext::beginDrawing(Image*) { return false; }
bool DrawingContext::beginDrawing(CanvasBuffer*) { return false; }
// Ending only clears the pointer, so an explicit end followed by the destructor's end does nothing
// more.
void DrawingContext::endDrawing() { pixels_ = nullptr; }
void DrawingContext::drawBox(int, int, int, int, Colour) {}
void DrawingContext::drawLine(int, int, int, int, Colour) {}
void DrawingContext::blitImage(const Image*, int, int, int) {}
Colour DrawingContext::readPixel(int, int) const { return 0; }
void DrawingContext::writePixel(int, int, Colour) {}
}  // namespace tessaly
