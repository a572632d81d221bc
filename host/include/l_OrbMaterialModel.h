#pragma once
// Trellis: the implementation ("letter") of a material model.
#include "KOVBaseUnknown.h"

class OrbMaterial;
class OrbMaterialModel;
class KOVGraphicMaterial;

class l_OrbMaterialModel {
public:
  explicit l_OrbMaterialModel(const OrbMaterialModel& model) : model_(model) {}

  // Writes the legacy description of graphicMaterial into material, a material
  // of this model: diffuse and specular colours (sRGB, as given), the diffuse,
  // specular, transparency and shininess coefficients, the texture and its UV
  // transform, each into the Basic parameter of that name that the model has.
  // E_FAIL for a null argument, a material of another model or a graphic
  // material that wraps an OrbMaterial (kind 9).
  HRESULT ConvertGraphicMaterial(OrbMaterial* material, const KOVGraphicMaterial* graphicMaterial) const;

private:
  const OrbMaterialModel& model_;
};
