// Writes the deterministic inputs of the peer comparison:
//   frames/frame_000.png .. frame_255.png  64 x 64 RGBA sprites with soft alpha edges, RGB 0 where
//                                          alpha is 0
//   sheet4096.png                          4096 x 4096, 64 x 64 cells of such sprites
//   image2048.png                          2048 x 2048 RGBA, smooth gradients with noise
//   pack1024.rgba, image2048.rgba          the composed 16-per-line sheet and the 2048 image as
//                                          raw RGBA, for the deflate floor
//   tiny/one.png                           1 x 1, for start-up costs
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

  auto one = tessaly::newImage(1, 1, 32);
  setPixel(*one, 0, 0, 10, 20, 30, 255);
  return save(*one, dir / "tiny" / "one.png") ? 0 : 1;
}
