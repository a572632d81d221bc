/*
 * Decodes one sRGB channel to linear light: a straight line near black, a power curve above.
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
