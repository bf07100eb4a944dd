// JPEG decoding through libjpeg, reading the file only as far as its end marker.
#pragma once

#include "files/decode_budget.h"
#include "files/image_source.h"
#include "raster/raster.h"

namespace tessaly {

// A 24-bit image. Grey, YCbCr and RGB files decode to RGB; CMYK and YCCK files decode to CMYK and
// each pixel becomes R = C*K/255, G = M*K/255, B = Y*K/255 of the stored bytes. An error (also
// data that is not a JPEG stream) gives null, and so do the warnings of damaged data (data ending
// early, corrupt data, bytes out of place), whose picture would be partly filler.
// A picture past the decoding limit or the memory, and a file of more than kMostJpegScans scans,
// are noted in problem when given. Nothing after the end marker is read.
ImageHandle readJpeg(ImageSource& source, LoadProblem* problem = nullptr);

}  // namespace tessaly
