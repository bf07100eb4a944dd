// Source-over compositing of one colour onto one target pixel, in exact integer arithmetic.
// A 32-bit pixel is R, G, B, A bytes with straight alpha; a 24-bit pixel is R, G, B bytes.
//
// On a 32-bit pixel of alpha dA, a colour (s, a) gives, per channel,
//   (s*a*255 + d*dA*(255-a)) div (a*255 + dA*(255-a))   and alpha (a*255 + dA*(255-a)) div 255,
// leaving the pixel alone when a = 0 and taking the colour as it is when dA = 0.
// On a 24-bit pixel each channel becomes (s*a + d*(255-a)) div 255.
// The shortcuts below give exactly these results: with a = 255 or dA = 0 the quotient is s and
// the alpha a; with dA = 255 numerator and denominator share the factor 255.
#pragma once

#include <cstdint>

namespace tessaly {

inline std::uint8_t mix24(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return static_cast<std::uint8_t>((s * a + d * (255u - a)) / 255u);
}

inline void blendOnto32(std::uint8_t* p, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                        std::uint32_t a) {
  if (a == 0) return;
  const std::uint32_t dA = p[3];
  if (a == 255 || dA == 0) {
    p[0] = static_cast<std::uint8_t>(r);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(b);
    p[3] = static_cast<std::uint8_t>(a);
    return;
  }
  if (dA == 255) {
    p[0] = mix24(r, p[0], a);
    p[1] = mix24(g, p[1], a);
    p[2] = mix24(b, p[2], a);
    return;
  }
  const std::uint32_t under = dA * (255u - a);
  const std::uint32_t total = a * 255u + under;
  const std::uint32_t over = a * 255u;
  p[0] = static_cast<std::uint8_t>((r * over + p[0] * under) / total);
  p[1] = static_cast<std::uint8_t>((g * over + p[1] * under) / total);
  p[2] = static_cast<std::uint8_t>((b * over + p[2] * under) / total);
  p[3] = static_cast<std::uint8_t>(total / 255u);
}

inline void blendOnto24(std::uint8_t* p, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                        std::uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    p[0] = static_cast<std::uint8_t>(r);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(b);
    return;
  }
  p[0] = mix24(r, p[0], a);
  p[1] = mix24(g, p[1], a);
  p[2] = mix24(b, p[2], a);
}

}  // namespace tessaly
