#pragma once
// One glTF texture slot of a material: the texture made from a list of pack
// records and its UV transform as KHR_texture_transform gives it (scale, then
// counter-clockwise rotation, then offset). A slot without texture has index -1.
#include <vector>

#include <tiny_gltf.h>

#include "KOV3x3Matrix.h"

struct OrbMaterialApplicationInfo;

struct TextureSlot {
  int index = -1;
  int texCoord = -1;
  float scale[2] = {1, 1};  // negative on the axis that carries a mirror
  float offset[2] = {0, 0};
  float rotation = 0;  // radians
};

// A textureInfo of the material itself; KHR_texture_transform only when the
// transform is not the identity.
tinygltf::TextureInfo MakeTextureInfo(const TextureSlot& slot);
// A textureInfo inside a material extension; always with KHR_texture_transform,
// and with "scale" only when scale is given.
tinygltf::Value MakeTextureInfoValue(const TextureSlot& slot, const double* scale);
// count numbers, each float widened to double.
std::vector<tinygltf::Value> ToValueArray(const float* values, int count);

// The application's own UV transform (scale, rotation, translation) after the
// occurrence's. info.application must be set.
KOV3x3Matrix ComputeApplicationUVMatrix(const OrbMaterialApplicationInfo& info);
