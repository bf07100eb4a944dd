// Writes the seed corpus of the image loader fuzzer: one tiny valid file of each kind the
// loader reads. Run once from the repository root: make_seed_corpus fuzz/corpus/load_image
#include <cstdio>
#include <string>
#include <vector>

#include "support/image_file_encoders.h"

using namespace tessaly::testing;

namespace {

Bytes ramp(std::size_t count, int step) {
  Bytes out(count);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<std::uint8_t>(i * step);
  return out;
}

PngPicture png(int width, int height, int colourType, int bitDepth, Bytes samples) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colourType = colourType;
  picture.bitDepth = bitDepth;
  picture.samples = std::move(samples);
  return picture;
}

BmpPicture bmp(std::int32_t width, std::int32_t height, int bitsPerPixel, Bytes pixels) {
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = bitsPerPixel;
  picture.pixels = std::move(pixels);
  return picture;
}

std::vector<std::array<std::uint8_t, 3>> greys(int count) {
  std::vector<std::array<std::uint8_t, 3>> palette;
  for (int i = 0; i < count; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 255 / (count - 1));
    palette.push_back({v, static_cast<std::uint8_t>(255 - v), 7});
  }
  return palette;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s output-directory\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";

  writeFile(dir + "grey1.png", encodePng(png(5, 3, PNG_COLOR_TYPE_GRAY, 1, ramp(3, 77))));
  writeFile(dir + "grey8.png", encodePng(png(5, 3, PNG_COLOR_TYPE_GRAY, 8, ramp(15, 17))));
  writeFile(dir + "grey16.png", encodePng(png(3, 2, PNG_COLOR_TYPE_GRAY, 16, ramp(12, 21))));
  writeFile(dir + "grey_alpha8.png",
            encodePng(png(4, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, ramp(16, 15))));
  writeFile(dir + "rgb8.png", encodePng(png(4, 3, PNG_COLOR_TYPE_RGB, 8, ramp(36, 7))));
  PngPicture keyed = png(4, 1, PNG_COLOR_TYPE_RGB, 8, ramp(12, 7));
  keyed.keyColour = png_color_16{0, 0, 7, 14, 0};
  writeFile(dir + "rgb8_trns.png", encodePng(keyed));
  writeFile(dir + "rgba16.png", encodePng(png(2, 2, PNG_COLOR_TYPE_RGBA, 16, ramp(32, 9))));
  PngPicture interlaced = png(9, 9, PNG_COLOR_TYPE_RGBA, 8, ramp(9 * 9 * 4, 3));
  interlaced.interlaced = true;
  writeFile(dir + "rgba8_interlaced.png", encodePng(interlaced));
  PngPicture palette = png(4, 2, PNG_COLOR_TYPE_PALETTE, 4, {0x01, 0x23, 0x32, 0x10});
  palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  palette.paletteAlpha = {0, 128};
  writeFile(dir + "palette4_trns.png", encodePng(palette));

  writeFile(dir + "grey.jpg", encodeJpeg(9, 9, JCS_GRAYSCALE, ramp(81, 3), 75));
  writeFile(dir + "colour.jpg", encodeJpeg(17, 9, JCS_RGB, ramp(17 * 9 * 3, 5), 75));
  writeFile(dir + "cmyk.jpg", encodeJpeg(8, 8, JCS_CMYK, ramp(8 * 8 * 4, 11), 75));

  writeFile(dir + "pal1.bmp", encodeBmp([] {
              BmpPicture p = bmp(9, 2, 1, bmpRows({{0xA5, 0x80}, {0x5A, 0x00}}));
              p.palette = greys(2);
              return p;
            }()));
  writeFile(dir + "pal4.bmp", encodeBmp([] {
              BmpPicture p = bmp(3, 2, 4, bmpRows({{0x01, 0x20}, {0x12, 0x00}}));
              p.palette = greys(3);
              p.coloursUsed = 3;
              return p;
            }()));
  writeFile(dir + "pal8_core.bmp", encodeBmp([] {
              BmpPicture p = bmp(3, 2, 8, bmpRows({{0, 1, 2}, {3, 2, 1}}));
              p.headerBytes = 12;
              p.palette = greys(4);
              return p;
            }()));
  writeFile(
      dir + "rgb16_565.bmp", encodeBmp([] {
        BmpPicture p = bmp(2, 2, 16, bmpRows({{0x00, 0xF8, 0xE0, 0x07}, {0x1F, 0x00, 0xFF, 0xFF}}));
        p.compression = 3;
        p.masks = {0xF800, 0x07E0, 0x001F};
        return p;
      }()));
  writeFile(dir + "rgb24_topdown.bmp",
            encodeBmp(bmp(2, -2, 24, bmpRows({ramp(6, 40), ramp(6, 9)}))));
  writeFile(dir + "rgb32.bmp", encodeBmp(bmp(2, 2, 32, ramp(16, 13))));
  writeFile(dir + "rgba32_v5.bmp", encodeBmp([] {
              BmpPicture p = bmp(2, 2, 32, ramp(16, 13));
              p.headerBytes = 124;
              p.compression = 3;
              p.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
              return p;
            }()));
  writeFile(dir + "rle8.bmp", encodeBmp([] {
              BmpPicture p = bmp(4, 3, 8, {2, 1, 0, 2, 1, 1, 0, 3, 2, 3, 1, 0, 0, 0, 4, 2, 0, 1});
              p.compression = 1;
              p.palette = greys(4);
              return p;
            }()));
  writeFile(dir + "rle4.bmp", encodeBmp([] {
              BmpPicture p = bmp(5, 2, 4, {5, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1});
              p.compression = 2;
              p.palette = greys(4);
              return p;
            }()));
  return 0;
}
