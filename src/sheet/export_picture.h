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

// Makes the document export its laid-out sheet scale times larger, every pixel a scale x scale
// block when exported with ScaleFilter::Nearest (a resize to the scaled size). False, changing
// nothing, when the scaled sheet would pass 32767 pixels a side.
bool exportScaled(Document& doc, int scale);

// Why exportPicture would make a picture of more pixels than the pixel limit of the run
// (decodedPixelLimit): the composed sheet, or the resized or scaled one when larger. Found from
// the document's numbers before anything is composed; empty when every picture fits.
std::string exportPastPixelLimit(const Document& doc);

}  // namespace tessaly
