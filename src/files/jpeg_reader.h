// JPEG decoding through libjpeg, from a file already read into memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/raster.h"

namespace tessaly {

// A 24-bit image. Grey, YCbCr and RGB files decode to RGB; CMYK and YCCK files decode to CMYK and
// each pixel becomes R = C*K/255, G = M*K/255, B = Y*K/255 of the stored bytes. Warnings are
// ignored; an error (also data that is not a JPEG stream) gives null.
ImageHandle readJpeg(const std::uint8_t* data, std::size_t size);

}  // namespace tessaly
