// The picture an export writes: the composed sheet, cropped or scaled as exportMode asks.
#pragma once

#include "model/document.h"
#include "raster/raster.h"

namespace tessaly {

struct ExportPicture {
  // Null when the sheet could not be composed. After a failed crop it is the whole sheet; after
  // a failed resize it is left without a picture, so nothing can be written.
  ImageHandle image;
  bool cropFailed = false;
  bool resizeFailed = false;
};

ExportPicture exportPicture(const Document& doc);

}  // namespace tessaly
