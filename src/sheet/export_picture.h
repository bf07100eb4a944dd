// The picture an export writes: the composed sheet, cropped, resized or scaled by a whole factor
// as exportMode asks.
#pragma once

#include <string>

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

// A resize uses filter; a pixel-art scale mode always samples the nearest pixel.
ExportPicture exportPicture(const Document& doc, ScaleFilter filter = ScaleFilter::Smooth);

// Why exportPicture would make a picture of more pixels than the pixel limit of the run
// (decodedPixelLimit): the composed sheet, or the resized or scaled one when larger. Found from
// the document's numbers before anything is composed; empty when every picture fits.
std::string exportPastPixelLimit(const Document& doc);

}  // namespace tessaly
