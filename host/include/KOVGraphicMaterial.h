#pragma once
// Trellis: the graphic material that a material application shows. Its kind
// tells how it is made:
//   0 a legacy material: a KOVLegacyMaterial description only;
//   4 a legacy material to convert: OrbMaterialPrivateFactory::ConvertMaterialApplication
//     gives it a Basic OrbMaterial made from its description (it stays kind 4);
//   9 a wrapper of an OrbMaterial (OrbMaterialFactory::CreateGraphicMaterialWrapper).
// Texture function of a legacy material: 3 the texture replaces the lit colour;
// any other value modulates it.
#include "KOVBaseUnknown.h"
#include "KOVLegacyMaterial.h"

class OrbMaterial;

enum KOVGraphicMaterialKind : int { KOVLegacyMaterialKind = 0, KOVConvertibleMaterialKind = 4, KOVWrapperMaterialKind = 9 };

class KOVGraphicMaterial : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVGraphicMaterial)
public:
  static KOVGraphicMaterial* Create(int kind);  // one reference for the caller

  int GetMaterialKind() const { return kind_; }
  int GetTextureFunction() const { return textureFunction_; }
  void SetTextureFunction(int function) { textureFunction_ = function; }

  const KOVLegacyMaterial& GetLegacyMaterial() const { return legacy_; }
  void SetLegacyMaterial(const KOVLegacyMaterial& legacy) { legacy_ = legacy; }

  // The wrapped material, or null; the graphic material holds one reference to it.
  OrbMaterial* GetOrbMaterial() const { return material_; }
  void SetOrbMaterial(OrbMaterial* material);

protected:
  explicit KOVGraphicMaterial(int kind) : kind_(kind) {}
  ~KOVGraphicMaterial() override;

private:
  int kind_;
  int textureFunction_ = 0;
  KOVLegacyMaterial legacy_;
  OrbMaterial* material_ = nullptr;
};
