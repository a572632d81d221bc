/*
 * Wraps the host's material classes so that tests can address parameters by name, and turns a
 * failed write into a failed expectation that shows the name. The usual order is a model, a
 * material made from it, values and textures set on that material, and then a graphic material to
 * carry it.
 */
#include "HostMaterials.h"

#include <gtest/gtest.h>

#include "KOVMathTypes.h"
#include "OrbMaterialFactory.h"
#include "OrbTextureFactory.h"
#include "SceneParts.h"

namespace orbtest {

const OrbMaterialModel* BasicModel() { return OrbMaterialFactory().GetBasicMaterialModel(); }

const OrbMaterialModel* PbrModel(OrbMaterialModelVersion::Release release) {
  return OrbMaterialFactory().GetKBXPBRModel_Versioned(release);
}

HostRef<OrbMaterial> MakeMaterial(const OrbMaterialModel* model) { return HostRef<OrbMaterial>(OrbMaterial::Create(model)); }

// The index belongs to the material's own model, so it is looked up on each call and not carried
// from one material to another.
int ParameterIndex(const OrbMaterial* material, const char* name) {
  return material->GetMaterialModel()->GetParameterIndex(name);
}

void SetValues(OrbMaterial* material, const char* name, const std::vector<float>& values) {
  EXPECT_EQ(samples::SetParameterValues(*material, name, values), S_OK) << name;
}

void SetModifier(OrbMaterial* material, const char* name, const std::vector<float>& mul, const std::vector<float>& add) {
  const int index = ParameterIndex(material, name);
  HRESULT status = E_FAIL;
  // The size of mul alone picks the call: one value is a scalar, any other size is read as three.
  // add must therefore hold at least as many values as are read from mul.
  if (mul.size() == 1)
    status = material->SetParameterMADModifier1f(index, mul[0], add[0]);
  else
    status = material->SetParameterMADModifier3f(index, KOVMathVectorf(mul[0], mul[1], mul[2]),
                                                 KOVMathVectorf(add[0], add[1], add[2]));
  EXPECT_EQ(status, S_OK) << name;
}

void SetTexture(OrbMaterial* material, const char* name, const IOrbTexturePtr& texture) {
  EXPECT_EQ(material->SetParameterTexture(ParameterIndex(material, name), texture), S_OK) << name;
}

IOrbTexturePtr MakeTexture(int width, int height, KOVPixelImageFormat format, std::vector<unsigned char> pixels,
                           bool mipMapped) {
  // The pixels are copied because the vector is a parameter and is gone after the call.
  auto* image = new KOVPixelImage(width, height, format, pixels.data(), KOVPixelsCopied);
  IOrbTexturePtr texture = OrbTextureFactory::CreateTexture(image, mipMapped, true);
  image->Release();
  return texture;
}

HostRef<KOVGraphicMaterial> MakeGraphicMaterial(int kind, OrbMaterial* material) {
  HostRef<KOVGraphicMaterial> graphicMaterial(KOVGraphicMaterial::Create(kind));
  // With no material given, the graphic material is returned as Create made it.
  if (material) graphicMaterial->SetOrbMaterial(material);
  return graphicMaterial;
}

}  // namespace orbtest
