#pragma once
// Trellis: the graphic material that a material application shows. Its kind
// tells how it is made: 0 a legacy material, 4 a material to convert, 9 a
// wrapper of an OrbMaterial.
#include "KOVBaseUnknown.h"

class KOVGraphicMaterial : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVGraphicMaterial)
public:
  static KOVGraphicMaterial* Create(int kind);  // one reference for the caller

  int GetMaterialKind() const { return kind_; }
  int GetTextureFunction() const { return textureFunction_; }
  void SetTextureFunction(int function) { textureFunction_ = function; }

protected:
  explicit KOVGraphicMaterial(int kind) : kind_(kind) {}

private:
  int kind_;
  int textureFunction_ = 0;
};
