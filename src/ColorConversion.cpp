/*
 * Converts single colour channels between sRGB and linear light; small and negative values take
 * the straight-line branch, so pow gets no negative base.
 */
#include "ColorConversion.h"

#include <bit>
#include <cmath>
#include <cstdint>

float SrgbToLinear(float c) {
  constexpr float kInverse1055 = std::bit_cast<float>(uint32_t{0x3F72A76F});
  if (c <= 0.04045f) return c / 12.92f;
  const float base = (c + 0.055f) * kInverse1055;
  return std::pow(base, 2.4f);
}

// In double precision, so that 1 stays exactly 1.
float LinearToSrgb(float c) {
  if (c <= 0.0031308f) return c * 12.92f;
  return static_cast<float>(1.055 * std::pow(double{c}, 1 / 2.4) - 0.055);
}
