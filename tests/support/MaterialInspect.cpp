/*
 * Reads single parameters of a host material by name and offers the colour arithmetic that
 * expected values need. The value and modifier readers look up the index through ParameterOf and
 * preset their result to -1234, which remains visible if the material writes nothing, because they
 * do not check the return code. UV transforms are read from the application instead of the
 * material.
 */
#include "MaterialInspect.h"

#include <cmath>

#include "KOVGraphicMaterial.h"
#include "KOVPixelImage.h"
#include "OrbMaterialApplication.h"
#include "OrbMaterialModel.h"

namespace orbtest {

OrbMaterial* MaterialOf(const KOVMaterialApplication& application) {
  const OrbMaterialApplication* impl = KOVMaterialApplicationOperations::GetImpl(application);
  KOVGraphicMaterial* graphic = impl ? impl->GetGraphicMaterial() : nullptr;
  return graphic ? graphic->GetOrbMaterial() : nullptr;
}

int ParameterOf(const OrbMaterial& material, const char* name) {
  return material.GetMaterialModel()->GetParameterIndex(KOVUnicodeString(name));
}

float Value1f(const OrbMaterial& material, const char* name) {
  float value = -1234;
  material.GetParameterValue1f(ParameterOf(material, name), value);
  return value;
}

std::array<float, 3> Value3f(const OrbMaterial& material, const char* name) {
  std::array<float, 3> value = {-1234, -1234, -1234};
  material.GetParameterValue3f(ParameterOf(material, name), value[0], value[1], value[2]);
  return value;
}

int Value1i(const OrbMaterial& material, const char* name) {
  int value = -1234;
  material.GetParameterValue1i(ParameterOf(material, name), value);
  return value;
}

std::array<float, 2> Modifier1f(const OrbMaterial& material, const char* name) {
  std::array<float, 2> modifier = {-1234, -1234};
  material.GetParameterMADModifier1f(ParameterOf(material, name), modifier[0], modifier[1]);
  return modifier;
}

std::array<float, 6> Modifier3f(const OrbMaterial& material, const char* name) {
  KOVMathVectorf mul(-1234, -1234, -1234), add(-1234, -1234, -1234);
  material.GetParameterMADModifier3f(ParameterOf(material, name), mul, add);
  return {mul.x, mul.y, mul.z, add.x, add.y, add.z};
}

const KOVPixelImage* TextureImageOf(const OrbMaterial& material, const char* name) {
  IOrbTexturePtr texture;
  // The local texture reference ends on return, so the image pointer is good only while the
  // material keeps its texture.
  if (material.GetParameterTexture(ParameterOf(material, name), texture) < 0 || !texture) return nullptr;
  return texture.Get()->GetImage();
}

OrbMaterialTextureSampler SamplerOf(const OrbMaterial& material, const char* name) {
  OrbMaterialTextureSampler sampler;
  material.GetParameterSampler(ParameterOf(material, name), sampler);
  return sampler;
}

bool UVTransformOf(const KOVMaterialApplication& application, const OrbMaterial& material, const char* name,
                   KOV3x3Matrix& transform) {
  const OrbMaterialApplication* impl = KOVMaterialApplicationOperations::GetImpl(application);
  return impl && impl->GetParameterUVTransform(ParameterOf(material, name), transform) >= 0;
}

std::vector<unsigned char> PixelsOf(const KOVPixelImage& image) {
  // Copies the bytes, so the result stays valid after the image is gone. The two pointers select
  // the range constructor.
  return {image.GetPixelsToRead(), image.GetPixelsToRead() + image.GetByteSize()};
}

float Srgb(double linear) {
  // Rounding to float comes first, so the branch is chosen on the rounded number. A linear 0.5
  // gives about 0.7354.
  const float c = static_cast<float>(linear);
  return c <= 0.0031308f ? c * 12.92f : static_cast<float>(1.055 * std::pow(double{c}, 1 / 2.4) - 0.055);
}

double TintedTexel(double factor, int texel) {
  // Decodes the texel, multiplies, then encodes again. Factor 0.5 on texel 255 gives a linear 0.5,
  // which encodes to about 187.5; a factor of 1 returns the texel itself up to rounding.
  const double encoded = texel / 255.0;
  const double linear = encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
  const double product = factor * linear;
  return 255 * (product <= 0.0031308 ? product * 12.92 : 1.055 * std::pow(product, 1 / 2.4) - 0.055);
}

}  // namespace orbtest
