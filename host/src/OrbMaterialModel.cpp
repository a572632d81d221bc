/*
 * Holds one material model: its type and release, its ordered parameter list, and a letter object
 * that copies legacy material values into a material of that model. Parameters are found by name
 * as an index, and the index then gives access to the parameter. The letter refers back to the
 * model that contains it and relies on those name lookups.
 */
#include "OrbMaterialModel.h"

#include <string>

#include "KOVGraphicMaterial.h"
#include "OrbMaterial.h"
#include "OrbMaterialStrings.h"

namespace OrbMaterialModelVersion {
KOVUnicodeString TypeDesc::GetTypeName() const {
  switch (type) {
    case Type::Orbu_Basic: return "Orbu_Basic";
    case Type::Orbu_SpecularGlossiness: return "Orbu_SpecularGlossiness";
    case Type::Orbu_KBXPBR: return "Orbu_KBXPBR";
  }
  // Reached only for a value outside the named cases; its number is appended, so the name still
  // tells such types apart.
  return KOVUnicodeString("Orbu_Model" + std::to_string(static_cast<int>(type)));
}
}  // namespace OrbMaterialModelVersion

OrbMaterialModel::OrbMaterialModel(const OrbMaterialModelVersion::TypeDesc& typeDesc,
                                   std::vector<OrbMaterialParameter> parameters)
    : typeDesc_(typeDesc), parameters_(std::move(parameters)), letter_(*this) {}

// Linear search that returns the first match, or -1, which FindParameter in turn maps to null.
int OrbMaterialModel::GetParameterIndex(const KOVUnicodeString& name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].GetName() == name) return static_cast<int>(i);
  return -1;
}

// With nine parameters, indices 0 to 8 are valid, and -1 or 9 gives null. The pointer refers to
// the model's own vector.
const OrbMaterialParameter* OrbMaterialModel::FindParameter(int index) const {
  return index >= 0 && index < GetNumberOfParameters() ? &parameters_[static_cast<std::size_t>(index)] : nullptr;
}

HRESULT OrbMaterialModel::GetParameter(int index, OrbMaterialParameter& parameter) const {
  const OrbMaterialParameter* found = FindParameter(index);
  // On failure the caller's parameter keeps its previous content.
  if (!found) return E_FAIL;
  parameter = *found;
  return S_OK;
}

HRESULT l_OrbMaterialModel::ConvertGraphicMaterial(OrbMaterial* material,
                                                   const KOVGraphicMaterial* graphicMaterial) const {
  // Compares model addresses, not types: the material must have been created from this very model
  // object.
  if (!material || !graphicMaterial || material->GetMaterialModel() != &model_ ||
      graphicMaterial->GetMaterialKind() == 9)
    return E_FAIL;
  using namespace OrbMaterialStrings;
  const KOVLegacyMaterial& legacy = graphicMaterial->GetLegacyMaterial();
  auto index = [this](const char* name) { return model_.GetParameterIndex(name); };
  const float* d = legacy.diffuseColor;
  const float* s = legacy.specularColor;
  material->SetParameterValue3f(index(g_DiffuseColor), d[0], d[1], d[2]);
  material->SetParameterValue3f(index(g_SpecularColor), s[0], s[1], s[2]);
  material->SetParameterValue1f(index(g_DiffuseCoeff), legacy.diffuseCoeff);
  material->SetParameterValue1f(index(g_SpecularCoeff), legacy.specularCoeff);
  material->SetParameterValue1f(index(g_TransparencyCoeff), legacy.transparencyCoeff);
  material->SetParameterValue1f(index(g_ShininessCoeff), legacy.shininessCoeff);
  material->SetParameterTexture(index(g_Texture), legacy.texture);
  KOVMathVector2Df u, v;
  KOVMathPoint2Df origin;
  legacy.textureTransform.GetComponents(u, v, origin);
  // Axes come first and the origin last, matching the default's layout: u (1, 0), v (0, 1) and
  // origin (0.5, 0.25) become {1, 0, 0, 1, 0.5, 0.25}.
  const float transform[6] = {u.x, u.y, v.x, v.y, origin.x, origin.y};
  material->SetParameterValuesf(index(g_TextureUVTransform), transform, 6);
  return S_OK;
}
