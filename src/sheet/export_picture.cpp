#include "sheet/export_picture.h"

#include <utility>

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

}  // namespace tessaly
