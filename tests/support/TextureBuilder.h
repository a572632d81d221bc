#pragma once
// Host textures for tests, over pixels given sample by sample.
#include <vector>

#include "IOrbTexturePtr.h"
#include "KOVPixelImage.h"

namespace orbtest {

// A texture over a width x height image of format holding a copy of bytes
// (the image's raw pixels); mipMapped textures export with their mipmap chain.
IOrbTexturePtr MakeTexture(KOVPixelImageFormat format, int width, int height, const std::vector<unsigned char>& bytes,
                           bool mipMapped = false);
// The same over float samples (formats 10, 11, 14).
IOrbTexturePtr MakeFloatTexture(KOVPixelImageFormat format, int width, int height, const std::vector<float>& samples);

}  // namespace orbtest
