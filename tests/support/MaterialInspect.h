#pragma once
// Looking into the host materials of material applications, parameter by
// parameter name.
#include <array>
#include <vector>

#include "KOV3x3Matrix.h"
#include "KOVMaterialApplication.h"
#include "OrbMaterial.h"
#include "OrbMaterialTextureSampler.h"

class KOVPixelImage;

namespace orbtest {

// The material that an application shows, or null.
OrbMaterial* MaterialOf(const KOVMaterialApplication& application);

int ParameterOf(const OrbMaterial& material, const char* name);
float Value1f(const OrbMaterial& material, const char* name);
std::array<float, 3> Value3f(const OrbMaterial& material, const char* name);
int Value1i(const OrbMaterial& material, const char* name);
// Multiplier and addend of a one-value parameter; of the first component for three values.
std::array<float, 2> Modifier1f(const OrbMaterial& material, const char* name);
std::array<float, 6> Modifier3f(const OrbMaterial& material, const char* name);  // multipliers, then addends
// The image of the parameter's texture, or null when it has none.
const KOVPixelImage* TextureImageOf(const OrbMaterial& material, const char* name);
OrbMaterialTextureSampler SamplerOf(const OrbMaterial& material, const char* name);
// Whether the parameter has a UV transform on the application; transform gets it.
bool UVTransformOf(const KOVMaterialApplication& application, const OrbMaterial& material, const char* name,
                   KOV3x3Matrix& transform);

std::vector<unsigned char> PixelsOf(const KOVPixelImage& image);

// The host value (sRGB) of a glTF colour factor component (linear), as the
// import writes it: through single precision, then encoded in double.
float Srgb(double linear);

// What glTF shows of an 8-bit sRGB texel under a linear factor, in 8-bit
// steps (unrounded, not clamped): the product in linear terms, sRGB encoded.
double TintedTexel(double factor, int texel);

}  // namespace orbtest
