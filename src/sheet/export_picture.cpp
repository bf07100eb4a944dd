/*
 * Builds and checks the picture an export writes. exportPicture composes the sheet, then crops it,
 * resizes it with the given filter, or scales it by a whole pixel-art factor, marking a failed
 * step in flags rather than returning nothing. exportPastPixelLimit predicts the largest picture
 * on that path from the document's numbers alone. exportScaled sets the document to a plain resize
 * of the sheet times a scale.
 */
#include "sheet/export_picture.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "files/decode_budget.h"
#include "sheet/compose_sheet.h"

namespace tessaly {

ExportPicture exportPicture(const Document& doc, ScaleFilter filter) {
  ExportPicture result;
  result.image = composeSheet(doc);
  if (!result.image) return result;
  if (doc.exportMode == ExportMode::Crop) {
    ImageHandle cropped =
        cropImage(result.image.get(), doc.exportX, doc.exportY, doc.exportW, doc.exportH);
    if (cropped) {
      result.image = std::move(cropped);
    } else {
      // On a failed crop the whole composed sheet stays as the image.
      result.cropFailed = true;
    }
  } else if (doc.exportMode == ExportMode::Resize) {
    result.resizeFailed = !scaleImage(result.image.get(), doc.exportW, doc.exportH, filter);
  } else if (const int factor = pixelArtFactor(doc.exportMode); factor > 0) {
    Image* image = result.image.get();
    result.resizeFailed =
        !scaleImage(image, image->width * factor, image->height * factor, ScaleFilter::Nearest);
  }
  return result;
}

std::string exportPastPixelLimit(const Document& doc) {
  // Negative sizes count as 0, so no product below turns negative before the unsigned cast.
  std::int64_t width = std::max<std::int64_t>(doc.sheetWidth, 0);
  std::int64_t height = std::max<std::int64_t>(doc.sheetHeight, 0);
  std::string what = "the sheet";
  std::int64_t exportW = std::max<std::int64_t>(doc.exportW, 0);
  std::int64_t exportH = std::max<std::int64_t>(doc.exportH, 0);
  const int factor = pixelArtFactor(doc.exportMode);
  if (factor > 0) {
    exportW = width * factor;
    exportH = height * factor;
  }
  // A crop is as large as asked, whatever part of it the sheet covers.
  const bool sized = doc.exportMode == ExportMode::Resize || doc.exportMode == ExportMode::Crop;
  // The larger picture is reported: a 100x100 sheet resized to 50x50 is judged by the sheet's
  // 10000 pixels.
  if ((sized || factor > 0) && exportW * exportH > width * height) {
    width = exportW;
    height = exportH;
    what = "the exported sheet";
  }
  const std::uint64_t limit = decodedPixelLimit();
  if (std::uint64_t(width) * std::uint64_t(height) <= limit) return {};
  return what + " would be " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels, more than the limit of " + std::to_string(limit) + " pixels (--max-pixels)";
}

bool exportScaled(Document& doc, int scale) {
  const std::int64_t width = std::int64_t{doc.sheetWidth} * scale;
  const std::int64_t height = std::int64_t{doc.sheetHeight} * scale;
  // The scaled sides are checked in 64 bits before narrowing, and the document stays unchanged on
  // refusal.
  if (width > kMaxImageSide || height > kMaxImageSide) return false;
  doc.exportMode = ExportMode::Resize;
  doc.exportW = narrow<std::int16_t>(width);
  doc.exportH = narrow<std::int16_t>(height);
  return true;
}

}  // namespace tessaly
