#pragma once
// Trellis: the description that a legacy graphic material (kinds 0 and 4)
// carries. Colours are sRGB; the texture's own UV transform is textureTransform.
#include "IOrbTexturePtr.h"
#include "KOV3x3Matrix.h"

struct KOVLegacyMaterial {
  float diffuseColor[3] = {1, 1, 1};
  float specularColor[3] = {1, 1, 1};
  float diffuseCoeff = 1;
  float specularCoeff = 0;
  float transparencyCoeff = 0;
  float shininessCoeff = 0;
  IOrbTexturePtr texture;
  KOV3x3Matrix textureTransform;
};
