#pragma once
// A colour factor baked into a copy of a texture's pixels. The host
// multiplies a texel as stored, in sRGB, so a multiplier can never show the
// linear product that glTF defines; the copy holds that product instead.
#include "KOVMathTypes.h"

class KOVPixelImage;

// A new image (one reference for the caller) whose colour samples are
// encode_sRGB(factor x decode_sRGB(texel)), clamped to 8 bits, with alpha as
// it was. Luminance images come out as colour images, since a coloured factor
// makes them coloured.
KOVPixelImage* NewTintedImage(const KOVPixelImage& source, const KOVMathVectorf& factor);
