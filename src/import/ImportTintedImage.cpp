/*
 * Multiplies an image by a colour factor in linear light and returns the product as a new 8-bit
 * RGB or RGBA image. One table per colour component is filled first, so the pixel loop only looks
 * values up. Alpha, where the source has it, is copied without the factor.
 */
#include "ImportTintedImage.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "ColorConversion.h"
#include "ImportPixelImage.h"

namespace {
using TintTable = unsigned char[256];

// Every 8-bit texel under one factor component, so that the pixels take one pass.
void fillTable(TintTable& table, float factor) {
  for (int t = 0; t < 256; ++t) {
    const float product = factor * SrgbToLinear(static_cast<float>(t) / 255);
    // The clamp keeps the result within what the cast below can hold: a factor of 2 on texel 255
    // gives 2, cut to 1 and stored as 255.
    const float linear = product > 0 ? (product < 1 ? product : 1) : 0;  // NaN as 0
    table[t] = static_cast<unsigned char>(std::lround(LinearToSrgb(linear) * 255));
  }
}
}  // namespace

KOVPixelImage* NewTintedImage(const KOVPixelImage& source, const KOVMathVectorf& factor) {
  TintTable tables[3];
  fillTable(tables[0], factor.x);
  fillTable(tables[1], factor.y);
  fillTable(tables[2], factor.z);
  const int components = KOVPixelImage::GetComponentCount(source.GetFormat());
  const bool luminance = components <= 2;
  const bool alpha = components == 2 || components == 4;
  const int outComponents = alpha ? 4 : 3;
  int width = 0, height = 0;
  source.GetSize(width, height);
  const std::size_t count = components > 0 ? source.GetByteSize() / components : 0;
  const unsigned char* from = source.GetPixelsToRead();
  std::vector<unsigned char> pixels(count * outComponents);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* texel = from + i * components;
    unsigned char* out = pixels.data() + i * outComponents;
    // A luminance source feeds its first component to all three tables, so grey takes on the tint.
    for (int c = 0; c < 3; ++c) out[c] = tables[c][texel[luminance ? 0 : c]];
    if (alpha) out[3] = texel[components - 1];
  }
  return new ImportPixelImage(width, height, alpha ? KOVPixelRGBA8 : KOVPixelRGB8, std::move(pixels));
}
