// Writes the deterministic inputs of the peer comparison:
//   frames/frame_000.png .. frame_255.png  64 x 64 RGBA sprites with soft alpha edges, RGB 0 where
//                                          alpha is 0
//   sheet4096.png                          4096 x 4096, 64 x 64 cells of such sprites
//   image2048.png                          2048 x 2048 RGBA, smooth gradients with noise
//   pack1024.rgba, image2048.rgba          the composed 16-per-line sheet and the 2048 image as
//                                          raw RGBA, for the deflate floor
//   image2048_KIND.png, sheet4096_KIND.png the same sizes in three more kinds of image:
//     pixelart  flat pixel art: sprites of 16 colours drawn 4 times larger, on transparency
//     photo     photo-like: smooth noise in every channel with fine grain, alpha 60 to 255
//     cells     64 x 64 cells, each its own colour with strong noise in every pixel
//   tiny/one.png                           1 x 1, for start-up costs
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/image_io.h"
#include "raster/raster.h"

namespace {

using tessaly::Image;

struct Noise {  // a small linear congruential generator: the same bytes on every machine
  std::uint32_t state;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 24;
  }
};

void setPixel(Image& image, int x, int y, int r, int g, int b, int a) {
  std::uint8_t* p = image.row(y) + std::size_t(x) * 4;
  if (a == 0) r = g = b = 0;
  p[0] = std::uint8_t(r);
  p[1] = std::uint8_t(g);
  p[2] = std::uint8_t(b);
  p[3] = std::uint8_t(a);
}

// Sprite number n drawn into image at (left, top): a shaded disc whose alpha falls off over
// the last pixels of its radius.
void drawSprite(Image& image, int left, int top, int n) {
  const double radius = 20.0 + (n % 9);
  const double cx = 31.5 + (n % 5) - 2, cy = 31.5 + (n % 7) - 3;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      const double edge = std::clamp((radius - d) / 4.0, 0.0, 1.0);
      const int a = int(std::lround(edge * 255));
      setPixel(image, left + x, top + y, (n * 37 + x * 3) & 255, (n * 11 + y * 3) & 255,
               int(128 + 100 * std::sin((x + y + n) * 0.1)), a);
    }
  }
}

// Flat pixel art: each 64 x 64 cell (16 x 16 art pixels of 4 x 4) holds an outlined disc of its
// own size and colour ramp, shaded in three bands, on a transparent background.
void drawPixelArt(Image& image) {
  static const int kPalette[16][3] = {
      {20, 12, 28},   {222, 238, 214}, {68, 36, 52},  {133, 76, 48},  {210, 125, 44}, {48, 52, 109},
      {89, 125, 206}, {109, 194, 202}, {52, 101, 36}, {109, 170, 44}, {218, 212, 94}, {78, 74, 78},
      {117, 113, 97}, {133, 149, 161}, {208, 70, 72}, {255, 255, 255}};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int cell = (y / 64) * (image.width / 64) + x / 64;
      const int ax = x % 64 / 4, ay = y % 64 / 4;                       // the art pixel in its cell
      const int look = int((std::uint32_t(cell) * 2654435761u) >> 28);  // 0 to 15, mixed
      const double radius = 4.5 + look % 4;
      const double d = std::hypot(ax - 7.5, ay - 7.5);
      if (d >= radius) {
        setPixel(image, x, y, 0, 0, 0, 0);
        continue;
      }
      const int ramp = 2 + 3 * (look / 4);
      const int colour = d >= radius - 1 ? 0 : ramp + std::min(2, ay * 3 / 16);
      const int* rgb = kPalette[colour];
      setPixel(image, x, y, rgb[0], rgb[1], rgb[2], 255);
    }
  }
}

// Smooth noise: random values on a lattice of `step` pixels, interpolated between, 0 to 255.
class SmoothNoise {
 public:
  SmoothNoise(int width, int height, int step, std::uint32_t seed)
      : step_(step), columns_(width / step + 2) {
    Noise noise{seed};
    lattice_.resize(std::size_t(columns_) * std::size_t(height / step + 2));
    for (int& v : lattice_)
      v = int(noise.next());
  }
  int at(int x, int y) const {
    const int cx = x / step_, cy = y / step_;
    const double fx = double(x % step_) / step_, fy = double(y % step_) / step_;
    const auto v = [&](int i, int j) { return double(lattice_[std::size_t(j * columns_ + i)]); };
    const double top = v(cx, cy) * (1 - fx) + v(cx + 1, cy) * fx;
    const double bottom = v(cx, cy + 1) * (1 - fx) + v(cx + 1, cy + 1) * fx;
    return int(std::lround(top * (1 - fy) + bottom * fy));
  }

 private:
  int step_;
  int columns_;
  std::vector<int> lattice_;
};

// Photo-like: smooth noise in each channel with a fine grain of +-3, alpha smooth from 60 to 255.
void drawPhoto(Image& image) {
  const SmoothNoise red(image.width, image.height, 48, 11),
      green(image.width, image.height, 40, 22), blue(image.width, image.height, 56, 33),
      alpha(image.width, image.height, 96, 44);
  Noise grain{55};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto fine = [&] { return int(grain.next() % 7) - 3; };
      setPixel(image, x, y, std::clamp(red.at(x, y) + fine(), 0, 255),
               std::clamp(green.at(x, y) + fine(), 0, 255),
               std::clamp(blue.at(x, y) + fine(), 0, 255), 60 + alpha.at(x, y) * 195 / 255);
    }
  }
}

// Noisy cells: every 64 x 64 cell has its own colour, each pixel of it +-48 in every channel and
// alpha 192 to 255.
void drawNoisyCells(Image& image) {
  Noise noise{77};
  const int columns = image.width / 64;
  std::vector<int> base(std::size_t(columns * (image.height / 64)) * 3);
  for (int& v : base)
    v = int(noise.next());
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int* b = &base[std::size_t((y / 64) * columns + x / 64) * 3];
      const auto noisy = [&](int v) { return std::clamp(v + int(noise.next() % 97) - 48, 0, 255); };
      const int r = noisy(b[0]), g = noisy(b[1]), bl = noisy(b[2]);
      setPixel(image, x, y, r, g, bl, 192 + int(noise.next() % 64));
    }
  }
}

bool save(const Image& image, const std::filesystem::path& path) {
  if (tessaly::savePng(&image, path.string())) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

bool saveRaw(const Image& image, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.pixels.data()),
            std::streamsize(image.pixels.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_data DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir / "frames");
  std::filesystem::create_directories(dir / "tiny");
  tessaly::initImageCodecs();

  auto sprite = tessaly::newImage(64, 64, 32);
  auto packed = tessaly::newImage(1024, 1024, 32);
  for (int n = 0; n < 256; ++n) {
    drawSprite(*sprite, 0, 0, n);
    drawSprite(*packed, n % 16 * 64, n / 16 * 64, n);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%03d.png", n);
    if (!save(*sprite, dir / "frames" / name)) return 1;
  }
  if (!saveRaw(*packed, dir / "pack1024.rgba")) return 1;

  auto sheet = tessaly::newImage(4096, 4096, 32);
  for (int n = 0; n < 64 * 64; ++n)
    drawSprite(*sheet, n % 64 * 64, n / 64 * 64, n);
  if (!save(*sheet, dir / "sheet4096.png")) return 1;

  auto image = tessaly::newImage(2048, 2048, 32);
  Noise noise{12345};
  for (int y = 0; y < 2048; ++y) {
    for (int x = 0; x < 2048; ++x) {
      const int n = int(noise.next() % 17) - 8;
      setPixel(*image, x, y, std::clamp(x / 8 + n, 0, 255), std::clamp(y / 8 + n, 0, 255),
               std::clamp((x + y) / 16 + n, 0, 255), std::clamp(255 - x / 16 + n, 1, 255));
    }
  }
  if (!save(*image, dir / "image2048.png") || !saveRaw(*image, dir / "image2048.rgba")) return 1;

  for (const int side : {2048, 4096}) {
    const std::string stem = side == 2048 ? "image2048_" : "sheet4096_";
    auto kind = tessaly::newImage(side, side, 32);
    drawPixelArt(*kind);
    if (!save(*kind, dir / (stem + "pixelart.png"))) return 1;
    drawPhoto(*kind);
    if (!save(*kind, dir / (stem + "photo.png"))) return 1;
    drawNoisyCells(*kind);
    if (!save(*kind, dir / (stem + "cells.png"))) return 1;
  }

  auto one = tessaly::newImage(1, 1, 32);
  setPixel(*one, 0, 0, 10, 20, 30, 255);
  return save(*one, dir / "tiny" / "one.png") ? 0 : 1;
}
