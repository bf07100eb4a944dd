#include "sheet/export_picture.h"

#include <utility>

#include "sheet/compose_sheet.h"

namespace tessaly {

ExportPicture exportPicture(const Document& doc) {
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
    result.resizeFailed = !scaleImage(result.image.get(), doc.exportW, doc.exportH);
  }
  return result;
}

}  // namespace tessaly
